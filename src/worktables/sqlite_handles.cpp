/*
 * Wraps the SQLite C calls of the work tables: connections open with extended result codes and no
 * busy wait, a Statement prepares and owns its handle, and execute(), step() and the constructors
 * turn any failing result code, through sqliteError(), into a db::Error naming the table.
 */
#include "worktables/sqlite_handles.h"
#include "os/vector_state.h"

#include <QByteArray>
#include <sqlite3.h>

namespace worktables {

void ConnectionCloser::operator()(sqlite3* connection) const
{
    sqlite3_close(connection);
}

void StatementFinalizer::operator()(sqlite3_stmt* statement) const
{
    sqlite3_finalize(statement);
}

Connection openConnection(const QString& path, int flags, const QString& table)
{
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, flags, nullptr);
    // A handle comes back even when the open fails, to report why.
    Connection connection(raw);
    // The throw leaves connection to close the handle once sqliteError() has read its message.
    if (rc != SQLITE_OK)
        throw sqliteError(connection.get(), rc, table);
    // Extended codes make rc carry the constraint kind, which sqliteError() compares in full to
    // spot a duplicate key.
    sqlite3_extended_result_codes(connection.get(), 1);
    sqlite3_busy_timeout(connection.get(), 0);
    return connection;
}

db::Error sqliteError(sqlite3* connection, int rc, const QString& table)
{
    const QString text = QString::fromUtf8(connection ? sqlite3_errmsg(connection) : sqlite3_errstr(rc));
    // The low byte is the primary code, so every extended busy or locked code gets the in-use
    // message.
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return db::Error(QStringLiteral("La tabella %1 è in uso da parte di un altro utente").arg(table));
    default:
        break;
    }
    if (rc == SQLITE_CONSTRAINT_PRIMARYKEY || rc == SQLITE_CONSTRAINT_UNIQUE)
        return db::Error(QStringLiteral("Chiave duplicata nella tabella %1 (%2)").arg(table, text));
    return db::Error(QStringLiteral("Errore nella tabella %1: %2").arg(table, text));
}

void execute(sqlite3* connection, const QString& sql, const QString& table)
{
    const int rc = sqlite3_exec(connection, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw sqliteError(connection, rc, table);
}

void rollBack(sqlite3* connection)
{
    sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool step(sqlite3_stmt* statement, const QString& table)
{
    os::clearUpperVectorState();
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw sqliteError(sqlite3_db_handle(statement), rc, table);
}

Statement::Statement(sqlite3* connection, const QString& sql, const QString& table)
    : table_(table)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* prepared = nullptr;
    const int rc = sqlite3_prepare_v2(connection, text.constData(), static_cast<int>(text.size()), &prepared, nullptr);
    statement_.reset(prepared);
    if (rc != SQLITE_OK)
        throw sqliteError(connection, rc, table);
}

void Statement::reset()
{
    // Clearing the bindings sets every parameter back to NULL, so no value of the previous run
    // carries over.
    sqlite3_reset(statement_.get());
    sqlite3_clear_bindings(statement_.get());
}

} // namespace worktables
