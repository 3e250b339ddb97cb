#pragma once
#include "db/fb_ref.h"

#include <QStringList>
#include <vector>

namespace Firebird { class ITransaction; }

namespace db {

class Database;
class DataSet;

// A transaction on one database. Parameter lines use the isc_tpb names
// ("isc_tpb_concurrency", "isc_tpb_nowait", "read_committed", "rec_version",
// "nowait", "read", "write", ... with or without the "isc_tpb_" prefix);
// with no lines it is a concurrency, wait, write transaction.
// A hard commit or rollback closes the data sets that use the transaction;
// the retaining forms keep them open. Data sets start it when they need it.
class Transaction {
public:
    explicit Transaction(Database* database = nullptr);
    ~Transaction(); // rolls back when active
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    Database* database() const { return database_; }
    void setDatabase(Database* database);
    QStringList& params() { return params_; }

    bool inTransaction() const { return static_cast<bool>(handle_); }
    void startTransaction();  // throws Error when already active or not connected
    void commit();
    void commitRetaining();
    void rollback();
    void rollbackRetaining();

    // Owned by the transaction: valid while inTransaction().
    Firebird::ITransaction* handle() const { return handle_.get(); }
    // Starts the transaction when it is not active; returns the handle.
    Firebird::ITransaction* ensureStarted();

    // Data sets reading through this transaction, closed by a hard end.
    void registerDataSet(DataSet* dataSet);
    void unregisterDataSet(DataSet* dataSet);

private:
    friend class Database;
    void closeDataSets();
    void dropHandle(); // the database went away

    Database* database_ = nullptr;
    QStringList params_;
    FbRef<Firebird::ITransaction> handle_;
    std::vector<DataSet*> dataSets_; // not owned: they unregister when they close
};

} // namespace db
