#include "environment/form_position.h"

#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"
#include "db/update_sql.h"
#include "environment/database_helpers.h"
#include "environment/settings_transaction.h"
#include "ui/form.h"

namespace environment {

namespace {

QStringList chiave(int utente, int situazione, int progetto)
{
    return {QStringLiteral("WHERE (CodiceSituazione=") + QString::number(situazione) + QStringLiteral(")"),
            QStringLiteral("AND (CodiceUtente=") + QString::number(utente) + QStringLiteral(")"),
            QStringLiteral("AND (CodiceProgetto=") + QString::number(progetto) + QStringLiteral(")")};
}

void apri(db::Query& query, db::Transaction& transaction, db::Database& database,
          int utente, int situazione, int progetto)
{
    query.setDatabase(&database);
    query.setTransaction(&transaction);
    query.sql() = QStringList{QStringLiteral("SELECT * FROM \"STOPOS1\"")} + chiave(utente, situazione, progetto);
    query.open();
    query.first();
}

} // namespace

void SalvaPosizioneForm(ui::Form& form, int utente, int situazione, db::Database& database, int progetto)
{
    environment::TransazioneImpostazioni transaction(&database);
    db::Query query;
    apri(query, transaction, database, utente, situazione, progetto);

    const bool exists = !query.eof();
    auto campo = [&](const char* name) { return query.fieldByName(QLatin1String(name)); };
    const bool uguale = exists && campo("PosX")->asInteger() == form.left() && campo("PosY")->asInteger() == form.top()
                        && campo("DimX")->asInteger() == form.formWidth() && campo("DimY")->asInteger() == form.formHeight();
    if (!uguale) {
        db::UpdateSQL update;
        CreaSQLAggiornamento(query, QStringLiteral("STOPOS1"), QStringLiteral("UPDATE"), update);
        CreaSQLAggiornamento(query, QStringLiteral("STOPOS1"), QStringLiteral("INSERT"), update);
        update.modifySQL() << chiave(utente, situazione, progetto);
        query.setUpdateObject(&update);
        if (exists) {
            query.edit();
        } else {
            query.append();
            campo("CodiceProgetto")->setAsInteger(progetto);
            campo("CodiceSituazione")->setAsInteger(situazione);
            campo("CodiceUtente")->setAsInteger(utente);
        }
        campo("PosX")->setAsInteger(form.left());
        campo("PosY")->setAsInteger(form.top());
        campo("DimX")->setAsInteger(form.formWidth());
        campo("DimY")->setAsInteger(form.formHeight());
        query.post();
        query.setUpdateObject(nullptr);
    }
    query.close();
    if (transaction.inTransaction())
        transaction.commit();
}

void CaricaPosizioneForm(ui::Form& form, int utente, int situazione, db::Database& database, int progetto)
{
    environment::TransazioneImpostazioni transaction(&database);
    db::Query query;
    apri(query, transaction, database, utente, situazione, progetto);
    if (!query.eof()) {
        auto valore = [&](const char* name) { return query.fieldByName(QLatin1String(name))->asInteger(); };
        form.setLeft(valore("PosX"));
        form.setTop(valore("PosY"));
        form.setFormWidth(valore("DimX"));
        form.setFormHeight(valore("DimY"));
    }
    query.close();
    if (transaction.inTransaction())
        transaction.rollback();
}

} // namespace environment
