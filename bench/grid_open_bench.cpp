// Opening the journal grid on a table of 1,000,000 movements (or the count
// given): from open() to the rows of the first screen ready (the grid's
// settings read, its own ORDER BY, the rows it fetches), and on to the
// first painted screen. Painting has no counterpart in a baseline, so the
// ratios are taken on the rows ready and the painting is shown beside them. Baselines: the engine's API
// in this process and isql-fb in one session, each running the SQL the grid
// ran and fetching as many rows. Every side has its own fresh copy of the
// archive and is attached before its clock starts; each opens three times
// and the fastest is kept, the first run alone paying for cold caches.
#include "bench_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <limits>

namespace {

constexpr int kVolte = 3;

} // namespace

int main(int argc, char** argv)
{
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    const int rows = bench::rowsArgument(argc, argv, 1000000);
    const bench::Scratch scratch(rows);
    const QString select = QStringLiteral("SELECT * FROM VRUNPNOTA");

    double ours = std::numeric_limits<double>::max();
    double painted = std::numeric_limits<double>::max();
    QString sql;
    int fetched = 0;
    bool allFetched = false;
    {
        bench::JournalGrid journal(scratch.copy(QStringLiteral("modulo.fdb")));
        db::Query& query = journal.query;
        journal.grid.setSorgenteDati(&query);
        journal.grid.show();
        for (int volta = 0; volta < kVolte; ++volta) {
            query.close();
            // The grid appends its ORDER BY to the text at every open, as
            // the window's query sets its text again before each.
            query.sql() = {select};
            journal.grid.SQLIniziale = query.sql();
            QElapsedTimer timer;
            timer.start();
            query.open();
            const double ready = timer.nsecsElapsed() / 1e6;
            journal.grid.grab();
            ours = std::min(ours, ready);
            painted = std::min(painted, timer.nsecsElapsed() / 1e6);
        }
        sql = query.sqlText();
        fetched = query.recordCount();
        allFetched = query.allFetched();
    }
    // What the grid stopped at: its first batch, or the end of the answer.
    const bench::FirstScreenBaselines baselines = bench::firstScreenBaselines(scratch, sql, fetched, allFetched, kVolte);
    bench::reportFirstScreen(QStringLiteral("grid open"), rows, fetched, sql, ours, painted, baselines);
    bench::reportPeakMemory();
    return 0;
}
