#pragma once
// The order of stored field values, used to sort records in memory.
#include "db/field.h"

#include <QVariant>

namespace db {

// Negative, 0 or positive as a sorts before, with or after b; values are in
// their stored form for type (see value_convert.h). Null sorts first. Text
// compares by character code, folding case when cs says so.
int compareValues(const QVariant& a, const QVariant& b, FieldType type, Qt::CaseSensitivity cs);

} // namespace db
