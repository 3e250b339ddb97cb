// Generators of the archive.
#include "environment/tabx_form.h"

#include "db/sql_text.h"

namespace environment {

namespace {

// The query a data set reads through, when it is one.
db::Query* comeQuery(db::DataSet* dataSet)
{
    // Null when the data set is not a db::Query. The callers then fall back to the first archive
    // database and its transaction.
    return qobject_cast<db::Query*>(dataSet);
}

} // namespace

QString TTabXForm::ValoreGeneratore(const QString& nome)
{
    db::Query query;
    prepareArchiveQuery(query);
    // GEN_ID with step 1 advances the generator and returns the new value, e.g. 42 after 41.
    // Generator increments are not undone by a rollback, so every call uses up a value.
    query.sql() = {QStringLiteral("SELECT GEN_ID(") + nome + QStringLiteral(",1) FROM RDB$DATABASE;")};
    query.open();
    query.first();
    return query.field(0)->asString();
}

bool TTabXForm::CheckGeneratore(db::DataSet* dataSet, const QString& nome)
{
    db::Query query;
    db::Query* source = comeQuery(dataSet);
    query.setDatabase(source ? source->database() : &IBDatabase1);
    query.setTransaction(source ? source->transaction() : &IBTransaction1);
    // True only when a generator is stored under exactly this text. The comparison is on the
    // stored name, so the caller must pass it as stored.
    query.sql() = {QStringLiteral("SELECT RDB$GENERATOR_NAME"), QStringLiteral("FROM RDB$GENERATORS"),
                   QStringLiteral("WHERE RDB$GENERATOR_NAME='") + db::sqlEscape(nome) + QStringLiteral("';")};
    query.open();
    return !query.isEmpty();
}

bool TTabXForm::CreaGeneratore(db::DataSet* dataSet, db::Bookmark& bookmark, const QString& nome,
                               QAbstractButton* salva, bool& bookmarkValido)
{
    try {
        db::Query query;
        db::Query* source = comeQuery(dataSet);
        query.setDatabase(source ? source->database() : &IBDatabase1);
        query.setTransaction(source ? source->transaction() : &IBTransaction1);
        query.sql() = {QStringLiteral("CREATE GENERATOR ") + nome};
        query.execSQL();
        // The DDL is committed, and the data set is read again through ChiudiTransEAggiorna. An
        // exception from that step also makes the result false.
        ChiudiTransEAggiorna(dataSet, bookmark, salva, bookmarkValido);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TTabXForm::SetGeneratore(db::DataSet* dataSet, db::Bookmark& bookmark, const QString& valore,
                              const QString& nome, QAbstractButton* salva, bool& bookmarkValido)
{
    bool result = false;
    try {
        db::Query query;
        db::Query* source = comeQuery(dataSet);
        query.setDatabase(source ? source->database() : &IBDatabase1);
        query.setTransaction(source ? source->transaction() : &IBTransaction1);
        query.sql() = {QStringLiteral("SET GENERATOR ") + nome + QStringLiteral(" TO ") + valore + QStringLiteral(";")};
        query.execSQL();
        result = true;
    } catch (const std::exception&) {
        result = false;
    }
    // The commit and reread run even when SET GENERATOR failed, so the form is refreshed either
    // way. A failure of this step alone also returns false.
    try {
        ChiudiTransEAggiorna(dataSet, bookmark, salva, bookmarkValido);
    } catch (const std::exception&) {
        return false;
    }
    return result;
}

} // namespace environment
