#pragma once
#include "db/dataset.h"

#include <vector>

namespace db {

// An in-memory data set. Fields come from fieldDefs() when it opens; an
// AutoInc field is numbered 1, 2, ... as records are posted. Opening starts
// empty; closing discards the records.
class MemoryData : public DataSet {
    Q_OBJECT
public:
    explicit MemoryData(QObject* parent = nullptr);

    std::vector<FieldDef>& fieldDefs() { return defs_; }
    bool canModify() const override { return true; }

    // Sorts the records on fields named "A;B" (empty names are skipped);
    // nulls come first, and descending reverses the whole order. The sort
    // is stable and the current record stays current. A pending edit is
    // posted or dropped first; emits dataReset(). Throws Error for an
    // unknown field.
    void sortOnFields(const QString& fields, bool caseInsensitive = true, bool descending = false);

    // Called before a record is posted; throw Error to refuse it (the record
    // stays in edit state), or set refused to drop it silently.
    std::function<void(MemoryData&, bool inserting, bool& refused)> onBeforeWrite;

protected:
    void doOpen() override;
    void doPost(Record& record, const Record* oldRecord) override;

private:
    std::vector<FieldDef> defs_;
    qint64 nextAutoInc_ = 1;
};

} // namespace db
