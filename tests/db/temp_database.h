#pragma once
// A fresh embedded Firebird database in a temporary folder, connected, with a
// default transaction; removed with the folder at the end of the test.
#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"

#include <QTemporaryDir>
#include <memory>

namespace dbtest {

class TempDatabase {
public:
    TempDatabase()
    {
        path = dir.filePath(QStringLiteral("test.fdb"));
        database.setDatabaseName(path);
        database.params() = {QStringLiteral("USER \"SYSDBA\""), QStringLiteral("PASSWORD \"masterkey\""),
                             QStringLiteral("PAGE_SIZE 4096"), QStringLiteral("DEFAULT CHARACTER SET UTF8")};
        database.createDatabase();
        transaction = std::make_unique<db::Transaction>(&database);
        database.setDefaultTransaction(transaction.get());
    }

    // Runs one statement in a transaction of its own and commits it.
    void exec(const QString& sql)
    {
        db::Transaction t(&database);
        db::Query q;
        q.setDatabase(&database);
        q.setTransaction(&t);
        q.sql() << sql;
        q.execSQL();
        t.commit();
    }

    // The first column of the first row of a select, in its own transaction.
    QVariant scalar(const QString& sql)
    {
        db::Transaction t(&database);
        db::Query q;
        q.setDatabase(&database);
        q.setTransaction(&t);
        q.sql() << sql;
        q.open();
        const QVariant value = q.isEmpty() ? QVariant() : q.field(0)->value();
        t.commit();
        return value;
    }

    QTemporaryDir dir;
    QString path;
    db::Database database;
    std::unique_ptr<db::Transaction> transaction;
};

} // namespace dbtest
