#include "db/query.h"

#include "db/database.h"
#include "db/error.h"
#include "db/sql_params.h"
#include "db/sql_text.h"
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
    endPositional();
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
    statement_->execute(handle, valuesFor(*statement_));
}

int Query::rowsAffected() const
{
    return statement_ ? static_cast<int>(statement_->affectedRecords()) : 0;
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
    const QVariantList values = valuesFor(*statement_);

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
    endPositional();
    if (statement_)
        statement_->close();
    unregisterFromTransaction();
}

namespace {

// A name no statement of the module uses, for the key the position wrapper
// adds.
const QString kKeyParam = QStringLiteral("VRUNDA_POSIZIONE_CHIAVE");

} // namespace

QVariantList Query::valuesFor(const Statement& statement, const QVariant& key) const
{
    QVariantList values;
    for (const QString& name : statement.paramNames())
        values << (name.compare(kKeyParam, Qt::CaseInsensitive) == 0 ? key : params_.value(name.toUpper()));
    return values;
}

Firebird::ITransaction* Query::positionalTransaction()
{
    if (!active())
        return usedTransaction().ensureStarted();
    if (!snapshot_) {
        auto snapshot = std::make_unique<Transaction>(&connectedDatabase());
        snapshot->params() = {QStringLiteral("concurrency"), QStringLiteral("read"), QStringLiteral("nowait")};
        snapshot->startTransaction();
        snapshot_ = std::move(snapshot);
    }
    return snapshot_->ensureStarted();
}

void Query::endPositional()
{
    // The cursor first: it lives in the snapshot.
    positional_.reset();
    snapshot_.reset();
}

std::unique_ptr<Statement> Query::openOwn(const QString& text, const QVariant& key)
{
    Firebird::ITransaction* handle = positionalTransaction();
    auto statement = std::make_unique<Statement>(connectedDatabase(), handle, text);
    statement->open(handle, valuesFor(*statement, key));
    return statement;
}

qint64 Query::countSourceRows()
{
    auto statement = openOwn(QStringLiteral("SELECT COUNT(*) FROM (\n") + withoutFinalOrderBy(sqlText()) + QStringLiteral("\n)"));
    Record row;
    return statement->fetch(row) && !row.empty() ? row[0].toLongLong() : 0;
}

Query::Position Query::positionOf(const QString& keyField, const QVariant& value)
{
    // ROW_NUMBER() over the derived table numbers its rows in the order its
    // ORDER BY gives them; the same statement counts them all.
    QString key = keyField;
    key.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    const QString text = QStringLiteral("SELECT RIGA, RIGHE FROM (SELECT \"") + key
                         + QStringLiteral("\" AS VRUNDA_CHIAVE, ROW_NUMBER() OVER () AS RIGA, COUNT(*) OVER () AS RIGHE FROM (\n")
                         + sqlText() + QStringLiteral("\n)) WHERE VRUNDA_CHIAVE = :") + kKeyParam;
    auto statement = openOwn(text, value);
    Position position;
    Record row;
    if (statement->fetch(row) && row.size() == 2) {
        position.row = row[0].toLongLong() - 1;
        position.rowCount = row[1].toLongLong();
    }
    return position;
}

bool Query::doStartPositional()
{
    if (!statement_ || !statement_->returnsCursor())
        return false;
    // A text that cannot take ROWS (one that already limits its rows, or
    // locks them) is read forward as before. The probe is prepared only:
    // opening it would sort the rows for nothing.
    try {
        Statement probe(connectedDatabase(), positionalTransaction(), sqlText() + QStringLiteral("\nROWS 1 TO 1"));
    } catch (const Error&) {
        return false;
    }
    statement_->close();
    return true;
}

size_t Query::doReadAt(size_t first, size_t end, size_t count)
{
    // Rows are never added or taken away while some are unread (the data
    // set reads them all first), so a position stays a position: the open
    // cursor serves whoever asks for the row it has got to.
    if (!positional_ || !positional_->isOpen() || positionalNext_ != first) {
        positional_.reset();
        positional_ = openOwn(sqlText() + QStringLiteral("\nROWS %1 TO %2").arg(first + 1).arg(end));
        positionalNext_ = first;
    }
    size_t got = 0;
    std::vector<char> row;
    while (got < count && positionalNext_ < end) {
        if (!positional_->fetchEncoded(row)) {
            positional_.reset();
            break;
        }
        records_.fillEncoded(positionalNext_++, row);
        ++got;
    }
    return got;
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
