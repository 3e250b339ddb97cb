#pragma once
#include "db/index_def.h"
#include "db/sql_data_set.h"
#include "db/table_schema.h"

#include <memory>
#include <vector>

namespace db {

class Statement;

// A database table by name, read with SELECT * in a transaction (SqlDataSet
// says which) and fetched lazily like a query. The name may be given in any
// letter case (see storedName). The order is indexFieldNames() ("A;B"), else
// the fields of indexName(), else the primary key. Posted and deleted
// records are written with INSERT, UPDATE and DELETE statements on the
// primary key (on every original value, one row at most, when there is
// none), values bound as parameters; an insert or update reads back what
// the database stored (defaults, identity columns, triggers). Fields report
// the origin "TABLE.FIELD".
//
// Ownership: the table owns the schema it read (indexDefs()) and, while
// open, the statement of its cursor; it owns neither its database nor its
// transaction, which must outlive it or be unset first.
//
// Changes to an open table: setDatabase() and setTableName() close it and
// drop the schema read (indexDefs() is empty until the next open or
// updateIndexDefs()); setTransaction() closes it and keeps the schema.
class Table : public SqlDataSet {
    Q_OBJECT
public:
    explicit Table(QObject* parent = nullptr);
    ~Table() override; // closes without the close events

    const QString& tableName() const { return tableName_; }
    void setTableName(const QString& name);

    // Setting an order clears the other one. On an open table the records
    // are read again in the new order and the current record stays current
    // when it is among as many rows as had been read; an unknown field or
    // index throws Error and leaves the order as it was.
    const QString& indexFieldNames() const { return indexFieldNames_; }
    void setIndexFieldNames(const QString& names);
    const QString& indexName() const { return indexName_; }
    void setIndexName(const QString& name);

    // The indexes as read by the last open or updateIndexDefs(): the
    // primary key's first, then the others by name. Indexes on expressions
    // are not listed.
    const std::vector<IndexDef>& indexDefs() const { return schema_.indexes; }
    void updateIndexDefs(); // throws Error when the table does not exist

    bool exists(); // needs a connected database
    // Creates the table (closed) from field definitions and, optionally,
    // index definitions: the primary one becomes the primary key.
    void createTable(const std::vector<FieldDef>& fields, const std::vector<IndexDef>& indexes = {});
    // Deletes every row in the table's transaction; an open table stays open
    // and empty (a pending edit is posted or dropped first).
    void emptyTable();

    bool canModify() const override { return true; }

protected:
    void doOpen() override;
    bool doFetch(int count) override;
    void doClose() override;
    void doPost(Record& record, const Record* oldRecord) override;
    void doDelete(const Record& record) override;
    bool sameRecord(const Record& a, const Record& b) const override;
    QString messageSubject() const override;
    void databaseChanging() override;
    void transactionChanging() override { close(); }

private:
    QString orderByClause() const; // from schema_; throws Error
    void changeOrder(const QString& fields, const QString& index);
    // WHERE (and ROWS 1 without a primary key) matching record; appends
    // the values to bind.
    QString whereClause(const Record& record, QVariantList& values) const;
    bool writable(const Field& field) const;

    QString tableName_;
    QString indexFieldNames_;
    QString indexName_;
    TableSchema schema_;
    std::unique_ptr<Statement> cursor_;
    std::vector<int> keyFields_; // field numbers of the primary key
};

} // namespace db
