// Opening the journal grid on a 1,000,000-row table: time to the first
// painted screen and peak memory, against isql-fb fetching the first 100
// rows of the same SELECT.
#include "bench_support.h"

#include "db/query.h"
#include "grid/zevazaz.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 1000000;
    QTemporaryDir folder;
    const QString path = bench::createArchive(folder.path());
    bench::fillJournal(path, rows);
    const QString select = QStringLiteral("SELECT * FROM VRUNPNOTA");

    const double isql = bench::runIsql(path, QStringLiteral("SET ROWCOUNT 100;\n%1;\n").arg(select));

    QElapsedTimer timer;
    timer.start();
    bench::JournalGrid journal(path);
    db::Query& query = journal.query;
    grid::TZEVAzaz& grid = journal.grid;
    grid.setSorgenteDati(&query);
    query.sql() = {select};
    query.open();
    grid.show();
    grid.grab();
    const double ours = timer.nsecsElapsed() / 1e6;

    QTextStream(stdout) << "rows in the table: " << rows << ", rows fetched for the first screen: "
                        << query.recordCount() << ", peak memory " << QString::number(bench::peakMemoryMiB(), 'f', 1)
                        << " MiB" << Qt::endl;
    bench::printRatio(QStringLiteral("grid first screen vs isql-fb first 100 rows"), ours, isql);
    return 0;
}
