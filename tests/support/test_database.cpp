/*
 * Helpers the tests share to create, open and query Firebird databases through the db layer.
 * prepareCreation sets the name and creation lines, createDatabase then creates the database and
 * runs a schema script on it, and opening uses loginParams. execute and rows each make their own
 * transaction and run their work through db::commitOrRollBack. value and TestConnection build on
 * those two functions.
 */
#include "support/test_database.h"

#include "db/database.h"
#include "db/error.h"
#include "db/own_transaction.h"
#include "db/query.h"
#include "db/sql_script.h"
#include "db/transaction.h"

#include <QFile>
#include <stdexcept>

namespace test_support {

QString schemaScript(const QString& name)
{
    // VRUNDA_SOURCE_DIR is joined to the literal at compile time, so schemas come from the source
    // tree: "user" gives .../host/schema/user.sql.
    const QString path = QStringLiteral(VRUNDA_SOURCE_DIR "/host/schema/%1.sql").arg(name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("cannot read %1").arg(path).toStdString());
    return QString::fromUtf8(file.readAll());
}

void prepareCreation(db::Database& database, const QString& name, const QString& user, const QString& password)
{
    database.setDatabaseName(name);
    // Replaces any lines already set; the user and password are double-quoted as the creation
    // syntax shows.
    database.params() = {
        QStringLiteral("USER \"%1\"").arg(user),
        QStringLiteral("PASSWORD \"%1\"").arg(password),
        QStringLiteral("PAGE_SIZE 4096"),
        QStringLiteral("DEFAULT CHARACTER SET UTF8"),
    };
}

void createDatabase(const QString& name, const QString& script,
                    const QString& user, const QString& password)
{
    db::Database database;
    prepareCreation(database, name, user, password);
    database.createDatabase();
    db::executeScript(database, script);
}

QStringList loginParams(const QString& user, const QString& password)
{
    return {QStringLiteral("user_name=%1").arg(user), QStringLiteral("password=%1").arg(password)};
}

void openDatabase(db::Database& database, const QString& name)
{
    database.setDatabaseName(name);
    // Assigning replaces creation lines with login lines, so a Database object used for creation
    // can also be opened.
    database.params() = loginParams();
    database.open();
}

void openWithSnapshotTransaction(db::Database& database, db::Transaction& transaction, const QString& name)
{
    openDatabase(database, name);
    transaction.setDatabase(&database);
    // Concurrency gives a stable snapshot, and nowait makes a lock conflict an error at once
    // instead of a wait.
    transaction.params() = {QStringLiteral("isc_tpb_concurrency"), QStringLiteral("isc_tpb_nowait")};
    database.setDefaultTransaction(&transaction);
}

void execute(db::Database& database, const QString& sql)
{
    db::Transaction transaction(&database);
    db::commitOrRollBack(transaction, [&](db::Transaction& t) {
        db::Query query;
        query.setDatabase(&database);
        query.setTransaction(&t);
        query.setSql({sql});
        query.execSQL();
    });
}

QList<QVariantList> rows(db::Database& database, const QString& sql)
{
    db::Transaction transaction(&database);
    return db::commitOrRollBack(transaction, [&](db::Transaction& t) {
        QList<QVariantList> result;
        db::Query query;
        query.setDatabase(&database);
        query.setTransaction(&t);
        query.setSql({sql});
        query.open();
        // Every row is copied into memory inside the transaction, so the values remain usable
        // after it ends.
        for (query.first(); !query.eof(); query.next()) {
            QVariantList row;
            for (int i = 0; i < query.fieldCount(); ++i)
                row << query.field(i)->value();
            result << row;
        }
        return result;
    });
}

QVariant value(db::Database& database, const QString& sql)
{
    const QList<QVariantList> all = rows(database, sql);
    // No row and no column both give an invalid QVariant, the same as a NULL first cell.
    if (all.isEmpty() || all.first().isEmpty())
        return {};
    return all.first().first();
}

// Recursion is limited to 1024 levels, so thousands are crossed with units.
QStringList numbersSql(int count, bool sorted)
{
    // R holds 0..999, and crossing two copies gives A.N*1000 + B.N. With count 3000 the filter A.N
    // < 3 keeps 0..2999. Integer division means 2500 gives only 0..1999.
    QStringList sql = {QStringLiteral("WITH RECURSIVE R(N) AS (SELECT 0 FROM RDB$DATABASE UNION ALL"),
                       QStringLiteral("  SELECT N + 1 FROM R WHERE N < 999)"),
                       QStringLiteral("SELECT A.N * 1000 + B.N AS N FROM R A CROSS JOIN R B"),
                       QStringLiteral("WHERE A.N < %1").arg(count / 1000)};
    // Without ORDER BY the server can hand rows out as it produces them.
    if (sorted)
        sql << QStringLiteral("ORDER BY 1");
    return sql;
}

TestConnection::TestConnection(const QString& name, const QString& user, const QString& password)
    : database_(std::make_unique<db::Database>())
{
    database_->setDatabaseName(name);
    database_->params() = loginParams(user, password);
    database_->open();
}

// Defined here, where db::Database is complete, because the header only forward-declares it and
// unique_ptr needs the full type to delete it.
TestConnection::~TestConnection() = default;
TestConnection::TestConnection(TestConnection&&) noexcept = default;
TestConnection& TestConnection::operator=(TestConnection&&) noexcept = default;

} // namespace test_support
