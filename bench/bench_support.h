#pragma once
// Shared pieces of the benchmarks: scratch archives filled by the database's
// own tool, fresh copies of them for each side of a comparison, the
// recalculation block the baselines run, the timed sides of a write, the
// journal grid opened to its end, and the printed results.
//
// The rules every benchmark keeps: the module and its baselines do the same
// work (same SQL, same rows fetched) in the same conditions (same
// connection kind, attach and process start-up on neither side or on both),
// each on its own fresh copy of the same data.
#include "db/database.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "grid/zevazaz.h"
#include "ui/data_source.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <vector>

namespace test_support {
class FirebirdServer;
}

namespace bench {

inline const QString kUser = QStringLiteral("SYSDBA");
inline const QString kPassword = QStringLiteral("kelpbrine");
// The account every benchmark fills.
inline const QString kConto = QStringLiteral("CASSA");

// Asks Qt for the offscreen platform unless one is set, so that a benchmark
// that shows widgets runs without a display; call it before QApplication.
void useOffscreenPlatform();

// The row count given as the first argument, or `byDefault` without one.
int rowsArgument(int argc, char** argv, int byDefault);

// Creates an empty archive from the host schema in `folder` with the
// embedded engine; returns its path.
QString createArchive(const QString& folder);

// Account kConto and `rows` movements of it with their correct running
// balances (or none: NULL), inserted by one EXECUTE BLOCK through isql-fb,
// IDs 1 to rows, 300 a day from 2000-01-01 in ID order. The account's block
// date is 1999-12-30, so every movement is open and 1999-12-31 is an open
// date before all of them. The ID generator is left at `rows`.
void fillJournal(const QString& database, int rows, bool withBalances = true);

// Copies the archive file `master` (attached by no one) to `path` and
// flushes the copy to disk, so the first commit on it does not pay for
// writing the whole file; returns `path`.
QString freshCopy(const QString& master, const QString& path);

// Where an archive file is opened: by the embedded engine of the process
// that opens it, or by the private server on 127.0.0.1.
struct Access {
    QString label;
    const test_support::FirebirdServer* server = nullptr;
    // The name the engine is given for the file at `path`.
    QString name(const QString& path) const;
};

// The embedded engine, then the private server `server` when it runs; when
// it does not, the reason goes to stderr and only the embedded engine is
// measured.
std::vector<Access> accesses(const test_support::FirebirdServer& server);

// A benchmark's scratch folder and its master archive, created there and
// filled by fillJournal(rows, withBalances). No one attaches the master
// afterwards, so every side of a comparison starts from a copy of its own.
class Scratch {
public:
    explicit Scratch(int rows, bool withBalances = true);

    const QString& master() const { return master_; }
    QString path() const { return folder_.path(); }
    QString filePath(const QString& name) const { return folder_.filePath(name); }
    // A fresh copy of the master called `name` in the folder, by the name
    // the engine is given for it through `access`.
    QString copy(const QString& name, const Access& access = {}) const;

private:
    QTemporaryDir folder_;
    QString master_;
};

// Connects `database` to the archive named `name` with the benchmarks' user.
void connect(db::Database& database, const QString& name);

// The engine's best recalculation of account `conto` as one EXECUTE BLOCK
// with the account as a literal, in exact NUMERIC sums, writing only the
// balances that change. `before` holds PSQL statements run first in the
// same block (an insert or a delete). With `movimento` (an ID) it starts at
// the earlier of that movement's places before and after `before`, from the
// stored balance before it, found through the descending index; without,
// it sums the whole open period from zero.
QString balanceBlock(const QString& conto, const QString& before = QString(), const QString& movimento = QString());

// Resident and peak resident memory of this process in MiB.
double residentMemoryMiB();
double peakMemoryMiB();

// The fastest of `times` runs of `run`, which returns its time in ms, or
// -1 as soon as one run fails. A write runs on a fresh copy each time, so
// the fastest run is the one least disturbed by the disk and the rest of
// the machine.
double fastest(int times, const std::function<double()>& run);

// The module's side of a write: the fastest of `times` runs of `work`, each
// on a database of the module connected to a fresh copy reached through
// `access`. The connection is made before the clock starts and closed after
// it stops.
double fastestOnModule(const Scratch& scratch, const Access& access, int times,
                       const std::function<void(db::Database&)>& work);

// The baselines of a write, each the fastest of `times` runs on fresh copies
// reached through `access`: `block` run by the engine's API, attached before
// its clock starts, and by isql-fb, both in the transaction of the module's
// writes and then committed.
struct WriteBaselines {
    double engine = 0;
    double isql = 0;
};
WriteBaselines writeBaselines(const Scratch& scratch, const Access& access, const QString& block, int times);

// `sql` on one line, as the result lines print it.
QString oneLine(QString sql);

// One result line: the module's time and each baseline's, with the ratio
// module / baseline (above 1: the module is slower). Times in ms.
void report(const QString& what, double ours, double engine, double isql);
void reportPeakMemory();

// The baselines of a first screen: `sql` run by the engine's API and by
// isql-fb in one session, each on a fresh copy, fetching as many rows as
// the module did (every row when it reached the end), the fastest of
// `times` runs.
struct FirstScreenBaselines {
    double engine = 0;
    double isql = 0;
};
FirstScreenBaselines firstScreenBaselines(const Scratch& scratch, const QString& sql, int fetched, bool allFetched,
                                          int times);

// The lines of a first screen: the table and the rows fetched, the result
// line for the rows ready, and the painted screen, which has no baseline.
void reportFirstScreen(const QString& what, int rows, int fetched, const QString& sql, double ours, double painted,
                       const FirstScreenBaselines& baselines);

// The cash journal's grid on the archive at path, as the window sets it up:
// a query in a transaction of its own, bound to a 900 x 600 grid with the
// journal grid's identity. The query's SQL is empty and nothing is open.
struct JournalGrid {
    explicit JournalGrid(const QString& path);

    db::Database database;
    db::Transaction transaction{&database};
    db::Query query;
    ui::DataSource source{&query};
    grid::TZEVAzaz grid;
};

// A grid opened to its end: open(), last() and the painted screen, timed,
// with the peak resident growth of this process from just before open()
// (the embedded engine's cache of the archive included), then the SQL the
// grid ran and the rows it holds.
struct GridEnd {
    double ms = 0;
    double growthMiB = 0;
    QString sql;
    int held = 0;
    int read = 0; // of those, read from the database (the rest read by position when needed)
};
// `toTheEnd` goes to the last row of the open query (last() by default).
GridEnd openToTheEnd(JournalGrid& journal, const std::function<void(db::Query&)>& toTheEnd = {});

// The memory line of a grid opened to its end: its growth and what that is
// per row, or how many of the rows held were read.
void reportGrowth(const QString& what, const GridEnd& end);

// The journal table of the archive at `path` open on a connection of its
// own, with a default transaction: the main table the query tool is given.
struct JournalTable {
    explicit JournalTable(const QString& path);

    db::Database database;
    db::Transaction transaction{&database};
    db::Table principale;
};

// The journal window's query of account `conto` before the grid adds its
// ORDER BY.
QStringList journalSql(const QString& conto);

} // namespace bench
