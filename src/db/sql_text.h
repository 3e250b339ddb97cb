#pragma once
#include <QString>

namespace db {

// Every value spliced between single quotes in SQL text goes through this:
// embedded quotes are doubled, so no value can end the literal.
QString sqlEscape(const QString& value);
// The value between single quotes, escaped.
QString sqlQuoted(const QString& value);
// A name as a delimited identifier ("Name", embedded quotes doubled): exact
// in letter case and safe for reserved words.
QString sqlIdentifier(const QString& name);

} // namespace db
