/*
 * Orders two stored field values for in-memory sorting, picking the comparison from the field
 * type.
 */
#include "db/value_compare.h"

namespace db {

namespace {

template <class T>
int threeWay(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

int compareValues(const QVariant& a, const QVariant& b, FieldType type, Qt::CaseSensitivity cs)
{
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    // Null sorts first: a null against a value gives -1, a value against a null gives 1, and two
    // nulls give 0.
    if (aNull || bNull)
        return int(bNull) - int(aNull);
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
        // QString::compare may return any magnitude; comparing it with 0 reduces it to -1, 0 or 1.
        return threeWay(a.toString().compare(b.toString(), cs), 0);
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Largeint:
    case FieldType::AutoInc:
        return threeWay(a.toLongLong(), b.toLongLong());
    case FieldType::Float:
        return threeWay(a.toDouble(), b.toDouble());
    case FieldType::Date:
        return threeWay(a.toDate(), b.toDate());
    case FieldType::Time:
        return threeWay(a.toTime(), b.toTime());
    case FieldType::DateTime:
        return threeWay(a.toDateTime(), b.toDateTime());
    case FieldType::Boolean:
        return threeWay(a.toBool(), b.toBool());
    case FieldType::Blob:
        return threeWay(a.toByteArray(), b.toByteArray());
    case FieldType::Unknown:
        break;
    }
    // Unknown types compare as text.
    return threeWay(a.toString(), b.toString());
}

} // namespace db
