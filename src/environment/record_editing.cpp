// The record-editing protocol around a data set bound to an editable grid,
// and the calls into libraries loaded by name.
#include "environment/tabx_form.h"

#include "db/edit_aborted.h"
#include "db/error.h"
#include "db/sql_data_set.h"
#include "db/table.h"
#include "os/library.h"
#include "ui/message_box.h"

#include <QAbstractButton>
#include <QIcon>
#include <cstdint>

namespace environment {

namespace {

// These are the texts of the confirmations and warnings below; each is passed whole to
// ui::messageBox.
const QString kAnnullare = QStringLiteral("Conferma l'annullamento delle modifiche apportate?");
const QString kTabellaVuota = QStringLiteral("La tabella è vuota");
const QString kCancellare = QStringLiteral("Conferma la cacellazione del record?");
const QString kCancellazioneImpossibile =
    QStringLiteral("Impossibile cancellare questo record, altri utenti stanno lavorando su questo record.");
const QString kGiaCancellato =
    QStringLiteral("Questo record è già stato cancellato da un altro utente in un'altra sessione di lavoro");
const QString kAzzerare = QStringLiteral("Confermare l'azzeramento della tabella?");
const QString kAzzeramentoImpossibile = QStringLiteral("Impossibile azzerare la tabella!");
const QString kSalvare = QStringLiteral("Salvare le modifiche apportate?");
const QString kSalvarePrimaDiAggiornare = QStringLiteral(
    "Attenzione: sono state fatte delle modifiche che non sono state ancora salvate. Prima di aggiornare "
    "la griglia si desidera salvare gli aggiornamenti?");
const QString kRecordBloccato = QStringLiteral(
    "Attenzione: altri utenti stanno lavorando su questo record. Provare ad aggiornare la griglia. Nel caso "
    "in cui questo messaggio riapparisse, provare ad editare il record in un secondo momento.");
const QString kErroreDovrel = QStringLiteral("Errore nell'accesso alla DLL Dovrel delle stampe");

// Only SQL-backed data sets have a database; any other kind gives null, and that null then reaches
// StatementOnDataSet and restartDefaultTransaction.
db::Database* databaseOf(const db::DataSet* dataSet)
{
    const auto* sql = qobject_cast<const db::SqlDataSet*>(dataSet);
    return sql ? sql->database() : nullptr;
}

db::Transaction* transactionOf(const db::DataSet* dataSet)
{
    const auto* sql = qobject_cast<const db::SqlDataSet*>(dataSet);
    return sql ? sql->transaction() : nullptr;
}

// The save button's "Tag" property is the unsaved-changes flag: 1 after SegnaModificato, 0 after
// SegnaSalvato. A missing button counts as 0, so no save or cancel question is asked.
int tagOf(const QAbstractButton* salva)
{
    return salva ? salva->property("Tag").toInt() : 0;
}

// Returns true only for Yes; No, or any other result, gives false.
bool confirmed(const QString& question)
{
    return ui::messageBox(question, ui::MessageKind::Confirmation, ui::ButtonYes | ui::ButtonNo) == ui::mrYes;
}

void warn(const QString& text)
{
    ui::messageBox(text, ui::MessageKind::Warning, ui::ButtonOk);
}

// A statement run for one operation on the data set's database, in that
// database's default transaction.
class StatementOnDataSet {
public:
    // No transaction is set on the query, so the statement runs in the database's default
    // transaction.
    StatementOnDataSet(const db::DataSet* dataSet, const QStringList& sql)
    {
        query_.setDatabase(databaseOf(dataSet));
        query_.sql() = sql;
    }
    void exec() { query_.execSQL(); }
    // The first column of the first row; null when there is none.
    QVariant firstValue()
    {
        query_.open();
        query_.first();
        // When the result has no rows, first() leaves eof true and an invalid QVariant is returned
        // instead of reading field 0.
        return query_.eof() ? QVariant() : query_.field(0)->value();
    }

private:
    db::Query query_;
};

// Drops everything the database's default transaction holds and begins a
// new one.
void restartDefaultTransaction(const db::DataSet* dataSet)
{
    db::Database* database = databaseOf(dataSet);
    db::Transaction* transaction = database ? database->defaultTransaction() : nullptr;
    // A transaction is rolled back and restarted only if it is already running; an idle one stays
    // idle.
    if (transaction && transaction->inTransaction()) {
        transaction->rollback();
        transaction->startTransaction();
    }
}

qint64 nextFromGenerator(const db::DataSet* dataSet, const QString& generatore)
{
    // GEN_ID with a step of 1 advances the generator and returns its new value, read from the
    // one-row system table RDB$DATABASE; each call uses up a number even if the record is never
    // saved.
    StatementOnDataSet statement(
        dataSet, {QStringLiteral("SELECT GEN_ID(") + generatore + QStringLiteral(",1) FROM RDB$DATABASE;")});
    return statement.firstValue().toLongLong();
}

void appendWithKey(db::DataSet* dataSet, qint64 key)
{
    // The key goes into field 0, which every routine here treats as the record's key.
    dataSet->append();
    dataSet->field(0)->setValue(key);
}

} // namespace

void TTabXForm::SegnaSalvato(QAbstractButton* salva)
{
    if (!salva)
        return;
    // A green icon with Tag 0 means there is nothing unsaved; SegnaModificato sets the red icon
    // and Tag 1.
    salva->setIcon(QIcon(FileVerde));
    salva->setProperty("Tag", 0);
}

void TTabXForm::SegnaModificato(QAbstractButton* salva)
{
    if (!salva)
        return;
    salva->setIcon(QIcon(FileRosso));
    salva->setProperty("Tag", 1);
}

void TTabXForm::AggiornaTabella(db::DataSet* dataSet, db::Bookmark& bookmark, bool bookmarkValido)
{
    // The set is closed before its transaction is rolled back and started again, so the reopen
    // reads in a new transaction and sees what other sessions have committed.
    dataSet->close();
    if (db::Transaction* transaction = transactionOf(dataSet)) {
        if (transaction->inTransaction())
            transaction->rollback();
        transaction->startTransaction();
    }
    dataSet->open();
    // The bookmark is followed only when the caller still holds it as valid and the reloaded set
    // still contains that record.
    if (bookmarkValido && dataSet->bookmarkValid(bookmark))
        dataSet->gotoBookmark(bookmark);
    // A table is put back on its first declared index, so its order after a refresh is set by that
    // index.
    if (auto* table = qobject_cast<db::Table*>(dataSet); table && !table->indexDefs().empty())
        table->setIndexName(table->indexDefs().front().name);
}

void TTabXForm::ChiudiTransazione(db::DataSet* dataSet, db::Bookmark& bookmark, QAbstractButton* salva,
                                  bool& bookmarkValido)
{
    if (dataSet->active()) {
        // Moving by nothing posts a changed record and drops an untouched one.
        dataSet->moveBy(0);
        // The bookmark is taken after moveBy(0), so AggiornaTabella can come back to the same
        // record after the reload.
        bookmark = dataSet->bookmark();
        bookmarkValido = true;
    } else {
        bookmarkValido = false;
    }
    // A missing or idle transaction is not committed, but the button is still marked as saved.
    if (db::Transaction* transaction = transactionOf(dataSet); transaction && transaction->inTransaction())
        transaction->commit();
    SegnaSalvato(salva);
}

void TTabXForm::ChiudiTransEAggiorna(db::DataSet* dataSet, db::Bookmark& bookmark, QAbstractButton* salva,
                                     bool& bookmarkValido)
{
    // Commits and then reloads; each key generator below calls this pair before it adds a record,
    // and most call it again after.
    ChiudiTransazione(dataSet, bookmark, salva, bookmarkValido);
    AggiornaTabella(dataSet, bookmark, bookmarkValido);
}

void TTabXForm::NuovoIntSuLast(db::DataSet* dataSet, db::Bookmark& bookmark, QAbstractButton* salva,
                               bool& bookmarkValido)
{
    ChiudiTransEAggiorna(dataSet, bookmark, salva, bookmarkValido);
    // The new key is one more than the key of the last record in the set's current order: a last
    // key of 41 gives 42.
    dataSet->last();
    const qint64 key = dataSet->field(0)->asLargeInt();
    appendWithKey(dataSet, key + 1);
    // This second call posts the appended record, commits it and reloads the set.
    ChiudiTransEAggiorna(dataSet, bookmark, salva, bookmarkValido);
}

void TTabXForm::NuovoIntSuMax(db::DataSet* dataSet, db::Bookmark& bookmark, const QString& tabella,
                              QAbstractButton* salva, bool& bookmarkValido)
{
    ChiudiTransEAggiorna(dataSet, bookmark, salva, bookmarkValido);
    // MAX runs over the whole table, so keys outside the set's filter count too. An empty table
    // gives null, so the key starts at 1; a MAX of 41 gives 42.
    const QVariant max = StatementOnDataSet(dataSet, {QStringLiteral("SELECT MAX(") + dataSet->field(0)->fieldName()
                                                      + QStringLiteral(") FROM ") + tabella})
                             .firstValue();
    appendWithKey(dataSet, max.isNull() ? 1 : max.toLongLong() + 1);
    ChiudiTransEAggiorna(dataSet, bookmark, salva, bookmarkValido);
}

void TTabXForm::NuovoIntSuGeneratore(db::DataSet* dataSet, db::Bookmark& bookmark, const QString& generatore,
                                     QAbstractButton* salva, bool& bookmarkValido)
{
    ChiudiTransEAggiorna(dataSet, bookmark, salva, bookmarkValido);
    appendWithKey(dataSet, nextFromGenerator(dataSet, generatore));
    // Unlike the other generators, the new record is posted but not committed; the red button
    // leaves it to a later save or cancel.
    dataSet->post();
    SegnaModificato(salva);
}

void TTabXForm::NuovoIntSuGenSQL(db::DataSet* dataSet, db::Bookmark& bookmark, const QString& generatore,
                                 const QString& tabella, QAbstractButton* salva, bool& bookmarkValido)
{
    bookmarkValido = false;
    ChiudiTransEAggiorna(dataSet, bookmark, salva, bookmarkValido);
    const qint64 key = nextFromGenerator(dataSet, generatore);
    // The row is inserted by SQL with only its key column; the set is then reloaded and placed on
    // its first record, not on the new one.
    StatementOnDataSet(dataSet, {QStringLiteral("INSERT INTO ") + tabella + QStringLiteral("(")
                                     + dataSet->field(0)->fieldName() + QStringLiteral(")"),
                                 QStringLiteral("VALUES (") + QString::number(key) + QStringLiteral(")")})
        .exec();
    bookmarkValido = false;
    ChiudiTransEAggiorna(dataSet, bookmark, salva, bookmarkValido);
    dataSet->first();
}

void TTabXForm::Annulla(db::DataSet* dataSet, db::Bookmark& bookmark, QAbstractButton* salva,
                        bool& bookmarkValido)
{
    // Acts only when there are unsaved changes and the user confirms; the refresh rolls back the
    // set's transaction, which drops those changes.
    if (tagOf(salva) != 1 || !confirmed(kAnnullare))
        return;
    SegnaSalvato(salva);
    AggiornaTabella(dataSet, bookmark, bookmarkValido);
}

bool TTabXForm::Elimina(db::DataSet* dataSet, db::Bookmark& bookmark, QAbstractButton* salva,
                        bool& bookmarkValido)
{
    // The key is looked for again after the refresh: another session may
    // have deleted the record or moved it.
    bookmark = dataSet->bookmark();
    // kNoBookmark means there is no current record, and the key to look for is then empty.
    bookmarkValido = bookmark != db::kNoBookmark;
    const QString chiave = bookmarkValido ? dataSet->field(0)->asString() : QString();
    // This refresh rolls back the set's transaction, so any uncommitted change is dropped before
    // the delete.
    AggiornaTabella(dataSet, bookmark, bookmarkValido);
    if (dataSet->isEmpty()) {
        ui::messageBox(kTabellaVuota, ui::MessageKind::Information, ui::ButtonOk);
        return false;
    }
    if (!confirmed(kCancellare))
        return false;
    // The record is found again by its key in field 0; if it is not there, another session has
    // deleted it.
    if (!dataSet->locate(dataSet->field(0)->fieldName(), {chiave})) {
        warn(kGiaCancellato);
        return false;
    }
    bool eliminato = false;
    try {
        dataSet->deleteRecord();
        ChiudiTransazione(dataSet, bookmark, salva, bookmarkValido);
        // The flag is set before the refresh, so a failure while reloading still reports the
        // delete that was committed.
        eliminato = true;
        AggiornaTabella(dataSet, bookmark, bookmarkValido);
    } catch (const std::exception&) {
        // A delete, commit or reload that throws, for example because another session holds the
        // record, only shows this warning.
        warn(kCancellazioneImpossibile);
    }
    return eliminato;
}

void TTabXForm::Azzera(db::DataSet* dataSet, db::Bookmark& bookmark, const QString& tabella,
                       QAbstractButton* salva, bool& bookmarkValido)
{
    if (!confirmed(kAzzerare))
        return;
    try {
        // The set is refreshed first; a db::Table is closed and emptied directly, and any other
        // set is cleared with DELETE FROM in the database's default transaction; then everything
        // is committed and reloaded.
        AggiornaTabella(dataSet, bookmark, bookmarkValido);
        if (auto* table = qobject_cast<db::Table*>(dataSet)) {
            table->close();
            table->emptyTable();
        } else {
            StatementOnDataSet(dataSet, {QStringLiteral("DELETE FROM ") + tabella}).exec();
        }
        ChiudiTransEAggiorna(dataSet, bookmark, salva, bookmarkValido);
    } catch (const std::exception&) {
        ui::messageBox(kAzzeramentoImpossibile, ui::MessageKind::Plain, ui::ButtonOk);
    }
}

void TTabXForm::Chiudi(db::DataSet* dataSet, QAbstractButton* salva)
{
    // If the user declines to save, the database's default transaction is rolled back and
    // restarted; a Yes leaves it as it is here.
    if (tagOf(salva) == 1 && !confirmed(kSalvare))
        restartDefaultTransaction(dataSet);
}

void TTabXForm::AggiornamentoDaPulsante(db::DataSet* dataSet, db::Bookmark& bookmark, QAbstractButton* salva,
                                        bool& bookmarkValido)
{
    // With unsaved changes, the user is asked: Yes posts the current record before the commit
    // below, No drops the changes by restarting the default transaction.
    if (tagOf(salva) == 1) {
        if (confirmed(kSalvarePrimaDiAggiornare)) {
            if (dataSet->active())
                dataSet->post();
            SegnaSalvato(salva);
        } else {
            restartDefaultTransaction(dataSet);
        }
    }
    // The commit and reload happen whatever was answered.
    ChiudiTransEAggiorna(dataSet, bookmark, salva, bookmarkValido);
}

void TTabXForm::EventoBeforeEditDataSet(db::DataSet* dataSet, QAbstractButton* salva, const QString& tabella)
{
    // Writing the key onto itself takes the record's lock now, so a conflict
    // shows when the edit starts rather than when it is posted.
    try {
        // The key value is put into the statement as it reads from field 0, and the same text is
        // used for both SET and WHERE.
        const QString nome = dataSet->field(0)->fieldName();
        const QString valore = dataSet->field(0)->asString();
        StatementOnDataSet(dataSet, {QStringLiteral("UPDATE ") + tabella,
                                     QStringLiteral("SET ") + nome + QStringLiteral("=") + valore,
                                     QStringLiteral("WHERE ") + nome + QStringLiteral("=") + valore})
            .exec();
    } catch (const std::exception&) {
        // If the update fails, for example because another session holds the row, the user is
        // warned and db::EditAborted is thrown, so the edit does not start.
        warn(kRecordBloccato);
        throw db::EditAborted();
    }
    // The button turns red only once the lock has been taken.
    SegnaModificato(salva);
}

void TTabXForm::AvviaFunzXDll(const QString& libreria, const QString& funzione, qint32 valore)
{
    os::Library library;
    // If the library does not load, or lacks the named export, nothing happens; the export is
    // called with one 32-bit integer.
    if (!library.load(libreria))
        return;
    using Funzione = void (*)(std::int32_t);
    if (const auto call = library.function<Funzione>(funzione.toUtf8().constData()))
        call(valore);
}

void TTabXForm::LanciaStampaConDll(const QString& titolo, const QString& nomeReport, db::DataSet* dataSet)
{
    try {
        // The title and the report name are stored with SetV before the library is loaded.
        SetV(QStringLiteral("TitoloStampa"), titolo);
        SetV(QStringLiteral("NomeReport"), nomeReport);
        os::Library dovrel;
        if (!dovrel.load(QStringLiteral("Dovrel")))
            return;
        // A db::Query uses ShowDovrel11FormD and any other data set uses ShowDovrel11MemFormD;
        // both receive the data set and this form.
        const char* nome = qobject_cast<db::Query*>(dataSet) ? "ShowDovrel11FormD" : "ShowDovrel11MemFormD";
        const auto show = dovrel.function<ShowDovrelFunction>(nome);
        if (!show)
            throw db::Error(QStringLiteral("Funzione %1 assente").arg(QLatin1String(nome)));
        show(dataSet, this);
    } catch (...) {
        // The library's own failures arrive here too, whatever their type.
        ui::messageBox(kErroreDovrel, ui::MessageKind::Error, ui::ButtonOk);
    }
}

} // namespace environment
