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

// Index just past the quoted literal, quoted identifier or comment that
// starts at i (a doubled quote stays inside), or i when none starts there.
// One left open runs to the end of the text, and sets *unterminated.
qsizetype skipQuotedOrComment(const QString& sql, qsizetype i, bool* unterminated = nullptr);

// A SELECT without the ORDER BY that ends it, for counting its rows without
// sorting them. The text comes back unchanged when its last clause is not a
// plain ORDER BY at the outer level (one followed by ROWS, FOR UPDATE or a
// lock changes which rows there are).
QString withoutFinalOrderBy(const QString& select);

} // namespace db
