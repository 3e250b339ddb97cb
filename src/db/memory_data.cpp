#include "db/memory_data.h"

#include "db/record_dropped.h"

#include <algorithm>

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
        if (value.isNull() || !value.isValid())
            value = qlonglong(nextAutoInc_++);
        else
            nextAutoInc_ = std::max(nextAutoInc_, value.toLongLong() + 1);
    }
}

} // namespace db
