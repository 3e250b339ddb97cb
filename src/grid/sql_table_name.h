#pragma once
#include <QStringList>

namespace grid {

// The table a base query reads: after the first "FROM" (case-sensitive) of
// the joined lines, the text between the next two double quotes; empty
// without both quotes.
QString tabellaDaSQL(const QStringList& sql);

} // namespace grid
