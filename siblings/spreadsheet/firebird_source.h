#pragma once
#include "source.h"

namespace zerkel {

// The select run on a Firebird database (embedded engine or server) in a
// read-only snapshot transaction of its own connection, with lc_ctype UTF8
// and the account of ISC_USER / ISC_PASSWORD or the house one. Throws
// ExportError (Failure::Database).
std::unique_ptr<RowSource> openFirebirdSource(const std::string& database, const std::string& sql);

} // namespace zerkel
