#pragma once
#include "db/dataset.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <unordered_set>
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
// fails to open with a db::Error. Closing releases the lock.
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
    // Creates the file with fieldDefs() and primaryIndex(); the folder must
    // exist. Throws db::Error when the file exists or cannot be written.
    void createTable();
    // Deletes the file; throws db::Error when it is open here or elsewhere.
    void deleteTable();
    // Deletes every row of an open table; it stays open and empty.
    void emptyTable();

    // Appends records (values in field order) in one write; the table must
    // be open and browsing. The appended rows are read like fetched rows.
    void appendRecords(const std::vector<db::Record>& records);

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
    void finalizeCursor();
    void closeConnection();
    qint64 rowIdOf(const db::Record& record) const;
    qlonglong nextAutoInc(int fieldNo) const;
    QString insertSql() const;

    QString folder_;
    QString fileName_;
    std::vector<db::FieldDef> defs_;
    QString primaryIndex_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* cursor_ = nullptr;
    bool keepConnection_ = false;
    QString tableName_;          // the table inside the open file
    QString rowIdName_;          // a name of the row identity no field hides
    std::vector<db::FieldType> types_;
    // Rows posted since the open: already among the records, so the cursor
    // passes over them if it meets them again.
    std::unordered_set<qint64> written_;
};

} // namespace worktables
