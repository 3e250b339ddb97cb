#pragma once
// The second baseline of every benchmark: isql-fb, the database's own
// command-line tool, doing the same work within one session.
#include <QString>

namespace bench {

// Runs `script` through isql-fb to set data up; prints isql-fb's error and
// returns false when it fails.
bool runIsql(const QString& database, const QString& script);

// What isql-fb spends on the work of `script` in one session on `database`,
// in ms: the fastest of `sessions` sessions running the script, less the
// fastest of three sessions that only attach and quit. Process start-up,
// loading the engine, the attach and the detach cancel out; what is left is
// reading and running the statements, fetching and formatting their rows
// and the commit. The output goes to /dev/null, never through a pipe.
// Returns -1 when a session fails (its error is printed), 0 when the work
// is too short to show above the spread of the sessions' start. A script that
// writes needs a fresh copy for each session, so such work runs once.
double isqlWork(const QString& database, const QString& script, int sessions = 1);

// An EXECUTE BLOCK as isql-fb reads it: between terminator changes.
QString isqlBlock(const QString& block);

// Makes the rest of the session run in the transaction of the module's
// writes: read committed, record versions, a bounded lock wait.
QString isqlWriteTransaction();

} // namespace bench
