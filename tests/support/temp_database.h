#pragma once
#include "db/database.h"
#include "db/transaction.h"
#include "support/test_database.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>

namespace test_support {

// A fresh, empty embedded database in a folder of its own, created with the
// test account and left connected through the creating connection (its
// creation lines stay in database.params()), with `transaction` as the
// default transaction. Removed with the folder. Throws db::Error.
class TempDatabase {
public:
    TempDatabase();

    // Runs one statement in a transaction of its own and commits it.
    void exec(const QString& sql) { execute(database, sql); }
    // The first column of the first row of a select, in its own transaction.
    QVariant scalar(const QString& sql) { return value(database, sql); }
    // What another transaction reads once the work of the default
    // transaction is committed; the default transaction stays open.
    QVariant stored(const QString& sql)
    {
        transaction->commitRetaining();
        return scalar(sql);
    }

    QTemporaryDir dir;
    QString path;
    db::Database database;
    std::unique_ptr<db::Transaction> transaction;
};

} // namespace test_support
