#pragma once
#include "source.h"

namespace zerkel {

// The select run by SQLite on a local file opened read-only, as the
// module's work tables are: a column's declared type decides its cells
// (numbers, ISO dates and times as date cells, booleans), otherwise the
// value's own storage class. Throws ExportError (Failure::Database).
std::unique_ptr<RowSource> openSqliteSource(const std::string& path, const std::string& sql);

} // namespace zerkel
