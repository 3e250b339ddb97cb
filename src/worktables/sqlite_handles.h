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

// flags are sqlite3_open_v2's. Busy waits are off: a table held by another
// user is refused at once.
Connection openConnection(const QString& path, int flags, const QString& table);

// What a failed call means to the user: the table in use by another user, a
// duplicate key, or SQLite's own text.
db::Error sqliteError(sqlite3* connection, int rc, const QString& table);

void execute(sqlite3* connection, const QString& sql, const QString& table);

// One step of a statement: true when a row is ready, false when it is done.
bool step(sqlite3_stmt* statement, const QString& table);

class Statement {
public:
    Statement(sqlite3* connection, const QString& sql, const QString& table);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* handle() const { return statement_; }
    // Hands the statement over (a cursor kept open); the caller finalizes it.
    sqlite3_stmt* release() { return std::exchange(statement_, nullptr); }
    bool step() { return worktables::step(statement_, table_); }
    // Ready to run again with new values.
    void reset();

private:
    sqlite3_stmt* statement_ = nullptr;
    QString table_;
};

} // namespace worktables
