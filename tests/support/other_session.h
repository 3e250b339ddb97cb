#pragma once
#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"

#include <QString>

namespace test_support {

// Someone else working on the same database: a connection of its own with
// a concurrency, no-wait transaction that stays open, so every row it writes
// stays locked until rollback() or the end of the object. Being no-wait, a
// write it makes on a row locked by the code under test fails at once with
// db::Error. Throws db::Error.
class OtherSession {
public:
    explicit OtherSession(const QString& databaseName);
    ~OtherSession();
    OtherSession(const OtherSession&) = delete;
    OtherSession& operator=(const OtherSession&) = delete;

    // Runs a statement that returns no rows, uncommitted.
    void execute(const QString& sql);
    // Lets go of everything written so far.
    void rollback();

private:
    db::Database database_;
    db::Transaction transaction_;
    db::Query query_;
};

} // namespace test_support
