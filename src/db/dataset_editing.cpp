// DataSet's editing: append, insert, edit, post, cancel and delete, and the
// buffers the fields read and write while editing.
#include "db/dataset.h"

#include "db/dataset_state.h"
#include "db/edit_aborted.h"
#include "db/error.h"
#include "db/record_dropped.h"

#include <algorithm>
#include <utility>

namespace db {

namespace {

using dataset_state::isEditing;
using dataset_state::requireActive;

// insertRow_ holds this between append() and the insert() it delegates to.
constexpr int kAppendRequest = -2;

// Guards append, insert, edit and deleteRecord; post and cancel do not call it.
void requireModifiable(const DataSet& dataSet)
{
    if (!dataSet.canModify())
        throw Error(QStringLiteral("Il data set è in sola lettura"));
}

// An invalid variant and a null one both count as empty, so post() rejects either one in a
// required field.
bool isNullValue(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

} // namespace

// --- editing -----------------------------------------------------------------

void DataSet::append()
{
    requireActive(*this);
    requireModifiable(*this);
    checkBrowseMode();
    // Leaves a marker in insertRow_ so that insert() places the blank row after the last record
    // instead of at the current row.
    insertRow_ = kAppendRequest;
    insert();
}

void DataSet::insert()
{
    // exchange reads and resets insertRow_ before any check can throw, so no append marker
    // outlives this call; a plain insert() sees -1.
    const bool atEnd = std::exchange(insertRow_, -1) == kAppendRequest;
    requireActive(*this);
    requireModifiable(*this);
    checkBrowseMode();
    fire(beforeInsert);

    // With 5 records and current_ 2, insert puts the blank at row 2 and append at row 5; an empty
    // set (current_ -1) gives row 0 through max.
    const int row = atEnd ? recordCount() : std::max(current_, 0);
    const int previous = current_;
    const Record blank(fields_.size());
    insertRecord(row, blank);
    editBuffer_ = blank;
    oldRecord_.clear();
    insertRow_ = row;
    state_ = State::Insert;
    bof_ = false;
    eof_ = false;
    current_ = row;
    if (!controlsDisabled()) {
        emit rowInserted(row);
        emit currentRowChanged(row);
    }
    // When an onNewRecord handler throws, the blank row is erased and the cursor restored before
    // rethrowing, so the set is back in Browse as it was.
    try {
        fire(onNewRecord);
    } catch (...) {
        eraseRecord(row);
        state_ = State::Browse;
        insertRow_ = -1;
        editBuffer_.clear();
        current_ = previous;
        if (!controlsDisabled()) {
            emit rowRemoved(row);
            emit currentRowChanged(current_);
        }
        throw;
    }
    // What the new record holds before the user touches it: a record left
    // like this is dropped rather than posted when the cursor moves away.
    oldRecord_ = editBuffer_;
    fire(afterInsert);
    fire(afterScroll);
}

bool DataSet::edit()
{
    requireActive(*this);
    if (isEditing(state_))
        return true;
    requireModifiable(*this);
    // With no row to edit, edit() falls back to insert() and reports success.
    if (!ensureRow(0) || current_ < 0) {
        insert();
        return true;
    }
    try {
        fire(beforeEdit);
    } catch (const EditAborted&) {
        return false;
    }
    // oldRecord_ keeps the row as it was before the change and goes to doPost as the original for
    // an update.
    editBuffer_ = recordAt(current_);
    oldRecord_ = editBuffer_;
    state_ = State::Edit;
    fire(afterEdit);
    return true;
}

void DataSet::post()
{
    requireActive(*this);
    if (!isEditing(state_))
        return;
    fire(beforePost);
    // The required check runs after beforePost, so a handler can still fill fields; the first
    // empty required field throws, and the set stays in its editing state.
    for (const auto& f : fields_) {
        if (f->required() && isNullValue(editBuffer_[static_cast<size_t>(f->fieldNo())]))
            throw Error(QStringLiteral("Il campo '%1' deve avere un valore").arg(f->fieldName()));
    }
    const bool inserting = state_ == State::Insert;
    try {
        // doPost receives no old record for an insert, and the pre-edit copy for an edit.
        doPost(editBuffer_, inserting ? nullptr : &oldRecord_);
    } catch (const RecordDropped&) {
        // Dropped on purpose: undo quietly, without the cancel events.
        const Handler before = std::exchange(beforeCancel, nullptr);
        const Handler after = std::exchange(afterCancel, nullptr);
        cancel();
        beforeCancel = before;
        afterCancel = after;
        return;
    }
    const int row = inserting ? insertRow_ : current_;
    // rawIndex maps the visible row to its slot in records_.
    records_.replace(rawIndex(row), editBuffer_);
    editBuffer_.clear();
    oldRecord_.clear();
    insertRow_ = -1;
    state_ = State::Browse;
    if (!controlsDisabled())
        emit rowChanged(row);
    fire(afterPost);
}

void DataSet::cancel()
{
    // Outside Edit and Insert, cancel fires nothing and changes nothing.
    if (!isEditing(state_))
        return;
    fire(beforeCancel);
    if (state_ == State::Insert) {
        const int row = insertRow_;
        eraseRecord(row);
        state_ = State::Browse;
        insertRow_ = -1;
        editBuffer_.clear();
        oldRecord_.clear();
        // Erasing row 4 of 5 leaves 4 records and current becomes min(4, 3) = 3; erasing the only
        // record gives -1 with bof and eof both set.
        current_ = recordCount() == 0 ? -1 : std::min(row, recordCount() - 1);
        bof_ = current_ < 0;
        eof_ = current_ < 0;
        if (!controlsDisabled()) {
            emit rowRemoved(row);
            emit currentRowChanged(current_);
        }
    } else {
        state_ = State::Browse;
        editBuffer_.clear();
        oldRecord_.clear();
        if (!controlsDisabled())
            emit rowChanged(current_);
    }
    fire(afterCancel);
}

void DataSet::deleteRecord()
{
    requireActive(*this);
    // Deleting an unposted insert just cancels it, with no delete events and no doDelete.
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    requireModifiable(*this);
    // A pending edit is dropped without the cancel events before the current row is deleted.
    if (state_ == State::Edit) {
        state_ = State::Browse;
        editBuffer_.clear();
        oldRecord_.clear();
    }
    if (!ensureRow(0) || current_ < 0)
        throw Error(QStringLiteral("Operazione non possibile su un data set vuoto"));
    fire(beforeDelete);
    // doDelete runs before the local erase, so if it throws the row stays in the set.
    doDelete(recordAt(current_));
    const int row = current_;
    eraseRecord(row);
    if (!controlsDisabled())
        emit rowRemoved(row);
    ensureRow(row);
    current_ = recordCount() == 0 ? -1 : std::min(row, recordCount() - 1);
    bof_ = current_ < 0;
    eof_ = current_ < 0;
    if (!controlsDisabled())
        emit currentRowChanged(current_);
    fire(afterDelete);
    fire(afterScroll);
}

// --- controls and buffers --------------------------------------------------------

void DataSet::enableControls()
{
    // Calls beyond the matching disables are ignored at zero, and controlsEnabled is emitted only
    // when the count drops to zero.
    if (controlsDisabled_ > 0 && --controlsDisabled_ == 0)
        emit controlsEnabled();
}

const Record* DataSet::currentBuffer() const
{
    // testing_ takes precedence over the edit buffer and the current row.
    if (testing_)
        return testing_;
    if (isEditing(state_))
        return &editBuffer_;
    if (current_ >= 0 && current_ < recordCount()) {
        const auto raw = static_cast<qint64>(rawIndex(current_));
        // The copy is refreshed only when the raw slot or the records_ version changes, so
        // repeated field reads on one row reuse it.
        if (raw != currentCopyRaw_ || records_.version() != currentCopyVersion_) {
            readUnread(static_cast<size_t>(raw));
            currentCopy_ = records_.at(static_cast<size_t>(raw));
            currentCopyRaw_ = raw;
            currentCopyVersion_ = records_.version();
        }
        return &currentCopy_;
    }
    return nullptr;
}

Record* DataSet::editBuffer()
{
    return isEditing(state_) ? &editBuffer_ : nullptr;
}

const Record* DataSet::oldBuffer() const
{
    // Null during Insert, since there oldRecord_ holds the untouched new record rather than a
    // stored row.
    return state_ == State::Edit ? &oldRecord_ : nullptr;
}

} // namespace db
