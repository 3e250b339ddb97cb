#include "db/query.h"

#include "db/database.h"
#include "db/error.h"
#include "db/sql_params.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "db/update_sql.h"

namespace db {

namespace {

// Runs one statement of the update object. ":Name" takes the field's value in
// the record being written, ":OLD_Name" the value it had before the edit.
void runUpdate(Query& query, const QStringList& lines, const Record& record, const Record* oldRecord)
{
    if (lines.join(QString()).trimmed().isEmpty())
        throw Error(QStringLiteral("L'oggetto di aggiornamento non ha l'istruzione per questa operazione"));
    Database& database = query.connectedDatabase();
    Firebird::ITransaction* handle = query.usedTransaction().ensureStarted();
    Statement statement(database, handle, lines.join(QLatin1Char('\n')));
    QVariantList values;
    for (const QString& name : statement.paramNames()) {
        if (const Field* f = query.findField(name)) {
            values << record[static_cast<size_t>(f->fieldNo())];
            continue;
        }
        const Field* old = name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive) ? query.findField(name.mid(4))
                                                                                        : nullptr;
        if (!old)
            throw Error(QStringLiteral("Il parametro '%1' non corrisponde a nessun campo").arg(name));
        values << (oldRecord ? (*oldRecord)[static_cast<size_t>(old->fieldNo())] : QVariant());
    }
    statement.execute(handle, values);
}

} // namespace

Query::Query(QObject* parent)
    : SqlDataSet(parent)
{
}

Query::~Query()
{
    // Like any component being destroyed: no close events any more.
    beforeClose = nullptr;
    afterClose = nullptr;
    close();
    unprepare();
}

QString Query::messageSubject() const
{
    return QStringLiteral("La query");
}

void Query::transactionChanging()
{
    close();
    unprepare();
}

QVariant& Query::paramByName(const QString& name)
{
    return params_[name.toUpper()];
}

QStringList Query::paramNames() const
{
    QStringList names;
    for (const QString& name : parameterizeSql(sqlText()).names) {
        if (!names.contains(name, Qt::CaseInsensitive))
            names << name;
    }
    return names;
}

void Query::prepare()
{
    if (prepared())
        return;
    unprepare();
    Database& database = connectedDatabase();
    Firebird::ITransaction* handle = usedTransaction().ensureStarted();
    const QString text = sqlText();
    statement_ = std::make_unique<Statement>(database, handle, text);
    preparedText_ = text;
}

void Query::unprepare()
{
    if (active())
        close();
    statement_.reset();
    preparedText_.clear();
}

bool Query::prepared() const
{
    return statement_ && preparedText_ == sqlText() && database()
        && database()->attachment() == statement_->attachment();
}

void Query::execSQL()
{
    prepare();
    Firebird::ITransaction* handle = usedTransaction().ensureStarted();
    QVariantList values;
    for (const QString& name : statement_->paramNames())
        values << params_.value(name.toUpper());
    rowsAffected_ = static_cast<int>(statement_->execute(handle, values));
}

bool Query::canModify() const
{
    return updateObject_ != nullptr;
}

void Query::doOpen()
{
    prepare();
    Transaction& transaction = usedTransaction();
    Firebird::ITransaction* handle = transaction.ensureStarted();
    QVariantList values;
    for (const QString& name : statement_->paramNames())
        values << params_.value(name.toUpper());

    if (statement_->returnsCursor()) {
        statement_->open(handle, values);
    } else if (statement_->isProcedureCall()) {
        Record row;
        statement_->execute(handle, values, &row);
        records_.push_back(std::move(row));
    } else {
        throw Error(QStringLiteral("L'istruzione non restituisce righe: va eseguita, non aperta"));
    }
    setFieldsFrom(*statement_);
    registerWith(transaction);
}

bool Query::doFetch(int count)
{
    return fetchFromCursor(statement_.get(), count);
}

void Query::doClose()
{
    if (statement_)
        statement_->close();
    unregisterFromTransaction();
}

void Query::doPost(Record& record, const Record* oldRecord)
{
    if (!updateObject_)
        throw Error(QStringLiteral("Il data set è in sola lettura"));
    runUpdate(*this, oldRecord ? updateObject_->modifySQL() : updateObject_->insertSQL(), record, oldRecord);
}

void Query::doDelete(const Record& record)
{
    if (!updateObject_)
        throw Error(QStringLiteral("Il data set è in sola lettura"));
    runUpdate(*this, updateObject_->deleteSQL(), record, &record);
}

} // namespace db
