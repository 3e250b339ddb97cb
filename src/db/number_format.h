#pragma once
// Numbers shown through a picture such as "#,##0.00": "0" is a digit always
// shown, "#" a digit shown when significant, "." the place of the decimal
// separator, "," anywhere in the integer part turns digit grouping on, text
// between quotes and other characters are copied. Up to three sections
// separated by ";" serve positive, negative and zero values; a negative value
// without its own section gets a leading minus. Separators come from
// os::formatSettings(). Rounding is half away from zero on the value's
// 15-digit decimal form, so 2.675 shows as 2.68.
#include <QString>

namespace db {

QString formatNumber(const QString& format, double value);

} // namespace db
