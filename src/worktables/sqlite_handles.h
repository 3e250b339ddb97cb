#pragma once
// SQLite connections and statements of the work table files, released when
// they go. Failures throw db::Error naming the table (its Windows path).
#include "db/error.h"

#include <QString>
#include <memory>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace worktables {

struct ConnectionCloser {
    void operator()(sqlite3* connection) const;
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
};
// A prepared statement, finalized when it goes. It must go before its
// connection: a connection with statements left open cannot close.
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// flags are sqlite3_open_v2's. Busy waits are off: a table held by another
// user is refused at once.
Connection openConnection(const QString& path, int flags, const QString& table);

// What a failed call means to the user: the table in use by another user, a
// duplicate key, or SQLite's own text.
db::Error sqliteError(sqlite3* connection, int rc, const QString& table);

void execute(sqlite3* connection, const QString& sql, const QString& table);

// Ends the connection's open transaction, if any; never throws, since it
// runs while another error is on its way to the caller.
void rollBack(sqlite3* connection);

// Runs work() between BEGIN and COMMIT, so that its writes land together or
// not at all: when work or the commit throws, the transaction is rolled back
// and the exception goes on to the caller.
template <class Work>
void commitOrRollBack(sqlite3* connection, const QString& table, Work&& work)
{
    execute(connection, QStringLiteral("BEGIN"), table);
    try {
        std::forward<Work>(work)();
        execute(connection, QStringLiteral("COMMIT"), table);
    } catch (...) {
        rollBack(connection);
        throw;
    }
}

// One step of a statement: true when a row is ready, false when it is done.
bool step(sqlite3_stmt* statement, const QString& table);

// A statement prepared on a connection, owned until it goes or is handed
// over; throws db::Error when it does not prepare.
class Statement {
public:
    Statement(sqlite3* connection, const QString& sql, const QString& table);

    sqlite3_stmt* handle() const { return statement_.get(); }
    // Hands the statement over (a cursor kept open); this object is empty
    // afterwards.
    StatementHandle handOver() { return std::move(statement_); }
    bool step() { return worktables::step(statement_.get(), table_); }
    // Ready to run again with new values.
    void reset();

private:
    StatementHandle statement_;
    QString table_;
};

} // namespace worktables
