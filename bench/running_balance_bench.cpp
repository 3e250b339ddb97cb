// Recomputing the running balances of an account of 100,000 movements (or
// the count given) whose balances are all missing, so every one is
// written: the module's recalculation (its own write transaction, the
// account's lock, the server-side block, the commit). Baselines: the
// engine's API in this process and isql-fb in one session, each running the
// same block in the same kind of transaction and committing. Every side has
// its own fresh copy of the archive and is attached before its clock
// starts; the fastest of three runs, each on a fresh copy, is kept.
#include "bench_support.h"

#include "cashbook/journal_writes.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

constexpr int kVolte = 3;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rows = bench::rowsArgument(argc, argv, 100000);
    const bench::Scratch scratch(rows, false);
    const QString block = bench::balanceBlock(bench::kConto);
    const bench::Access embedded{QStringLiteral("embedded")};

    const double ours = bench::fastestOnModule(scratch, embedded, kVolte, [](db::Database& database) {
        cashbook::ricalcolaConto(database, bench::kConto);
    });
    const bench::WriteBaselines baselines = bench::writeBaselines(scratch, embedded, block, kVolte);

    QTextStream(stdout) << "movements recomputed: " << rows << Qt::endl;
    bench::report(QStringLiteral("running balances of the account"), ours, baselines.engine, baselines.isql);
    bench::reportPeakMemory();
    return 0;
}
