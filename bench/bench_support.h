#pragma once
// Shared pieces of the benchmarks: a scratch archive filled by the
// database's own tool, timing, and running isql-fb on the same data.
#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"
#include "grid/zevazaz.h"
#include "ui/data_source.h"

#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>

namespace bench {

inline const QString kUser = QStringLiteral("SYSDBA");
inline const QString kPassword = QStringLiteral("kelpbrine");

// Creates an empty archive from the host schema in `folder`; returns its path.
QString createArchive(const QString& folder);

// Runs an isql-fb script on the database; returns the wall time in ms, or
// -1 when isql-fb fails (its error is printed).
double runIsql(const QString& database, const QString& script, QString* output = nullptr);

// `rows` movements of account 'CASSA', inserted by one EXECUTE BLOCK.
void fillJournal(const QString& database, int rows);

// Connects `database` to the archive at `path` with the benchmarks' account.
void connect(db::Database& database, const QString& path);

// Peak resident memory of this process in MiB.
double peakMemoryMiB();

void printRatio(const QString& what, double ours, double theirs);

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

} // namespace bench
