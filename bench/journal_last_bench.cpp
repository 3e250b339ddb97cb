// The cash journal of an account of 100,000 movements (or the count given)
// opened "on the last movement", as the initial setting asks: the window's
// query, the grid's stored order by date and ID, open(), the journal's own
// way to its last movement and the painted screen; with the memory it takes
// (the peak resident growth of this process, the embedded engine's cache of
// the archive included). The order gives every movement one place, so the
// journal reads its first batch, asks how many rows there are and reads
// only the last batch by position.
// Baselines: the engine's API in this process and isql-fb in one session,
// each with the engine's best plan for the same screen: the last 200 rows
// read backwards through the descending index of the account's date and
// ID. Every side has its own fresh copy of the archive and is attached
// before its clock starts. The journal read whole, as every grid's last() reads it, is
// measured by bench_grid_end.
#include "bench_support.h"
#include "cashbook/journal_position.h"
#include "db/query.h"
#include "db/sql_text.h"
#include "engine_session.h"
#include "isql_session.h"

#include <QElapsedTimer>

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

// The last screen as the engine reads it best: the journal's statement
// ordered backwards, its first 200 rows.
QString ultimaPagina(const QString& sql)
{
    return db::withoutFinalOrderBy(sql) + QStringLiteral("\nORDER BY VRUNPNOTA.DATA DESC, VRUNPNOTA.ID DESC\nROWS 200");
}

double engineSide(const QString& archivio, const QString& sql, qint64* fetched)
{
    bench::EngineSession session(archivio);
    QElapsedTimer timer;
    timer.start();
    session.startTransaction(bench::EngineSession::Kind::Read);
    *fetched = session.fetch(ultimaPagina(sql));
    session.commit();
    return timer.nsecsElapsed() / 1e6;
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
        ours = bench::openToTheEnd(journal, [](db::Query& q) { cashbook::vaiAllUltimoMovimento(q); });
        last = journal.query.fieldByName(QStringLiteral("ID"))->asString();
    }

    qint64 fetched = 0;
    const double engine = engineSide(scratch.copy(QStringLiteral("motore.fdb")), ours.sql, &fetched);
    const double isql = bench::isqlWork(scratch.copy(QStringLiteral("isql.fdb")), ultimaPagina(ours.sql) + QStringLiteral(";\n"));

    QTextStream(stdout) << "movements of the account: " << rows << ", rows held by the grid: " << ours.held
                        << ", rows fetched by the engine: " << fetched << ", current movement ID " << last
                        << ", SQL: " << bench::oneLine(ours.sql) << Qt::endl;
    bench::reportGrowth(QStringLiteral("journal memory"), ours);
    bench::report(QStringLiteral("journal opened on the last movement"), ours.ms, engine, isql);
    bench::reportPeakMemory();
    return 0;
}
