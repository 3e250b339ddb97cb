/*
 * Creates test.fdb inside dir, which works because dir is declared before path. A new transaction
 * then becomes the connection's default.
 */
#include "support/temp_database.h"

namespace test_support {

TempDatabase::TempDatabase()
    : path(dir.filePath(QStringLiteral("test.fdb")))
{
    prepareCreation(database, path);
    database.createDatabase();
    transaction = std::make_unique<db::Transaction>(&database);
    database.setDefaultTransaction(transaction.get());
}

} // namespace test_support
