/*
 * Reads and writes one form-position row, picked by situation, user and project. Both entry points
 * open a SELECT * over the table through apri, filtered by the three key lines, inside the
 * transaction they pass to commitOrRollBack. Reads use the read-only settings transaction and
 * writes use the no-wait one. Before writing, the writer compares the stored values with the new
 * ones, so a row that is already up to date gets no statement. Otherwise it builds UPDATE and
 * INSERT statements from the open query and limits the UPDATE with the same key lines.
 */
#include "environment/position_row.h"

#include "db/database.h"
#include "db/own_transaction.h"
#include "db/query.h"
#include "db/update_sql.h"
#include "environment/database_helpers.h"
#include "environment/settings_transaction.h"

namespace environment {

namespace {

// Leaves the query on the first row that matches the key; when no row matches, eof is true.
void apri(db::Query& query, db::Database& database, db::Transaction& transaction, const QString& tabella,
          const ChiavePosizione& chiave)
{
    query.setDatabase(&database);
    query.setTransaction(&transaction);
    // The table name is put in double quotes, so it is used as a quoted identifier with its case
    // kept; the three key lines follow as separate SQL lines.
    query.sql() = QStringList{QStringLiteral("SELECT * FROM \"%1\"").arg(tabella)} + righeChiavePosizione(chiave);
    query.open();
    query.first();
}

} // namespace

QStringList righeChiavePosizione(const ChiavePosizione& chiave)
{
    // The key values are written as bare integers: the key {utente 5, situazione 2, progetto 7}
    // gives WHERE (CodiceSituazione=2), AND (CodiceUtente=5), AND (CodiceProgetto=7).
    return {QStringLiteral("WHERE (CodiceSituazione=%1)").arg(chiave.situazione),
            QStringLiteral("AND (CodiceUtente=%1)").arg(chiave.utente),
            QStringLiteral("AND (CodiceProgetto=%1)").arg(chiave.progetto)};
}

std::optional<ValoriPosizione> LeggiRigaPosizione(db::Database& database, const QString& tabella,
                                                  const ChiavePosizione& chiave, const QStringList& colonne)
{
    LetturaImpostazioni transaction(&database);
    // The lambda runs with the transaction handed to commitOrRollBack, and the value it returns is
    // what this function returns.
    return db::commitOrRollBack(transaction, [&](db::Transaction& t) -> std::optional<ValoriPosizione> {
        db::Query query;
        apri(query, database, t, tabella, chiave);
        if (query.eof())
            return std::nullopt;
        ValoriPosizione valori;
        for (const QString& colonna : colonne)
            valori.append({colonna, query.fieldByName(colonna)->asInteger()});
        return valori;
    });
}

void ScriviRigaPosizione(db::Database& database, const QString& tabella, const ChiavePosizione& chiave,
                         const ValoriPosizione& valori)
{
    TransazioneImpostazioni transaction(&database);
    db::commitOrRollBack(transaction, [&](db::Transaction& t) {
        db::Query query;
        apri(query, database, t, tabella, chiave);
        const bool esiste = !query.eof();
        auto campo = [&](const QString& nome) { return query.fieldByName(nome); };
        // uguale starts false when there is no row, so the loop can never skip the insert; for an
        // existing row it stays true only while each listed column already holds its value, for
        // example PosX stored as 10 and given as 10.
        bool uguale = esiste;
        for (const auto& [colonna, valore] : valori)
            uguale = uguale && campo(colonna)->asInteger() == valore;
        if (uguale)
            return;
        db::UpdateSQL update;
        // Both statements are generated from the fields of the open query; the modify SQL then
        // gets the key lines, so the update touches only this row.
        CreaSQLAggiornamento(query, tabella, QStringLiteral("UPDATE"), update);
        CreaSQLAggiornamento(query, tabella, QStringLiteral("INSERT"), update);
        update.modifySQL() << righeChiavePosizione(chiave);
        query.setUpdateObject(&update);
        if (esiste) {
            query.edit();
        } else {
            query.append();
            // A new row gets its three key columns here, because the values list carries only the
            // data columns.
            campo(QStringLiteral("CodiceProgetto"))->setAsInteger(chiave.progetto);
            campo(QStringLiteral("CodiceSituazione"))->setAsInteger(chiave.situazione);
            campo(QStringLiteral("CodiceUtente"))->setAsInteger(chiave.utente);
        }
        for (const auto& [colonna, valore] : valori)
            campo(colonna)->setAsInteger(valore);
        query.post();
        // The update object is detached before the local UpdateSQL goes out of scope at the end of
        // the lambda.
        query.setUpdateObject(nullptr);
    });
}

} // namespace environment
