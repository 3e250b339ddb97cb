#pragma once
#include <QDate>
#include <QString>

namespace environment {

// The acute accent that takes the place of an apostrophe in user text that
// some writers store.
inline constexpr QChar kAcuteAccent = QChar(0x00B4);

// User text with every apostrophe replaced by the acute accent.
QString withAcuteAccent(const QString& text);

// A date as the SQL literal 'mm/dd/yyyy', quotes included.
QString DataSQL(const QDate& date);

// A value in the short date format as mm/dd/yyyy (no quotes); empty when the
// text is not a date.
QString dateTextToSql(const QString& shortDate);

// Text whose "," decimal separator becomes ".", for SQL numbers.
QString numberTextToSql(const QString& text);

} // namespace environment
