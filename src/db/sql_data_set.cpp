/*
 * Holds the database and transaction an SQL data set reads through, and announces each change to
 * the subclass before it takes effect. It also holds the helpers every kind shares: checked access
 * that throws Error naming the set, fields taken from a statement's columns, fetching a cursor's
 * rows into the record store, and registration with one transaction at a time.
 */
#include "db/sql_data_set.h"

#include "db/database.h"
#include "db/error.h"
#include "db/statement.h"
#include "db/transaction.h"

#include <utility>

namespace db {

SqlDataSet::SqlDataSet(QObject* parent)
    : DataSet(parent)
{
}

void SqlDataSet::setDatabase(Database* database)
{
    if (database == database_)
        return;
    databaseChanging();
    database_ = database;
}

Transaction* SqlDataSet::transaction() const
{
    // Without a transaction of its own, the default is looked up on every call, so a later change
    // of the database's default is followed.
    if (transaction_)
        return transaction_;
    return database_ ? database_->defaultTransaction() : nullptr;
}

void SqlDataSet::setTransaction(Transaction* transaction)
{
    if (transaction == transaction_)
        return;
    transactionChanging();
    transaction_ = transaction;
}

Database& SqlDataSet::connectedDatabase() const
{
    if (!database_)
        throw Error(QStringLiteral("%1 non ha un database").arg(messageSubject()));
    if (!database_->connected())
        throw Error(QStringLiteral("Il database %1 non è connesso").arg(database_->databaseName()));
    return *database_;
}

Transaction& SqlDataSet::usedTransaction() const
{
    Transaction* used = transaction();
    if (!used)
        throw Error(QStringLiteral("%1 non ha una transazione").arg(messageSubject()));
    return *used;
}

void SqlDataSet::setFieldsFrom(const Statement& statement)
{
    setFields(statement.columns());
    for (size_t i = 0; i < ownedFields().size(); ++i)
        ownedFields()[i]->setOrigin(statement.origins().value(static_cast<int>(i)));
}

bool SqlDataSet::fetchFromCursor(Statement* cursor, int count)
{
    // A null or closed cursor counts as exhausted. A count of 0 or less appends nothing and
    // answers true.
    if (!cursor || !cursor->isOpen())
        return false;
    // Rows go from the engine's message straight into the store's encoding.
    std::vector<char> row;
    for (int i = 0; i < count; ++i) {
        if (!cursor->fetchEncoded(row)) {
            cursor->close();
            return false;
        }
        records_.pushEncoded(row);
    }
    return true;
}

void SqlDataSet::registerWith(Transaction& transaction)
{
    // Moving to another transaction leaves the old one first, so only one transaction holds the
    // set.
    if (registered_ && registered_ != &transaction)
        registered_->unregisterDataSet(this);
    transaction.registerDataSet(this);
    registered_ = &transaction;
}

void SqlDataSet::unregisterFromTransaction()
{
    // Cleared before unregistering, so a second call does nothing.
    if (Transaction* registered = std::exchange(registered_, nullptr))
        registered->unregisterDataSet(this);
}

} // namespace db
