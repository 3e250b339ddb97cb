#pragma once
// Conversions between Qt values and the storage of each field type. Used by
// fields (values set by code or typed by the user) and by parameter binding,
// so both read text the same way: through os::formatSettings().
#include "db/field.h"

#include <QVariant>

namespace db {

// Stored forms: Smallint and Integer int; Largeint and AutoInc qlonglong;
// Float double; Date QDate; Time QTime; DateTime QDateTime; String and Memo
// QString; Blob QByteArray; Boolean bool. A null value stays null; an empty
// text stays an empty text for String and Memo and becomes null otherwise.
// Throws Error when the value does not convert.
QVariant convertValue(const QVariant& value, FieldType type);

// Days since 30/12/1899 with the time as the fraction: the classic serial
// date, which code reading a date "as float" expects.
double dateTimeToSerial(const QDateTime& value);
QDateTime serialToDateTime(double serial);

bool textToTime(const QString& text, QTime& time);
QString timeToText(const QTime& time);

} // namespace db
