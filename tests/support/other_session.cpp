/*
 * Opens its own connection with a concurrency, no-wait default transaction and runs statements
 * through one query bound to it. Whatever is still uncommitted is rolled back on destruction.
 */
#include "support/other_session.h"

#include "support/test_database.h"

namespace test_support {

OtherSession::OtherSession(const QString& databaseName)
{
    openWithSnapshotTransaction(database_, transaction_, databaseName);
    query_.setDatabase(&database_);
    query_.setTransaction(&transaction_);
}

OtherSession::~OtherSession()
{
    rollback();
}

void OtherSession::execute(const QString& sql)
{
    query_.setSql({sql});
    query_.execSQL();
}

void OtherSession::rollback()
{
    if (transaction_.inTransaction())
        transaction_.rollback();
}

} // namespace test_support
