#pragma once
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

namespace db { class Database; }

namespace test_support {

// The account every test database is created and opened with.
inline constexpr const char* kUser = "SYSDBA";
inline constexpr const char* kPassword = "kelpbrine";

// Text of a schema file of host/schema ("user" or "archive"); throws
// std::runtime_error when it cannot be read.
QString schemaScript(const QString& name);

// Creates the database `name` (a local path for the embedded engine, or
// "host/port:path" for a server) in UTF8 with 4 KiB pages, then runs the
// script on it. Throws db::Error.
void createDatabase(const QString& name, const QString& script,
                    const QString& user = kUser, const QString& password = kPassword);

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

    // Runs one statement that returns no rows.
    void execute(const QString& sql);
    // Every row of a SELECT, each as its column values (null: invalid QVariant).
    QList<QVariantList> rows(const QString& sql);
    // The first column of the first row; an invalid QVariant when no row.
    QVariant value(const QString& sql);

    db::Database& database() { return *database_; }

private:
    std::unique_ptr<db::Database> database_;
};

} // namespace test_support
