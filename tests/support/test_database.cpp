#include "support/test_database.h"

#include "db/database.h"
#include "db/error.h"
#include "db/query.h"
#include "db/sql_script.h"
#include "db/transaction.h"

#include <QFile>
#include <stdexcept>

namespace test_support {

QString schemaScript(const QString& name)
{
    const QString path = QStringLiteral(VRUNDA_SOURCE_DIR "/host/schema/%1.sql").arg(name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("cannot read %1").arg(path).toStdString());
    return QString::fromUtf8(file.readAll());
}

void createDatabase(const QString& name, const QString& script,
                    const QString& user, const QString& password)
{
    db::Database database;
    database.setDatabaseName(name);
    database.params() = {
        QStringLiteral("USER \"%1\"").arg(user),
        QStringLiteral("PASSWORD \"%1\"").arg(password),
        QStringLiteral("PAGE_SIZE 4096"),
        QStringLiteral("DEFAULT CHARACTER SET UTF8"),
    };
    database.createDatabase();
    db::executeScript(database, script);
}

TestConnection::TestConnection(const QString& name, const QString& user, const QString& password)
    : database_(std::make_unique<db::Database>())
{
    database_->setDatabaseName(name);
    database_->params() = {
        QStringLiteral("user_name=%1").arg(user),
        QStringLiteral("password=%1").arg(password),
    };
    database_->open();
}

TestConnection::~TestConnection() = default;
TestConnection::TestConnection(TestConnection&&) noexcept = default;
TestConnection& TestConnection::operator=(TestConnection&&) noexcept = default;

void TestConnection::execute(const QString& sql)
{
    db::Transaction transaction(database_.get());
    db::Query query;
    query.setDatabase(database_.get());
    query.setTransaction(&transaction);
    query.setSql({sql});
    query.execSQL();
    transaction.commit();
}

QList<QVariantList> TestConnection::rows(const QString& sql)
{
    db::Transaction transaction(database_.get());
    QList<QVariantList> result;
    {
        db::Query query;
        query.setDatabase(database_.get());
        query.setTransaction(&transaction);
        query.setSql({sql});
        query.open();
        for (query.first(); !query.eof(); query.next()) {
            QVariantList row;
            for (int i = 0; i < query.fieldCount(); ++i)
                row << query.field(i)->value();
            result << row;
        }
    }
    transaction.commit();
    return result;
}

QVariant TestConnection::value(const QString& sql)
{
    const QList<QVariantList> all = rows(sql);
    if (all.isEmpty() || all.first().isEmpty())
        return {};
    return all.first().first();
}

} // namespace test_support
