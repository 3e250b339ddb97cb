// The cash journal of an account of 100,000 movements (or the count given)
// opened "on the last movement", as the initial setting asks: the window's
// query, the grid's stored order by date and ID, open(), last() and the
// painted screen; with the memory it takes (the peak resident growth of
// this process, the embedded engine's cache of the archive included).
// Baselines: the engine's API in this process and isql-fb in one session,
// each fetching every row of the SQL the grid ran. Every side has its own
// fresh copy of the archive and is attached before its clock starts.
#include "bench_support.h"
#include "engine_session.h"
#include "isql_session.h"

#include <QApplication>
#include <QTextStream>

namespace {

// The journal window's query set-up: its text set again before every open,
// the grid's stored layout read, then the grid's ORDER BY appended by the
// grid's own handler, which chains after this one.
void comeLaFinestra(bench::JournalGrid& journal)
{
    journal.query.beforeOpen = [&journal](db::DataSet&) {
        journal.query.sql() = bench::journalSql(bench::kConto);
        journal.grid.SQLIniziale = journal.query.sql();
        journal.grid.CaricaAspettoGriglia();
    };
    journal.grid.setSorgenteDati(&journal.query);
}

// The stored layout of the journal grid with the order the window writes
// for "open on the last movement": date, then ID.
void ordinaSullUltimo(const QString& archivio)
{
    {
        bench::JournalGrid journal(archivio);
        comeLaFinestra(journal);
        journal.query.open();
        journal.grid.SalvaAspettoGriglia();
        journal.query.close();
    }
    const QString identita =
        QStringLiteral("WHERE CODICEPROGETTO='508' AND CODICESITUAZIONE='4' AND CODICEUTENTE='1'");
    bench::runIsql(archivio, QStringLiteral("UPDATE STOASP1 SET ORDINAMENTO=NULL %1;\n"
                                            "UPDATE STOASP1 SET ORDINAMENTO=10 %1 AND NOMECOLONNA='DATA';\n"
                                            "UPDATE STOASP1 SET ORDINAMENTO=20 %1 AND NOMECOLONNA='ID';\n"
                                            "COMMIT;\n")
                                 .arg(identita));
}

} // namespace

int main(int argc, char** argv)
{
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    const int rows = bench::rowsArgument(argc, argv, 100000);
    const bench::Scratch scratch(rows);
    ordinaSullUltimo(scratch.master());

    bench::GridEnd ours;
    QString last;
    {
        bench::JournalGrid journal(scratch.copy(QStringLiteral("modulo.fdb")));
        comeLaFinestra(journal);
        journal.grid.show();
        ours = bench::openToTheEnd(journal);
        last = journal.query.fieldByName(QStringLiteral("ID"))->asString();
    }

    const bench::TimedFetch engine = bench::timeFetch(scratch.copy(QStringLiteral("motore.fdb")), ours.sql);
    const double isql = bench::isqlWork(scratch.copy(QStringLiteral("isql.fdb")), ours.sql + QStringLiteral(";\n"));

    QTextStream(stdout) << "movements of the account: " << rows << ", rows held by the grid: " << ours.held
                        << ", fetched by the engine: " << engine.rows << ", current movement ID " << last
                        << ", SQL: " << bench::oneLine(ours.sql) << Qt::endl;
    bench::reportGrowth(QStringLiteral("journal memory"), ours);
    bench::report(QStringLiteral("journal opened on the last movement"), ours.ms, engine.ms, isql);
    bench::reportPeakMemory();
    return 0;
}
