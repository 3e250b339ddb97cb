/*
 * Opening installs the fields from defs_ and restarts AutoInc numbering at 1. Posting first asks
 * onBeforeWrite, then numbers the AutoInc fields in place in the record. Sorting builds a
 * permutation of record positions, applies it to the store and rebuilds the rows around the record
 * that was current.
 */
#include "db/memory_data.h"

#include "db/record_dropped.h"
#include "db/value_compare.h"

#include <algorithm>
#include <numeric>

namespace db {

MemoryData::MemoryData(QObject* parent)
    : DataSet(parent)
{
}

void MemoryData::doOpen()
{
    setFields(defs_);
    nextAutoInc_ = 1;
}

void MemoryData::doPost(Record& record, const Record* oldRecord)
{
    if (onBeforeWrite) {
        bool refused = false;
        onBeforeWrite(*this, oldRecord == nullptr, refused);
        if (refused)
            throw RecordDropped{};
    }
    for (const auto& f : ownedFields()) {
        if (f->dataType() != FieldType::AutoInc)
            continue;
        QVariant& value = record[static_cast<size_t>(f->fieldNo())];
        // A null AutoInc value takes the next number, and an explicit one lifts the counter past
        // it, so posting 10 makes the next automatic value 11.
        if (value.isNull() || !value.isValid())
            value = qlonglong(nextAutoInc_++);
        else
            nextAutoInc_ = std::max(nextAutoInc_, value.toLongLong() + 1);
    }
}

void MemoryData::sortOnFields(const QString& fields, bool caseInsensitive, bool descending)
{
    if (!active())
        return;
    std::vector<const Field*> keys;
    for (const QString& name : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!name.trimmed().isEmpty())
            keys.push_back(fieldByName(name.trimmed()));
    }
    if (keys.empty())
        return;
    checkBrowseMode();

    const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const auto before = [&](const Record& a, const Record& b) {
        for (const Field* key : keys) {
            const auto at = static_cast<size_t>(key->fieldNo());
            const int c = compareValues(a[at], b[at], key->dataType(), cs);
            if (c != 0)
                return descending ? c > 0 : c < 0;
        }
        return false;
    };
    // Each row decoded once for the comparisons.
    std::vector<Record> rows;
    rows.reserve(records_.size());
    for (size_t i = 0; i < records_.size(); ++i)
        rows.push_back(records_.at(i));
    // order[i] ends up as the old position of the row that lands at position i after the sort.
    std::vector<size_t> order(records_.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return before(rows[a], rows[b]); });

    const Bookmark current = bookmark();
    Bookmark keep = kNoBookmark;
    // The bookmark is compared as a record position: with order {2,0,1} and record 0 current, the
    // current record is kept at 1.
    for (size_t i = 0; i < order.size(); ++i) {
        if (static_cast<Bookmark>(order[i]) == current)
            keep = static_cast<Bookmark>(i);
    }
    records_.reorder(order);
    resetRows(keep);
}

} // namespace db
