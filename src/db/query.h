#pragma once
#include "db/dataset.h"

#include <QMap>
#include <QStringList>
#include <memory>

namespace db {

class Database;
class Transaction;
class UpdateSQL;
class Statement;

// An SQL statement on a database, in a transaction (the database's default
// one when none is set). The text is a list of lines joined with line feeds.
// A SELECT is opened with open() and fetched lazily; other statements run
// with execSQL(). ":Name" parameters in the text are bound through the API
// from params(). With an update object, posted and deleted records are
// written with its statements.
class Query : public DataSet {
    Q_OBJECT
public:
    explicit Query(QObject* parent = nullptr);
    ~Query() override;

    Database* database() const { return database_; }
    void setDatabase(Database* database) { database_ = database; }
    Transaction* transaction() const;
    void setTransaction(Transaction* transaction);

    QStringList& sql() { return sql_; }
    const QStringList& sql() const { return sql_; }
    void setSql(const QStringList& lines) { close(); unprepare(); sql_ = lines; }
    QString sqlText() const { return sql_.join(QLatin1Char('\n')); }

    // Parameter values by name (case-insensitive); null by default.
    QVariant& paramByName(const QString& name);
    QStringList paramNames() const;

    // Prepares the statement once; open() and execSQL() reuse it while the
    // text, database and transaction are unchanged.
    void prepare();
    void unprepare();
    bool prepared() const;

    void execSQL();            // throws Error
    int rowsAffected() const { return rowsAffected_; }

    UpdateSQL* updateObject() const { return updateObject_; }
    void setUpdateObject(UpdateSQL* updateObject) { updateObject_ = updateObject; }
    bool canModify() const override;

protected:
    void doOpen() override;
    bool doFetch(int count) override;
    void doClose() override;
    void doPost(Record& record, const Record* oldRecord) override;
    void doDelete(const Record& record) override;

private:
    Database* database_ = nullptr;
    Transaction* transaction_ = nullptr;
    QStringList sql_;
    QMap<QString, QVariant> params_; // keys upper-cased
    std::unique_ptr<Statement> statement_;
    QString preparedText_;
    UpdateSQL* updateObject_ = nullptr;
    int rowsAffected_ = 0;
};

} // namespace db
