#pragma once
#include "db/field.h"

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace db {

using Record = std::vector<QVariant>;
// A record position; stays valid while the data set is open and no record
// before it is deleted.
using Bookmark = qint64;
constexpr Bookmark kNoBookmark = -1;

enum LocateOption { LocateCaseInsensitive = 1, LocatePartialKey = 2 };

// The base of every data set: queries, memory data, tables and work tables.
// Records are held client-side; a source that fetches lazily (a query)
// brings rows in batches as navigation or fetchMore() needs them, and
// recordCount() is the number fetched so far.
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
    int recordCount() const { return static_cast<int>(records_.size()); }
    // Fetches up to count more rows (0: one batch); returns how many came.
    int fetchMore(int count = 0);
    void fetchAll();
    bool allFetched() const { return allFetched_; }

    Bookmark bookmark() const { return current_; }
    bool bookmarkValid(Bookmark b) const { return b >= 0 && b < recordCount(); }
    void gotoBookmark(Bookmark b); // throws Error when invalid

    // keyFields: names separated by ";". Fetches as needed; true when found,
    // and the found record becomes current.
    bool locate(const QString& keyFields, const QVariantList& values, int options = 0);

    // Value of a fetched row without moving (for views).
    QVariant valueAt(int row, int fieldNo) const;
    int currentRow() const { return current_; }

    // --- editing -------------------------------------------------------------
    virtual bool canModify() const { return false; }
    void append();
    void insert();
    void edit();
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

signals:
    void opened();
    void closed();
    void rowsFetched(int firstRow, int count);
    void rowChanged(int row);
    void rowInserted(int row);
    void rowRemoved(int row);
    void currentRowChanged(int row);
    void controlsEnabled();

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

    void setFields(const std::vector<FieldDef>& defs);
    std::vector<std::unique_ptr<Field>>& ownedFields() { return fields_; }
    std::vector<Record> records_;
    int batchSize_ = 200;

private:
    void setCurrent(int row);
    bool ensureRow(int row); // fetches until row exists
    void fire(const Handler& h) { if (h) h(*this); }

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
};

} // namespace db
