#pragma once
#include "db/dataset.h"

#include <QString>

namespace db {

class Database;
class Statement;
class Transaction;

// The base of the data sets that read a Firebird database through SQL
// (Query, Table): the database and transaction they use, and what reading
// a statement's cursor into the records means for every kind.
//
// Ownership: a data set owns neither its database nor its transaction. Both
// must outlive it, or be unset first. A transaction that ends with a hard
// commit or rollback, or is destroyed, closes the data sets open through it
// first; a database that is closed or destroyed ends its transactions and so
// closes them too.
//
// Transaction: the one set with setTransaction(), else the database's
// default transaction as it is at the time of the call, so a data set
// without one of its own follows the database's current default. Opening
// registers the data set with the transaction it reads through; closing
// unregisters it from that same transaction, even when transaction() has
// changed since (a new database or default transaction), so an old
// transaction's hard end never reaches a data set that left it.
//
// What a change does to an open data set is the kind's own (its header says
// it): databaseChanging() and transactionChanging() run before the new one
// is taken, and only when it differs from the present one.
class SqlDataSet : public DataSet {
    Q_OBJECT
public:
    Database* database() const { return database_; }
    void setDatabase(Database* database);
    Transaction* transaction() const;
    void setTransaction(Transaction* transaction);

    // The database, when there is one and it is connected; throws Error
    // otherwise.
    Database& connectedDatabase() const;
    // transaction(), when there is one; throws Error otherwise.
    Transaction& usedTransaction() const;

protected:
    explicit SqlDataSet(QObject* parent = nullptr);

    // The data set as error messages name it ("La query", "La tabella X").
    virtual QString messageSubject() const = 0;
    // Called with the old database or transaction still in place.
    virtual void databaseChanging() = 0;
    virtual void transactionChanging() = 0;

    // Fields from the statement's output columns, each with its origin
    // ("RELATION.FIELD", empty for computed columns).
    void setFieldsFrom(const Statement& statement);
    // Appends up to count rows of the open cursor to records_; false when
    // the cursor is exhausted (it is closed then) or not open.
    bool fetchFromCursor(Statement* cursor, int count);
    // doOpen ends with the first and doClose with the second, so that a hard
    // end of the transaction closes the data set.
    void registerWith(Transaction& transaction);
    void unregisterFromTransaction();

private:
    Database* database_ = nullptr;
    Transaction* transaction_ = nullptr;
    Transaction* registered_ = nullptr; // the one registerWith() last gave
};

} // namespace db
