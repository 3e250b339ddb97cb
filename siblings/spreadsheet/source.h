#pragma once
// The answer of a query as the workbook writers take it: field names, then
// records one at a time from an open cursor, so no answer is ever held whole.
#include "cell.h"

#include <memory>
#include <string>
#include <vector>

namespace zerkel {

class RowSource {
public:
    virtual ~RowSource() = default;

    // The select's column names (their aliases), in its order.
    virtual const std::vector<std::string>& fieldNames() const = 0;

    // Fills row, one cell per field, with the next record; false after the
    // last one, and from then on. Throws ExportError (Failure::Database).
    virtual bool next(std::vector<Cell>& row) = 0;
};

// Runs the select on a database: "host:path" or "host/port:path" names a
// Firebird server; a local file is opened with the embedded Firebird engine,
// unless it is an SQLite file, which SQLite reads. Texts are UTF-8. The
// connection lives as long as the source. Throws ExportError.
std::unique_ptr<RowSource> openSource(const std::string& database, const std::string& sql);

} // namespace zerkel
