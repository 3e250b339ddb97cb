/*
 * Builds a locate key from field positions and wanted values, then checks decoded records against
 * it. A value that fails conversion in add marks the whole key unmatchable instead of throwing.
 * matches walks the parts in the order they were added and stops at the first part that differs.
 */
#include "db/locate_key.h"

#include "db/error.h"
#include "db/value_convert.h"

namespace db {

namespace {

// Counts both an invalid variant and a valid one holding null as null, so either form in a record
// or a key compares the same way.
bool isNullValue(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

} // namespace

LocateKey::LocateKey(int options)
    : cs_((options & LocateCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive)
    , partial_(options & LocatePartialKey)
{
}

bool LocateKey::add(int fieldNo, FieldType type, const QVariant& value)
{
    const bool text = type == FieldType::String || type == FieldType::Memo;
    try {
        parts_.push_back({fieldNo, text, convertValue(value, text ? FieldType::String : type)});
    } catch (const Error&) {
        unmatchable_ = true;
        return false;
    }
    return true;
}

bool LocateKey::matches(const Record& record) const
{
    if (unmatchable_)
        return false;
    for (const Part& part : parts_) {
        const QVariant& stored = record[static_cast<size_t>(part.fieldNo)];
        if (part.text) {
            const QString have = isNullValue(stored) ? QString() : stored.toString();
            const QString want = isNullValue(part.wanted) ? QString() : part.wanted.toString();
            // Without the partial option the whole texts must compare equal, so wanted "ab"
            // matches a stored "Abc" only when both partial and case-insensitive are set.
            if (partial_ ? !have.startsWith(want, cs_) : have.compare(want, cs_) != 0)
                return false;
        } else if (isNullValue(part.wanted) || isNullValue(stored)) {
            if (isNullValue(part.wanted) != isNullValue(stored))
                return false;
        } else if (part.wanted.typeId() == QMetaType::Double ? stored.toDouble() != part.wanted.toDouble()
                                                             : stored != part.wanted) {
            return false;
        }
    }
    return true;
}

} // namespace db
