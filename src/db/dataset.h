#pragma once
#include "db/field.h"
#include "db/locate_key.h"
#include "db/record_store.h"
#include "db/visible_rows.h"

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace db {

// A record position among every fetched record, filtered out or not; stays
// valid while the data set is open, no record before it is inserted or
// deleted, and the records are not sorted or read again.
using Bookmark = qint64;
constexpr Bookmark kNoBookmark = -1;

// The base of every data set: queries, memory data, tables and work tables.
// Records are held client-side; a source that fetches lazily (a query)
// brings rows in batches as navigation or fetchMore() needs them, and
// recordCount() is the number fetched so far.
//
// Record filter: while filtered(), only the records onFilterRecord accepts
// are seen. Rows (recNo, currentRow, valueAt, the row signals) count the
// visible records only, and fetching goes on until enough of them pass.
//
// Events: a component that takes over a handler keeps the previous one and
// calls it first.
class DataSet : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    using Handler = std::function<void(DataSet&)>;

    explicit DataSet(QObject* parent = nullptr);
    ~DataSet() override;

    // --- open and close ---------------------------------------------------
    void open();   // throws Error; fires beforeOpen, afterOpen
    void close();  // cancels pending edits; fires beforeClose, afterClose
    bool active() const { return state_ != State::Inactive; }
    void setActive(bool active) { active ? open() : close(); }
    State state() const { return state_; }

    // --- fields -------------------------------------------------------------
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    // Fields in their current order (Field::index).
    Field* field(int index) const;
    // By record position (Field::fieldNo), which moving fields leaves alone:
    // the order the source gives and a reopened data set has again.
    Field* fieldByNumber(int fieldNo) const;
    Field* findField(const QString& name) const; // case-insensitive; null when absent
    Field* fieldByName(const QString& name) const; // throws Error when absent
    QStringList fieldNames() const;
    // Moves a field to another position of the order.
    void moveField(Field* field, int newIndex);

    // --- navigation ---------------------------------------------------------
    void first();
    void last();      // fetches every row
    void next();      // sets eof() past the last row
    void prior();
    int moveBy(int distance);
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool isEmpty();
    int recNo() const { return current_ < 0 ? 0 : current_ + 1; } // 1-based, 0 when empty
    void setRecNo(int recNo);
    int recordCount() const { return static_cast<int>(filtered_ ? visible_.size() : records_.size()); }
    // Fetches up to count more rows (0: one batch); returns how many came.
    int fetchMore(int count = 0);
    void fetchAll();
    bool allFetched() const { return allFetched_; }

    // A bookmark survives filter changes; it is invalid while its record is
    // filtered out. Testing or going back to a bookmark fetches as far as
    // its position, so a reopened data set finds the place again.
    Bookmark bookmark() const;
    bool bookmarkValid(Bookmark b);
    void gotoBookmark(Bookmark b); // throws Error when invalid

    // keyFields: names separated by ";". Fetches as needed; true when found,
    // and the found record becomes current.
    bool locate(const QString& keyFields, const QVariantList& values, int options = 0);

    // --- reading by position ------------------------------------------------
    // For a source whose order gives every row one place (a query ordered on
    // a key): the data set takes rowCount as the number of rows the source
    // has and holds that many from now on; the rows not fetched yet are read
    // when first needed, a block at a time from their position, so going to
    // the last row, or to the 90,000th, reads only the rows around it. False,
    // and nothing changes, when the data set is filtered, has read its source
    // whole, or its kind cannot read by position. Rows the source lost after
    // it was counted read as empty rows until it is opened again.
    bool readByPosition(qint64 rowCount);
    // Rows held but not read from the source yet.
    size_t unreadCount() const { return records_.unreadCount(); }

    // Value of a fetched row without moving (for views).
    QVariant valueAt(int row, int fieldNo) const;
    int currentRow() const { return current_; }

    // --- record filter -------------------------------------------------------
    // Called with the record being tested as the current one (fields read
    // it); true keeps the record. No callback keeps every record.
    std::function<bool(DataSet&)> onFilterRecord;
    bool filtered() const { return filtered_; }
    // Posts or drops a pending edit like navigation does, then shows the
    // records that pass; the current record stays when it is still seen,
    // otherwise the first one becomes current. Emits dataReset().
    void setFiltered(bool filtered);
    // Tests every record again (after the filter's conditions changed).
    void refilter();

    // --- editing -------------------------------------------------------------
    virtual bool canModify() const { return false; }
    void append();
    void insert();
    // False when a beforeEdit handler refused the edit (EditAborted); the
    // data set is then still browsing.
    bool edit();
    void post();   // throws Error; the record stays in edit state on failure
    void cancel();
    void deleteRecord();

    // --- controls -------------------------------------------------------------
    void disableControls() { ++controlsDisabled_; }
    void enableControls();
    bool controlsDisabled() const { return controlsDisabled_ > 0; }

    // --- events ---------------------------------------------------------------
    Handler beforeOpen, afterOpen, beforeClose, afterClose;
    Handler beforeEdit, afterEdit, beforeInsert, afterInsert;
    Handler beforePost, afterPost, beforeCancel, afterCancel;
    Handler beforeDelete, afterDelete, afterScroll, onNewRecord;

    // The buffer the fields read and write (the edit buffer while editing).
    const Record* currentBuffer() const;
    Record* editBuffer();
    const Record* oldBuffer() const; // the record before the edit, null when inserting

    // --- reading from a library loaded by name -----------------------------
    // A library the module loads by name (the print library) is built with
    // its own copy of this layer, whose globals (number formats, test seams)
    // are not the module's. It reads a data set through the meta-object
    // system (QMetaObject::invokeMethod by these names) instead, so that the
    // module's own code runs. None of them throws: a call that moves or
    // fetches returns an empty text, or the reason it failed. Fields are by
    // position in the current order; a position out of range reads as empty.
    // Kinds: "integer" (every integer type), "float", "date", "time",
    // "datetime", "boolean", "text", "memo", "blob".
    Q_INVOKABLE bool isOpen() const { return active(); }
    Q_INVOKABLE int countFields() const { return fieldCount(); }
    Q_INVOKABLE QString fieldNameAt(int index) const;
    Q_INVOKABLE QString fieldLabelAt(int index) const;
    Q_INVOKABLE bool fieldVisibleAt(int index) const;
    Q_INVOKABLE int fieldWidthAt(int index) const; // characters
    Q_INVOKABLE QString fieldKindAt(int index) const;
    // Of the current record: the text a grid shows, and the value.
    Q_INVOKABLE QString fieldTextAt(int index) const;
    Q_INVOKABLE QVariant fieldValueAt(int index) const;
    Q_INVOKABLE QString fetchEveryRow();
    Q_INVOKABLE int countRows() const { return recordCount(); }
    Q_INVOKABLE QString toFirstRow();
    Q_INVOKABLE QString toNextRow();
    Q_INVOKABLE bool pastLastRow() const { return eof(); }
    // The current record's number (1-based, 0 when none), and back to it.
    Q_INVOKABLE int rowNumber() const { return recNo(); }
    Q_INVOKABLE QString toRowNumber(int number);
    // A walk over every row keeps bound controls still until it thaws them.
    Q_INVOKABLE void freezeControls() { disableControls(); }
    Q_INVOKABLE void thawControls() { enableControls(); }

signals:
    void opened();
    void closed();
    void rowsFetched(int firstRow, int count);
    void rowChanged(int row);
    void rowInserted(int row);
    void rowRemoved(int row);
    void currentRowChanged(int row);
    void controlsEnabled();
    // How a field shows its values changed (a display or edit format): the
    // same rows read again as text.
    void fieldLookChanged();
    // The visible rows were replaced as a whole (filter, sort, a new order):
    // views read every row again.
    void dataReset();

protected:
    // Kinds implement these. doOpen creates the fields (setFields) and may
    // fill records_ or prepare a cursor; doFetch appends up to count rows and
    // returns false when the source is exhausted.
    virtual void doOpen() = 0;
    virtual bool doFetch(int count) { return false; }
    virtual void doClose() {}
    // Writes a posted record to the source; oldRecord is null for an insert.
    // Throws Error to refuse; the data set keeps the edit then.
    virtual void doPost(Record& record, const Record* oldRecord) {}
    virtual void doDelete(const Record& record) {}
    // Reading by position: doStartPositional stops the forward fetch and
    // answers whether the kind can read by position (false: nothing changed).
    // doReadAt reads up to count rows of the source, from position first on,
    // into the unread rows [first, end) with records_.fill(), and returns how
    // many it read: fewer when the source has fewer rows by now.
    virtual bool doStartPositional() { return false; }
    virtual size_t doReadAt(size_t first, size_t end, size_t count) { return 0; }

    void setFields(const std::vector<FieldDef>& defs);
    // The fields by record position (Field::fieldNo).
    std::vector<std::unique_ptr<Field>>& ownedFields() { return fields_; }
    const std::vector<std::unique_ptr<Field>>& ownedFields() const { return fields_; }
    // Posts a modified pending edit and drops an untouched one.
    void checkBrowseMode();
    // After records_ changed as a whole: tests the filter again, makes the
    // record at position keep (an index of records_) current when it is
    // seen, else the first, and emits dataReset().
    void resetRows(Bookmark keep);
    // Reads the source again while staying open (a new order), without the
    // open and close events. The current record is looked for, with
    // sameRecord, among as many rows as had been fetched (at least a batch),
    // so that a reorder costs what was already read. A failure leaves the
    // data set closed.
    void reread();
    virtual bool sameRecord(const Record& a, const Record& b) const { return a == b; }

    // Every record fetched, filtered or not, kept compact; subclasses append
    // to it.
    RecordStore records_;
    int batchSize_ = 200;

private:
    void setCurrent(int row);
    bool ensureRow(int row); // fetches until row exists
    void fetchThrough(Bookmark b); // fetches until record position b exists
    int fetchRows(int count); // up to count visible rows, without signals
    void fire(const Handler& h);
    void closeQuietly(); // close() without the close events

    // Rows are positions among the visible records; these map them to
    // records_ and keep the map in step with inserts and deletes.
    size_t rawIndex(int row) const
    {
        return filtered_ ? visible_.rawIndex(static_cast<size_t>(row)) : static_cast<size_t>(row);
    }
    Record recordAt(int row) const
    {
        const size_t raw = rawIndex(row);
        readUnread(raw);
        return records_.at(raw);
    }
    // Reads the block of unread rows around raw when raw is unread. Reading
    // is not a change anyone sees, so views and fields may ask for it.
    void readUnread(size_t raw) const;
    void readBlockAround(size_t raw);
    void readAllUnread();
    int rowOf(qint64 rawIndex) const; // -1 when filtered out
    void insertRecord(int row, const Record& record);
    void eraseRecord(int row);
    // Tests the records not tested yet; returns how many passed.
    size_t evaluatePending();

    std::vector<std::unique_ptr<Field>> fields_;
    std::vector<Field*> order_;
    State state_ = State::Inactive;
    int current_ = -1;
    bool eof_ = true;
    bool bof_ = true;
    bool allFetched_ = false;
    int controlsDisabled_ = 0;
    Record editBuffer_;
    Record oldRecord_;
    int insertRow_ = -1;
    bool filtered_ = false;
    VisibleRows visible_; // which records_ passed the filter, while filtered_
    const Record* testing_ = nullptr; // the record the filter callback reads
    // The current record decoded, for the fields that read it.
    mutable Record currentCopy_;
    mutable qint64 currentCopyRaw_ = -1;
    mutable uint64_t currentCopyVersion_ = 0;
};

// Keeps a data set's controls disabled for a scope: long walks over the
// rows do not repaint every bound control at each step.
class ControlsFrozen {
public:
    explicit ControlsFrozen(DataSet& dataSet) : dataSet_(dataSet) { dataSet_.disableControls(); }
    ~ControlsFrozen() { dataSet_.enableControls(); }
    ControlsFrozen(const ControlsFrozen&) = delete;
    ControlsFrozen& operator=(const ControlsFrozen&) = delete;

private:
    DataSet& dataSet_;
};

} // namespace db
