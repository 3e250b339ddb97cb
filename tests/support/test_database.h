#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>

namespace db {
class Database;
class Transaction;
} // namespace db

namespace test_support {

// The account every test database is created and opened with.
inline constexpr const char* kUser = "SYSDBA";
inline constexpr const char* kPassword = "kelpbrine";

// Text of a schema file of host/schema ("user" or "archive"); throws
// std::runtime_error when it cannot be read.
QString schemaScript(const QString& name);

// Names `database` and gives it the creation lines of a test database: the
// test account, UTF8, 4 KiB pages. Call createDatabase() on it next.
void prepareCreation(db::Database& database, const QString& name, const QString& user = kUser,
                     const QString& password = kPassword);

// Creates the database `name` (a local path for the embedded engine, or
// "host/port:path" for a server) as prepareCreation() describes, then runs
// the script on it. Throws db::Error.
void createDatabase(const QString& name, const QString& script,
                    const QString& user = kUser, const QString& password = kPassword);

// The connection lines of an account, as db::Database takes them.
QStringList loginParams(const QString& user = kUser, const QString& password = kPassword);

// Names `database` and opens it with the test account. Throws db::Error.
void openDatabase(db::Database& database, const QString& name);

// Opens `database` as the module's forms hold an archive: `transaction`
// (concurrency, no wait) becomes its default transaction, so a lock held
// elsewhere is an error at once instead of a wait. Throws db::Error.
void openWithSnapshotTransaction(db::Database& database, db::Transaction& transaction, const QString& name);

// One statement that returns no rows, in a transaction of its own that is
// committed before the call returns. Throws db::Error.
void execute(db::Database& database, const QString& sql);
// Every row of a SELECT, each as its column values (null: invalid QVariant),
// read in a transaction of its own. Throws db::Error.
QList<QVariantList> rows(db::Database& database, const QString& sql);
// The first column of the first row; an invalid QVariant when no row.
QVariant value(db::Database& database, const QString& sql);

// A SELECT that the server answers row by row with the numbers 0 .. count - 1
// as column N (count a multiple of 1000, at most a million), stored nowhere.
// In order of N unless sorted is false; then the rows come as the server
// makes them, so the first ones arrive before the rest is made.
QStringList numbersSql(int count, bool sorted = true);

// A connection for arranging test data and checking what the code under test
// wrote. Every call runs in a transaction of its own that is committed before
// the call returns, so each read sees everything committed before it.
// Throws db::Error.
class TestConnection {
public:
    explicit TestConnection(const QString& name, const QString& user = kUser,
                            const QString& password = kPassword);
    ~TestConnection();
    TestConnection(TestConnection&&) noexcept;
    TestConnection& operator=(TestConnection&&) noexcept;

    void execute(const QString& sql) { test_support::execute(*database_, sql); }
    QList<QVariantList> rows(const QString& sql) { return test_support::rows(*database_, sql); }
    QVariant value(const QString& sql) { return test_support::value(*database_, sql); }

    db::Database& database() { return *database_; }

private:
    std::unique_ptr<db::Database> database_;
};

} // namespace test_support
