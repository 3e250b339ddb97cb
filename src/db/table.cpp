/*
 * Presents one database table as a dataset. Opening reads the table's schema and runs SELECT *
 * with an ORDER BY taken from the index field list, a named index or the primary key, in that
 * order of preference. Inserts, updates and deletes are built as SQL with :Pn markers. The target
 * row is found through the primary key columns in keyFields_, or when there is none, through all
 * comparable values. Posts end with RETURNING every column, so the record takes the values the
 * server stored. A post or delete that touches no row throws, as a sign that another user changed
 * or removed it.
 */
#include "db/table.h"

#include "db/database.h"
#include "db/error.h"
#include "db/sql_text.h"
#include "db/statement.h"
#include "db/transaction.h"

namespace db {

namespace {

bool isNullValue(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// Two NULL or invalid values count as equal, and a NULL never equals a value; other values are
// compared with QVariant equality.
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (isNullValue(a) || isNullValue(b))
        return isNullValue(a) == isNullValue(b);
    return a == b;
}

// The next ":Pn" marker, its value appended to values.
QString bind(QVariantList& values, const QVariant& value)
{
    // Markers are numbered from the list size after the append, so the first value becomes :P1,
    // the second :P2, and so on.
    values << value;
    return QStringLiteral(":P%1").arg(values.size());
}

} // namespace

Table::Table(QObject* parent)
    : SqlDataSet(parent)
{
}

// Close callbacks are cleared before closing, so no handler runs while the object is being
// destroyed.
Table::~Table()
{
    // Like any component being destroyed: no close events any more.
    beforeClose = nullptr;
    afterClose = nullptr;
    close();
}

QString Table::messageSubject() const
{
    return QStringLiteral("La tabella %1").arg(tableName_);
}

void Table::databaseChanging()
{
    close();
    // The cached schema belongs to the old database, so it is dropped and read again on the next
    // open.
    schema_ = TableSchema();
}

void Table::setTableName(const QString& name)
{
    if (name == tableName_)
        return;
    close();
    tableName_ = name;
    schema_ = TableSchema();
}

void Table::setIndexFieldNames(const QString& names)
{
    // Index field names and index name exclude each other: setting either one clears the other,
    // even when the value itself is unchanged.
    if (names != indexFieldNames_ || !indexName_.isEmpty())
        changeOrder(names, QString());
}

void Table::setIndexName(const QString& name)
{
    if (name != indexName_ || !indexFieldNames_.isEmpty())
        changeOrder(QString(), name);
}

// The new order is stored first, then validated by building the ORDER BY clause. If that throws,
// for example on an unknown index name, both old values are restored before the exception
// continues. A closed table stores the order without checking it.
void Table::changeOrder(const QString& fields, const QString& index)
{
    const QString oldFields = std::exchange(indexFieldNames_, fields);
    const QString oldIndex = std::exchange(indexName_, index);
    if (!active())
        return;
    try {
        orderByClause();
    } catch (...) {
        indexFieldNames_ = oldFields;
        indexName_ = oldIndex;
        throw;
    }
    reread();
}

void Table::updateIndexDefs()
{
    // Reads the schema into a local first, so a missing table throws without replacing the cached
    // schema.
    TableSchema schema = readTableSchema(connectedDatabase(), tableName_);
    if (schema.name.isEmpty())
        throw Error(QStringLiteral("La tabella %1 non esiste").arg(tableName_));
    schema_ = std::move(schema);
}

bool Table::exists()
{
    return !findTable(connectedDatabase(), tableName_).isEmpty();
}

void Table::createTable(const std::vector<FieldDef>& fields, const std::vector<IndexDef>& indexes)
{
    if (active())
        throw Error(QStringLiteral("La tabella %1 è aperta").arg(tableName_));
    createTableSchema(connectedDatabase(), tableName_, fields, indexes);
}

void Table::emptyTable()
{
    Database& database = connectedDatabase();
    if (active())
        checkBrowseMode();
    // An open table uses the name from its schema; a closed one looks the table up, and throws
    // when it is not found. After deleting every row, an open table rereads so it shows the empty
    // result.
    const QString name = active() ? schema_.name : findTable(database, tableName_);
    if (name.isEmpty())
        throw Error(QStringLiteral("La tabella %1 non esiste").arg(tableName_));
    Firebird::ITransaction* handle = usedTransaction().ensureStarted();
    Statement statement(database, handle, QStringLiteral("DELETE FROM %1").arg(sqlIdentifier(name)));
    statement.execute(handle, {});
    if (active())
        reread();
}

QString Table::orderByClause() const
{
    QStringList fields;
    bool descending = false;
    // The key list uses ';' as separator. An index's descending flag applies to every key in it;
    // field names and the primary key are always ascending, and no source at all yields an empty
    // clause.
    if (!indexFieldNames_.trimmed().isEmpty()) {
        fields = indexFieldNames_.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    } else if (!indexName_.trimmed().isEmpty()) {
        const IndexDef* index = schema_.findIndex(indexName_);
        if (!index)
            throw Error(QStringLiteral("Indice '%1' non trovato nella tabella %2").arg(indexName_, schema_.name));
        fields = index->fields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        descending = index->descending;
    } else if (const IndexDef* primary = schema_.primaryIndex()) {
        fields = primary->fields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    QStringList keys;
    for (const QString& field : fields) {
        if (field.trimmed().isEmpty())
            continue;
        keys << sqlIdentifier(schema_.column(field)) + (descending ? QStringLiteral(" DESC") : QString());
    }
    return keys.isEmpty() ? QString() : QStringLiteral("\nORDER BY ") + keys.join(QStringLiteral(", "));
}

void Table::doOpen()
{
    Database& database = connectedDatabase();
    // The schema is read on every open, so a table changed since the last open is seen as it is
    // now.
    schema_ = readTableSchema(database, tableName_);
    if (schema_.name.isEmpty())
        throw Error(QStringLiteral("La tabella %1 non esiste").arg(tableName_));
    const QString sql = QStringLiteral("SELECT * FROM %1").arg(sqlIdentifier(schema_.name)) + orderByClause();
    Transaction& transaction = usedTransaction();
    Firebird::ITransaction* handle = transaction.ensureStarted();
    cursor_ = std::make_unique<Statement>(database, handle, sql);
    cursor_->open(handle, {});
    setFieldsFrom(*cursor_);
    keyFields_.clear();
    // Primary key columns are resolved to field numbers once per open, and whereClause and
    // sameRecord use them.
    if (const IndexDef* primary = schema_.primaryIndex()) {
        for (const QString& name : primary->fields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            keyFields_.push_back(fieldByName(name)->fieldNo());
    }
    registerWith(transaction);
}

bool Table::doFetch(int count)
{
    return fetchFromCursor(cursor_.get(), count);
}

void Table::doClose()
{
    cursor_.reset();
    unregisterFromTransaction();
}

bool Table::writable(const Field& field) const
{
    return !schema_.computed.contains(field.fieldName());
}

QString Table::whereClause(const Record& record, QVariantList& values) const
{
    // Without a primary key, the row is matched on every writable non-blob column. NULLs become IS
    // NULL, because = NULL never matches. ROWS 1 keeps duplicate rows from being changed or
    // deleted together.
    std::vector<int> keys = keyFields_;
    if (keys.empty()) {
        // Without a primary key the record is the row holding all its
        // values: blobs cannot be compared, computed values need not be.
        for (const auto& f : ownedFields()) {
            if (writable(*f) && f->dataType() != FieldType::Blob && f->dataType() != FieldType::Memo)
                keys.push_back(f->fieldNo());
        }
    }
    QStringList conditions;
    for (int fieldNo : keys) {
        const QVariant& value = record[static_cast<size_t>(fieldNo)];
        const QString column = sqlIdentifier(ownedFields()[static_cast<size_t>(fieldNo)]->fieldName());
        conditions << (isNullValue(value) ? column + QStringLiteral(" IS NULL")
                                          : column + QStringLiteral(" = ") + bind(values, value));
    }
    QString clause = conditions.isEmpty() ? QString() : QStringLiteral("\nWHERE ") + conditions.join(QStringLiteral(" AND "));
    if (keyFields_.empty())
        clause += QStringLiteral("\nROWS 1");
    return clause;
}

void Table::doPost(Record& record, const Record* oldRecord)
{
    Database& database = connectedDatabase();
    Firebird::ITransaction* handle = usedTransaction().ensureStarted();
    const QString table = sqlIdentifier(schema_.name);
    QStringList all;
    for (const auto& f : ownedFields())
        all << sqlIdentifier(f->fieldName());

    QString sql;
    QVariantList values;
    // An insert lists only non-null writable columns. With none at all, it becomes INSERT ...
    // DEFAULT VALUES.
    if (!oldRecord) {
        // Null values are left out so that column defaults and identity
        // columns fill them.
        QStringList columns;
        QStringList markers;
        for (const auto& f : ownedFields()) {
            const QVariant& value = record[static_cast<size_t>(f->fieldNo())];
            if (writable(*f) && !isNullValue(value)) {
                columns << sqlIdentifier(f->fieldName());
                markers << bind(values, value);
            }
        }
        sql = columns.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                : QStringLiteral("INSERT INTO %1 (%2)\nVALUES (%3)")
                                      .arg(table, columns.join(QStringLiteral(", ")), markers.join(QStringLiteral(", ")));
    } else {
        QStringList assignments;
        // An update sets only the writable columns whose value differs from oldRecord, comparing
        // NULLs with sameValue. With nothing changed, no SQL is sent.
        for (const auto& f : ownedFields()) {
            const auto at = static_cast<size_t>(f->fieldNo());
            if (writable(*f) && !sameValue(record[at], (*oldRecord)[at]))
                assignments << sqlIdentifier(f->fieldName()) + QStringLiteral(" = ") + bind(values, record[at]);
        }
        if (assignments.isEmpty())
            return;
        // The WHERE clause is built from oldRecord, so the row is found by the values it had
        // before editing.
        sql = QStringLiteral("UPDATE %1 SET %2").arg(table, assignments.join(QStringLiteral(", ")))
            + whereClause(*oldRecord, values);
    }
    sql += QStringLiteral("\nRETURNING ") + all.join(QStringLiteral(", "));

    Statement statement(database, handle, sql);
    Record stored;
    statement.execute(handle, values, &stored);
    // Zero affected rows means the key or the old values no longer match any row.
    if (statement.affectedRecords() == 0)
        throw Error(QStringLiteral("Il record non esiste più nella tabella %1: è stato modificato o cancellato "
                                   "da un altro utente").arg(schema_.name));
    // The RETURNING row holds the values the server stored, including defaults, identity values
    // and trigger changes. It replaces the record only when it has the same column count.
    if (stored.size() == record.size())
        record = std::move(stored);
}

void Table::doDelete(const Record& record)
{
    Database& database = connectedDatabase();
    Firebird::ITransaction* handle = usedTransaction().ensureStarted();
    QVariantList values;
    const QString sql = QStringLiteral("DELETE FROM %1").arg(sqlIdentifier(schema_.name)) + whereClause(record, values);
    Statement statement(database, handle, sql);
    statement.execute(handle, values);
    if (statement.affectedRecords() == 0)
        throw Error(QStringLiteral("Il record non esiste più nella tabella %1: è stato modificato o cancellato "
                                   "da un altro utente").arg(schema_.name));
}

bool Table::sameRecord(const Record& a, const Record& b) const
{
    // Without a primary key the base comparison is used; with one, records are the same when every
    // key column matches, NULL matching NULL.
    if (keyFields_.empty())
        return DataSet::sameRecord(a, b);
    for (int fieldNo : keyFields_) {
        const auto at = static_cast<size_t>(fieldNo);
        if (!sameValue(a[at], b[at]))
            return false;
    }
    return true;
}

} // namespace db
