/*
 * Picks the reader for a database name: a server name ("srv:/data/a.fdb") or a local non-SQLite
 * file goes to Firebird, and SQLite files go to SQLite.
 */
#include "source.h"

#include "firebird_source.h"
#include "sqlite_source.h"

namespace zerkel {

namespace {

bool isServerName(const std::string& database)
{
    return !database.empty() && database.front() != '/' && database.find(':') != std::string::npos;
}

} // namespace

std::unique_ptr<RowSource> openSource(const std::string& database, const std::string& sql)
{
    // The SQLite probe is skipped for server names, so no local file is opened for them.
    if (!isServerName(database) && isSqliteFile(database))
        return openSqliteSource(database, sql);
    return openFirebirdSource(database, sql);
}

} // namespace zerkel
