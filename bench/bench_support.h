#pragma once
// Shared pieces of the benchmarks: a scratch archive filled by the
// database's own tool, timing, and running isql-fb on the same data.
#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>

namespace db { class Database; }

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

} // namespace bench
