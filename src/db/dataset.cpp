/*
 * Holds every fetched record client-side in records_ and moves a current row over them: open() and
 * each navigation call ensureRow or fetchRows, which pull more rows from the kind's doFetch on
 * demand. While filtered, visible_ maps row numbers to positions in records_, and evaluatePending
 * runs onFilterRecord on each record not yet tested. Reading by position adds unread rows that
 * readBlockAround fills a block at a time through doReadAt. Each move first posts or drops a
 * pending edit (checkBrowseMode). Row signals are held back while controls are disabled, and
 * handlers run through fire().
 */
#include "db/dataset.h"

#include "db/dataset_state.h"
#include "db/error.h"

#include <algorithm>
#include <utility>

namespace db {

namespace {

using dataset_state::isEditing;
using dataset_state::requireActive;

// Moving away from a record being edited posts it when something changed and
// drops it otherwise, so an untouched appended row does not linger.
void leaveEditing(DataSet& dataSet, bool modified)
{
    // Nothing to post or drop unless an edit is pending.
    if (!isEditing(dataSet.state()))
        return;
    if (modified)
        dataSet.post();
    else
        dataSet.cancel();
}

} // namespace

DataSet::DataSet(QObject* parent)
    : QObject(parent)
{
}

DataSet::~DataSet() = default;

// --- open and close ----------------------------------------------------------

void DataSet::open()
{
    if (active())
        return;
    fire(beforeOpen);
    records_.clear();
    visible_.clear();
    allFetched_ = false;
    // Any failure in doOpen, doFetch or the filter callback closes the source and empties the rows
    // before rethrowing, so state_ stays Inactive.
    try {
        doOpen();
        // False means the source is exhausted after this batch, even if the batch brought rows.
        if (!doFetch(batchSize_))
            allFetched_ = true;
        // A filter may reject the whole first batch: read on to the first
        // record that passes, and no further.
        if (filtered_) {
            evaluatePending();
            // fetchRows(1) asks for one passing row at a time, so reading stops at the first
            // accepted record.
            while (visible_.size() == 0 && !allFetched_)
                fetchRows(1);
        }
    } catch (...) {
        doClose();
        records_.clear();
        visible_.clear();
        throw;
    }
    state_ = State::Browse;
    // An empty result leaves no current row (-1) and eof() true; otherwise row 0 is current with
    // bof() true.
    current_ = recordCount() == 0 ? -1 : 0;
    bof_ = true;
    eof_ = current_ < 0;
    insertRow_ = -1;
    emit opened();
    if (!controlsDisabled())
        emit currentRowChanged(current_);
    fire(afterOpen);
    // afterScroll fires only when a record is current.
    if (current_ >= 0)
        fire(afterScroll);
}

void DataSet::close()
{
    if (!active())
        return;
    fire(beforeClose);
    closeQuietly();
    fire(afterClose);
}

void DataSet::closeQuietly()
{
    doClose();
    state_ = State::Inactive;
    records_.clear();
    visible_.clear();
    editBuffer_.clear();
    oldRecord_.clear();
    current_ = -1;
    insertRow_ = -1;
    eof_ = true;
    bof_ = true;
    allFetched_ = false;
    emit closed();
}

void DataSet::fire(const Handler& h)
{
    // Run a copy: a handler may replace itself while it runs, as a component
    // does when it gives back the handler it took over.
    if (h) {
        // The handler runs through a local copy, so it may be reassigned while running.
        const Handler run = h;
        run(*this);
    }
}

// --- fields ------------------------------------------------------------------

Field* DataSet::field(int index) const
{
    // index follows order_, the display order; fieldByNumber indexes fields_, the record order.
    if (index < 0 || index >= fieldCount())
        throw Error(QStringLiteral("Indice di campo %1 fuori intervallo").arg(index));
    return order_[static_cast<size_t>(index)];
}

Field* DataSet::fieldByNumber(int fieldNo) const
{
    if (fieldNo < 0 || fieldNo >= fieldCount())
        throw Error(QStringLiteral("Numero di campo %1 fuori intervallo").arg(fieldNo));
    return fields_[static_cast<size_t>(fieldNo)].get();
}

Field* DataSet::findField(const QString& name) const
{
    for (const auto& f : fields_) {
        // The first field in record order whose name matches wins.
        if (f->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    }
    return nullptr;
}

Field* DataSet::fieldByName(const QString& name) const
{
    Field* f = findField(name);
    if (!f)
        throw Error(QStringLiteral("Campo '%1' non trovato").arg(name));
    return f;
}

QStringList DataSet::fieldNames() const
{
    QStringList names;
    for (const Field* f : order_)
        names << f->fieldName();
    return names;
}

void DataSet::moveField(Field* field, int newIndex)
{
    // A field not in this data set is ignored.
    const auto it = std::find(order_.begin(), order_.end(), field);
    if (it == order_.end())
        return;
    order_.erase(it);
    // Clamped after the erase: with 5 fields, newIndex 10 becomes 4, the end of the remaining 4.
    newIndex = std::clamp(newIndex, 0, static_cast<int>(order_.size()));
    order_.insert(order_.begin() + newIndex, field);
}

void DataSet::setFields(const std::vector<FieldDef>& defs)
{
    // Reopening on the same columns keeps the fields, their order and their
    // display settings, and every pointer to them stays valid.
    const bool same = defs.size() == fields_.size()
        && std::equal(defs.begin(), defs.end(), fields_.begin(), [](const FieldDef& d, const auto& f) {
               // Columns are the same when name, type, size and required all match, position by
               // position.
               return d.name == f->fieldName() && d.type == f->dataType() && d.size == f->size()
                   && d.required == f->required();
           });
    if (same)
        return;
    // Rebuilding destroys the old Field objects, so pointers to them are no longer valid.
    fields_.clear();
    order_.clear();
    for (size_t i = 0; i < defs.size(); ++i) {
        fields_.push_back(std::make_unique<Field>(this, defs[i], static_cast<int>(i)));
        order_.push_back(fields_.back().get());
    }
}

// --- navigation --------------------------------------------------------------

void DataSet::setCurrent(int row)
{
    const bool changed = row != current_;
    current_ = row;
    if (changed && !controlsDisabled())
        emit currentRowChanged(row);
    // afterScroll fires even when the row did not change.
    fire(afterScroll);
}

bool DataSet::ensureRow(int row)
{
    if (row < 0)
        return false;
    // Pending records are tested first so recordCount() counts only accepted ones.
    if (filtered_)
        evaluatePending();
    // Filtered, only the rows asked for: a batch of passing rows may take
    // far more reading than the caller needs.
    while (row >= recordCount() && !allFetched_)
        fetchMore(filtered_ ? row + 1 - recordCount() : 0);
    return row < recordCount();
}

void DataSet::checkBrowseMode()
{
    // Whole buffers are compared: any changed value counts as modified.
    leaveEditing(*this, editBuffer_ != oldRecord_);
}

void DataSet::first()
{
    requireActive(*this);
    checkBrowseMode();
    const bool any = ensureRow(0);
    bof_ = true;
    eof_ = !any;
    setCurrent(any ? 0 : -1);
}

void DataSet::last()
{
    requireActive(*this);
    checkBrowseMode();
    fetchAll();
    eof_ = true;
    // bof() is true only when the set is empty; setCurrent then gets -1.
    bof_ = recordCount() == 0;
    setCurrent(recordCount() - 1);
}

void DataSet::next()
{
    moveBy(1);
}

void DataSet::prior()
{
    moveBy(-1);
}

int DataSet::moveBy(int distance)
{
    requireActive(*this);
    checkBrowseMode();
    // Moving toward an end already reached returns 0 without firing anything.
    if (distance == 0 || (distance > 0 && eof_) || (distance < 0 && bof_))
        return 0;
    bof_ = false;
    eof_ = false;
    int row = current_;
    int moved = 0;
    if (distance > 0) {
        while (moved < distance) {
            // With 10 rows all fetched and row 8 current, moveBy(5) reaches row 9, fails on 10,
            // sets eof() and returns 1.
            if (!ensureRow(row + 1)) {
                eof_ = true;
                break;
            }
            ++row;
            ++moved;
        }
    } else {
        while (moved < -distance) {
            // Going back never fetches: earlier rows are already held.
            if (row <= 0) {
                bof_ = true;
                break;
            }
            --row;
            ++moved;
        }
    }
    // afterScroll fires only when the row actually moved.
    if (moved > 0)
        setCurrent(row);
    return distance > 0 ? moved : -moved;
}

bool DataSet::isEmpty()
{
    // An inactive data set counts as empty; otherwise the first row may be fetched to find out.
    return !active() || !ensureRow(0);
}

void DataSet::setRecNo(int recNo)
{
    requireActive(*this);
    checkBrowseMode();
    // recNo is 1-based; 0 or less goes to row 0, and past the end goes to the last row (recNo 500
    // with 120 rows gives row 119).
    int row = std::max(recNo - 1, 0);
    if (!ensureRow(row))
        row = recordCount() - 1;
    // An empty set keeps no current row.
    if (row < 0)
        return;
    bof_ = false;
    eof_ = false;
    if (row != current_)
        setCurrent(row);
}

int DataSet::fetchMore(int count)
{
    if (!active() || allFetched_)
        return 0;
    const int before = recordCount();
    const int got = fetchRows(count > 0 ? count : batchSize_);
    // firstRow and count are in visible rows, since before is recordCount().
    if (got > 0 && !controlsDisabled())
        emit rowsFetched(before, got);
    return got;
}

int DataSet::fetchRows(int count)
{
    int gained = 0;
    // Unfiltered, one doFetch call is made and its count returned; filtered, fetching repeats
    // until count rows pass or the source ends.
    while (gained < count && !allFetched_) {
        const size_t before = records_.size();
        const bool more = doFetch(count - gained);
        const size_t got = records_.size() - before;
        // A call that adds nothing also ends fetching, so the loop cannot spin.
        if (!more || got == 0)
            allFetched_ = true;
        if (!filtered_)
            return static_cast<int>(got);
        gained += static_cast<int>(evaluatePending());
    }
    return gained;
}

void DataSet::fetchAll()
{
    while (active() && !allFetched_)
        fetchMore(std::max(batchSize_, 1000));
}

Bookmark DataSet::bookmark() const
{
    // The raw index into records_, not the row, so it survives filter changes.
    return current_ < 0 ? kNoBookmark : static_cast<Bookmark>(rawIndex(current_));
}

void DataSet::fetchThrough(Bookmark b)
{
    // A reopened data set has fetched only its first batch; a position
    // taken before may lie further on.
    while (active() && !allFetched_ && b >= static_cast<Bookmark>(records_.size()))
        fetchMore(std::max<int>(batchSize_, static_cast<int>(b + 1 - static_cast<Bookmark>(records_.size()))));
    if (filtered_)
        evaluatePending();
}

bool DataSet::bookmarkValid(Bookmark b)
{
    if (b < 0)
        return false;
    fetchThrough(b);
    // -1 when the record is filtered out or lies beyond the end of the source.
    return rowOf(b) >= 0;
}

void DataSet::gotoBookmark(Bookmark b)
{
    requireActive(*this);
    checkBrowseMode();
    // A negative bookmark skips fetching; rowOf gives -1 and the call throws.
    if (b >= 0)
        fetchThrough(b);
    const int row = rowOf(b);
    if (row < 0)
        throw Error(QStringLiteral("Segnalibro non valido"));
    bof_ = false;
    eof_ = false;
    setCurrent(row);
}

bool DataSet::locate(const QString& keyFields, const QVariantList& values, int options)
{
    requireActive(*this);
    checkBrowseMode();
    // Empty parts are skipped, so "A;;B;" names two fields.
    const QStringList names = keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (names.size() != values.size())
        throw Error(QStringLiteral("Locate: %1 campi e %2 valori").arg(names.size()).arg(values.size()));
    LocateKey key(options);
    for (int i = 0; i < names.size(); ++i) {
        // An unknown name throws rather than returning false.
        const Field* f = fieldByName(names[i].trimmed());
        if (!key.add(f->fieldNo(), f->dataType(), values[i]))
            return false; // a value of the wrong kind matches no row
    }
    // Scans from the first row, fetching as it goes; a value that matches no record reads the
    // whole source.
    for (int row = 0; ensureRow(row); ++row) {
        if (key.matches(recordAt(row))) {
            bof_ = false;
            eof_ = false;
            setCurrent(row);
            return true;
        }
    }
    return false;
}

QVariant DataSet::valueAt(int row, int fieldNo) const
{
    if (row < 0 || row >= recordCount() || fieldNo < 0)
        return QVariant();
    // The current row being edited reads from the edit buffer, so views show unposted values.
    if (row == current_ && isEditing(state_))
        return fieldNo < static_cast<int>(editBuffer_.size()) ? editBuffer_[static_cast<size_t>(fieldNo)] : QVariant();
    const size_t raw = rawIndex(row);
    // A const read may still fetch a block of unread rows from the source.
    readUnread(raw);
    return records_.value(raw, static_cast<size_t>(fieldNo));
}

// --- reading by position ------------------------------------------------------------

bool DataSet::readByPosition(qint64 rowCount)
{
    requireActive(*this);
    checkBrowseMode();
    // doStartPositional is asked last, so the kind is touched only when every other condition
    // allows it.
    if (filtered_ || allFetched_ || rowCount < 0 || !doStartPositional())
        return false;
    // From here nothing is fetched forward; the unread rows stand for the rest of the source.
    allFetched_ = true;
    const size_t held = records_.size();
    // A rowCount no larger than the rows held adds nothing.
    if (static_cast<size_t>(rowCount) > held) {
        records_.appendUnread(static_cast<size_t>(rowCount) - held);
        if (!controlsDisabled())
            emit rowsFetched(static_cast<int>(held), static_cast<int>(static_cast<size_t>(rowCount) - held));
    }
    return true;
}

void DataSet::readUnread(size_t raw) const
{
    if (records_.unreadCount() == 0 || raw >= records_.size() || !records_.unread(raw))
        return;
    // valueAt and recordAt are const and reach the block read through here.
    const_cast<DataSet*>(this)->readBlockAround(raw);
}

void DataSet::readBlockAround(size_t raw)
{
    // A batch size of 0 or less still reads one row at a time.
    const size_t block = static_cast<size_t>(std::max(batchSize_, 1));
    // The run of unread rows raw is in, looked at no further than needed to
    // choose the block: one statement reads on through the run.
    size_t runStart = raw;
    // At most one block back.
    while (runStart > 0 && raw - runStart < block && records_.unread(runStart - 1))
        --runStart;
    size_t runEnd = raw + 1;
    // At most 64 blocks forward.
    while (runEnd < records_.size() && runEnd - raw < 64 * block && records_.unread(runEnd))
        ++runEnd;
    size_t first;
    // Block 200, rows 0-199 read, 200-9999 unread: raw 205 reads 200-399; raw 9990 gives runStart
    // 9790 and reads 9800-9999; otherwise about half a block before raw.
    if (raw - runStart < block && (runStart == 0 || !records_.unread(runStart - 1)))
        first = runStart; // going on from the rows read before it
    else if (runEnd - raw <= block && (runEnd == records_.size() || !records_.unread(runEnd)))
        first = runEnd > block ? std::max(runEnd - block, runStart) : runStart; // coming back up to them
    else
        first = raw > block / 2 ? std::max(raw - block / 2, runStart) : runStart; // a jump: the rows around it
    // Never past the run's end.
    const size_t count = std::min(block, runEnd - first);
    const size_t got = doReadAt(first, runEnd, count);
    // Rows the source no longer has: empty, and not asked for again.
    for (size_t i = first + got; i < first + count; ++i) {
        if (records_.unread(i))
            records_.fill(i, Record(fields_.size()));
    }
}

void DataSet::readAllUnread()
{
    // Stops as soon as no unread row is left.
    for (size_t raw = 0; records_.unreadCount() > 0 && raw < records_.size(); ++raw)
        readUnread(raw);
}

// --- record filter and whole-set changes ------------------------------------------

void DataSet::setFiltered(bool filtered)
{
    if (filtered == filtered_)
        return;
    // While inactive only the flag changes; open() applies it.
    if (!active()) {
        filtered_ = filtered;
        return;
    }
    checkBrowseMode();
    // The bookmark is taken before filtered_ changes, since rawIndex depends on it.
    const Bookmark keep = bookmark();
    filtered_ = filtered;
    resetRows(keep);
}

void DataSet::refilter()
{
    if (!active() || !filtered_)
        return;
    checkBrowseMode();
    resetRows(bookmark());
}

void DataSet::resetRows(Bookmark keep)
{
    // Clearing visible_ makes every record be tested again.
    visible_.clear();
    current_ = -1;
    bof_ = true;
    eof_ = true;
    // Views are told in both the failing and the normal path, since visible_ was already cleared.
    const auto notify = [this] {
        if (!controlsDisabled()) {
            emit dataReset();
            emit currentRowChanged(current_);
        }
    };
    try {
        if (filtered_)
            evaluatePending();
        int row = rowOf(keep);
        if (row < 0) {
            // When the kept record is not seen, fetch until one record is visible.
            while (recordCount() == 0 && !allFetched_)
                fetchRows(1);
            row = recordCount() > 0 ? 0 : -1;
        }
        current_ = row;
        // bof() is true at the first row or with none; eof() only when empty.
        bof_ = row <= 0;
        eof_ = row < 0;
    } catch (...) {
        notify();
        throw;
    }
    notify();
    if (current_ >= 0)
        fire(afterScroll);
}

void DataSet::reread()
{
    requireActive(*this);
    checkBrowseMode();
    const bool hadCurrent = current_ >= 0;
    // Copied before records_ is cleared, to look for it after reading again.
    const Record current = hadCurrent ? recordAt(current_) : Record();
    // The search covers as many rows as were held, but at least one batch.
    const size_t budget = std::max(records_.size(), static_cast<size_t>(batchSize_));
    doClose();
    records_.clear();
    visible_.clear();
    allFetched_ = false;
    current_ = -1;
    const auto fetchBatch = [this] {
        const size_t before = records_.size();
        if (!doFetch(batchSize_) || records_.size() == before)
            allFetched_ = true;
    };
    try {
        doOpen();
        fetchBatch();
        Bookmark keep = kNoBookmark;
        // With 350 rows held and batch 200, two batches (400 rows) are read and searched; not
        // found means kNoBookmark and the first row.
        for (size_t i = 0; hadCurrent; ++i) {
            while (i >= records_.size() && !allFetched_ && records_.size() < budget)
                fetchBatch();
            if (i >= records_.size())
                break;
            if (sameRecord(records_.at(i), current)) {
                keep = static_cast<Bookmark>(i);
                break;
            }
        }
        resetRows(keep);
    } catch (...) {
        // Closes without close events; state_ becomes Inactive.
        closeQuietly();
        throw;
    }
}

int DataSet::rowOf(qint64 rawIndex) const
{
    // Out of range gives -1, whether filtered or not.
    if (rawIndex < 0 || rawIndex >= static_cast<qint64>(records_.size()))
        return -1;
    return filtered_ ? visible_.rowOf(static_cast<size_t>(rawIndex)) : static_cast<int>(rawIndex);
}

void DataSet::insertRecord(int row, const Record& record)
{
    // Positions in the source hold only while no row is added or taken away.
    readAllUnread();
    if (!filtered_) {
        // Unfiltered, a row number is its raw index.
        records_.insert(static_cast<size_t>(row), record);
        return;
    }
    // Placed before the visible record it precedes, or after everything
    // fetched; a new record is seen until the filter is applied again.
    evaluatePending();
    records_.insert(visible_.insert(static_cast<size_t>(row)), record);
}

void DataSet::eraseRecord(int row)
{
    readAllUnread();
    // Filtered, visible_.erase gives the raw position of the removed row to erase from records_.
    records_.erase(filtered_ ? visible_.erase(static_cast<size_t>(row)) : static_cast<size_t>(row));
}

size_t DataSet::evaluatePending()
{
    return visible_.evaluate(records_.size(), [this](size_t raw) {
        // No callback accepts every record.
        if (!onFilterRecord)
            return true;
        readUnread(raw);
        // A local copy: testing_ points to it only for the callback's duration.
        const Record tested = records_.at(raw);
        // The previous pointer is saved so a nested test restores it.
        const Record* previous = std::exchange(testing_, &tested);
        try {
            const bool accepted = onFilterRecord(*this);
            testing_ = previous;
            return accepted;
        } catch (...) {
            // Restored before rethrowing so testing_ never keeps pointing at the destroyed local.
            testing_ = previous;
            throw;
        }
    });
}

} // namespace db
