#pragma once
#include "db/dataset.h"
#include "worktables/sqlite_handles.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <unordered_set>
#include <functional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace worktables {

// A local work table: one SQLite file holding one table, addressed the
// Windows way by folder and file name ("C:\LAVORO\QUERY\RISPTMP\SUMPROG",
// "SUMPROG.DB") and mapped through os::NativePath. Inside the file the table
// is named after the file name without ".DB".
//
// Exclusive use: while the table is open, its file is locked exclusively,
// so any other WorkTable on the same file (in this process or another)
// fails to open with a db::Error. Closing releases the lock, unless the
// table holds its file (hold()): a holder keeps the lock across close and
// open (a re-sort, a refresh) until release(), a new location or its end,
// and can hand the file to a reader in the same process (readHeldBy()).
// A holder is listed in held_tables.h for readers that know only the path.
// Nothing a holder does ever deletes or writes a file someone else holds.
//
// Structure: createTable() writes fieldDefs() and primaryIndex() into the
// file; open() reads the structure back from the file, so the fields of an
// open table are the file's, whatever fieldDefs() holds. Field types keep
// their kind and string length across a create and an open.
//
// Rows are read lazily, in the order of the primary index (then insertion
// order), or in insertion order when there is none. A fetched record carries
// its row identity one past the last field value, so an edited or deleted
// record is written back to the row it was read from.
class WorkTable : public db::DataSet {
    Q_OBJECT
public:
    explicit WorkTable(QObject* parent = nullptr);
    ~WorkTable() override;

    // Changing the location closes the table.
    void setLocation(const QString& folder, const QString& fileName);
    const QString& folder() const { return folder_; }
    const QString& fileName() const { return fileName_; }
    QString nativeFilePath() const;

    std::vector<db::FieldDef>& fieldDefs() { return defs_; }
    // Field names separated by ";", empty for no index.
    void setPrimaryIndex(const QString& fields) { primaryIndex_ = fields; }
    const QString& primaryIndex() const { return primaryIndex_; }

    bool exists() const;

    // Takes the file for this table alone, creating it empty when it is
    // missing (the folder must exist): true when held, false when someone
    // else holds it (then nothing is touched). Throws db::Error for any
    // other failure. An open table already holds its file.
    bool hold();
    bool held() const { return held_; }
    // Closes the table when open and lets the file go.
    void release();
    // Keeps the hold but lets readers of other connections (a library of
    // this process, another process) read the file: the lock becomes a
    // shared one that no writer and no other holder can pass, so the name
    // stays reserved until release() or deleteTable(). The table must be
    // held and closed; it cannot be opened here again before release().
    void shareWithReaders();
    // Reads the file `holder` holds, through the holder's own connection:
    // the way a holder hands its table to a reader in the same process.
    // The reader may open and read while the holder keeps its hold.
    void readHeldBy(const WorkTable& holder);

    // Makes the table from fieldDefs() and primaryIndex(): a file that
    // exists and is free is replaced in place, never deleted. Under a hold
    // the hold is kept (so create, fill and open happen under one hold);
    // otherwise the file is held just for the creation. Throws db::Error
    // when the folder is missing or another user holds the file.
    void createTable();
    // Deletes the file (a holder lets it go with it); throws db::Error when
    // it is open here or held elsewhere.
    void deleteTable();
    // Deletes every row of an open table; it stays open and empty.
    void emptyTable();

    // Appends records (values in field order) in one write; the table must
    // be open and browsing. The appended rows are read like fetched rows.
    void appendRecords(const std::vector<db::Record>& records);
    // The same for records made one at a time: `next` fills the record it
    // is given and answers true, or answers false when there are no more.
    // A large copy then never holds all its rows at once.
    void appendRecords(const std::function<bool(db::Record&)>& next);

    bool canModify() const override { return true; }

    // Creates a folder with its parents; false when it cannot.
    static bool createFolder(const QString& windowsFolder);

protected:
    void doOpen() override;
    bool doFetch(int count) override;
    void doClose() override;
    void doPost(db::Record& record, const db::Record* oldRecord) override;
    void doDelete(const db::Record& record) override;
    bool sameRecord(const db::Record& a, const db::Record& b) const override;

private:
    QString windowsFilePath() const; // folder and file, as messages name them
    // Reads the rows again while keeping the connection, so the lock is
    // never let go in between.
    void readAgain();
    // Lets go of the connection, the cursor on it first.
    void closeConnection();
    // The one place held_ changes, so the list of holders follows it.
    void setHeld(bool held);
    qint64 rowIdOf(const db::Record& record) const;
    qlonglong nextAutoInc(int fieldNo) const;
    QString insertSql() const;

    QString folder_;
    QString fileName_;
    std::vector<db::FieldDef> defs_;
    QString primaryIndex_;
    QString createSql() const; // the CREATE TABLE of fieldDefs(); throws for a bad structure
    void replaceContents(const QString& create);
    sqlite3* db() const { return connection_.get(); }

    // The file's lock lives as long as the connection: shared by a holder
    // with the readers it hands its table to (readHeldBy).
    std::shared_ptr<sqlite3> connection_;
    StatementHandle cursor_; // open between doOpen and the end of the rows
    // A read left running: it keeps the shared lock of shareWithReaders().
    StatementHandle readersLock_;
    bool keepConnection_ = false;
    bool held_ = false;     // hold() taken: the lock outlives close()
    bool borrowed_ = false; // connection_ is a holder's, handed to this reader
    QString tableName_;          // the table inside the open file
    QString rowIdName_;          // a name of the row identity no field hides
    std::vector<db::FieldType> types_;
    // Rows posted since the open: already among the records, so the cursor
    // passes over them if it meets them again.
    std::unordered_set<qint64> written_;
};

} // namespace worktables
