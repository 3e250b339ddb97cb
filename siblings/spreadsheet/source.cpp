#include "source.h"

#include "firebird_source.h"
#include "sqlite_source.h"

#include <cstring>
#include <fstream>

namespace zerkel {

namespace {

bool isServerName(const std::string& database)
{
    return !database.empty() && database.front() != '/' && database.find(':') != std::string::npos;
}

bool isSqliteFile(const std::string& path)
{
    static constexpr char kHeader[] = "SQLite format 3"; // with its terminating zero: 16 bytes
    char start[sizeof kHeader] = {};
    std::ifstream file(path, std::ios::binary);
    return file.read(start, sizeof start) && std::memcmp(start, kHeader, sizeof kHeader) == 0;
}

} // namespace

std::unique_ptr<RowSource> openSource(const std::string& database, const std::string& sql)
{
    if (!isServerName(database) && isSqliteFile(database))
        return openSqliteSource(database, sql);
    return openFirebirdSource(database, sql);
}

} // namespace zerkel
