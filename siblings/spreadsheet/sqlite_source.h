#pragma once
#include "source.h"

namespace zerkel {

// The select run by SQLite on a local file opened read-only, as the
// module's work tables are: a column's declared type decides its cells
// (numbers, ISO dates and times as date cells, booleans), otherwise the
// value's own storage class. Throws ExportError (Failure::Database).
std::unique_ptr<RowSource> openSqliteSource(const std::string& path, const std::string& sql);

// Whether path is a SQLite file. Asked through SQLite itself: closing a
// descriptor of our own on the file would drop every lock this process
// holds on it, the one that keeps a work table reserved included.
bool isSqliteFile(const std::string& path);

} // namespace zerkel
