// The end of a grid of 1,000,000 movements (or the count given): open()
// and last(), which fetches every row into the data set, then the painted
// screen; with the memory it takes, as the peak resident growth of this
// process over the rows held. Baselines: the engine's API in this process
// and isql-fb in one session, each fetching every row of the SQL the grid
// ran. Every side has its own fresh copy and is attached before its clock
// starts; the module runs first, so its growth is measured from a process
// that has not yet held another answer. The growth includes what the
// embedded engine in this process caches of the archive's pages.
#include "bench_support.h"
#include "engine_session.h"
#include "isql_session.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    const int rows = bench::rowsArgument(argc, argv, 1000000);
    const bench::Scratch scratch(rows);

    bench::GridEnd ours;
    {
        bench::JournalGrid journal(scratch.copy(QStringLiteral("modulo.fdb")));
        db::Query& query = journal.query;
        journal.grid.setSorgenteDati(&query);
        query.sql() = {QStringLiteral("SELECT * FROM VRUNPNOTA")};
        journal.grid.SQLIniziale = query.sql();
        journal.grid.show();
        ours = bench::openToTheEnd(journal);
    }

    const bench::TimedFetch engine = bench::timeFetch(scratch.copy(QStringLiteral("motore.fdb")), ours.sql);
    const double isql = bench::isqlWork(scratch.copy(QStringLiteral("isql.fdb")), ours.sql + QStringLiteral(";\n"));

    QTextStream(stdout) << "rows in the table: " << rows << ", rows held by the grid: " << ours.held
                        << ", fetched by the engine: " << engine.rows << ", SQL: " << bench::oneLine(ours.sql)
                        << Qt::endl;
    bench::reportGrowth(QStringLiteral("grid memory"), ours);
    bench::report(QStringLiteral("grid open and last()"), ours.ms, engine.ms, isql);
    bench::reportPeakMemory();
    return 0;
}
