#include "grid/layout_store.h"

#include "db/query.h"
#include "db/transaction.h"
#include "environment/settings_transaction.h"

namespace grid {

QStringList righeIdentita(const GridIdentity& id)
{
    return {QStringLiteral("WHERE (CodiceSituazione=%1)").arg(id.situazione),
            QStringLiteral("AND (CodiceUtente=%1)").arg(id.utente),
            QStringLiteral("AND (CodiceProgetto=%1)").arg(id.progetto)};
}

QList<LayoutRow> leggiAspetto(db::Database& database, const QString& tabella, const GridIdentity& id,
                              bool ordinaPerPosizione)
{
    environment::TransazioneImpostazioni transaction(&database);
    db::Query query;
    query.setDatabase(&database);
    query.setTransaction(&transaction);
    query.sql() = QStringList{QStringLiteral("SELECT * FROM \"%1\"").arg(tabella)} + righeIdentita(id);
    if (ordinaPerPosizione)
        query.sql() << QStringLiteral("ORDER BY Posizione");
    query.open();
    query.fetchAll();
    QList<LayoutRow> rows;
    auto campo = [&](const char* name) { return query.fieldByName(QLatin1String(name)); };
    for (query.first(); !query.eof(); query.next()) {
        LayoutRow row;
        row.origine = campo("Origine")->asString();
        row.nomeCampo = campo("NomeCampo")->asString();
        row.nomeColonna = campo("NomeColonna")->asString();
        row.posizione = campo("Posizione")->asInteger();
        row.larghezza = campo("Larghezza")->asInteger();
        row.ordinamento = campo("Ordinamento")->value();
        row.coloreColonna = campo("ColoreColonna")->asLargeInt();
        row.visibile = campo("Visibile")->asInteger();
        rows << row;
    }
    query.close();
    if (transaction.inTransaction())
        transaction.commit();
    return rows;
}

void riscriviAspetto(db::Database& database, const QString& tabella, const GridIdentity& id,
                     const QList<LayoutRow>& rows)
{
    environment::TransazioneImpostazioni transaction(&database);
    {
        db::Query query;
        query.setDatabase(&database);
        query.setTransaction(&transaction);
        query.sql() = QStringList{QStringLiteral("DELETE FROM \"%1\"").arg(tabella)} + righeIdentita(id);
        query.execSQL();

        // Captions are user text: bound as parameters, never spliced.
        db::Query insert;
        insert.setDatabase(&database);
        insert.setTransaction(&transaction);
        insert.sql() = {QStringLiteral("INSERT INTO \"%1\"").arg(tabella),
                        QStringLiteral("(CodiceSituazione, CodiceUtente, CodiceProgetto, Origine, NomeCampo, NomeColonna,"),
                        QStringLiteral("Posizione, Larghezza, Ordinamento, ColoreColonna, Visibile)"),
                        QStringLiteral("VALUES (:SITUAZIONE, :UTENTE, :PROGETTO, :ORIGINE, :NOMECAMPO, :NOMECOLONNA,"),
                        QStringLiteral(":POSIZIONE, :LARGHEZZA, :ORDINAMENTO, :COLORE, :VISIBILE)")};
        for (const LayoutRow& row : rows) {
            insert.paramByName(QStringLiteral("SITUAZIONE")) = id.situazione;
            insert.paramByName(QStringLiteral("UTENTE")) = id.utente;
            insert.paramByName(QStringLiteral("PROGETTO")) = id.progetto;
            insert.paramByName(QStringLiteral("ORIGINE")) = row.origine;
            insert.paramByName(QStringLiteral("NOMECAMPO")) = row.nomeCampo;
            insert.paramByName(QStringLiteral("NOMECOLONNA")) = row.nomeColonna;
            insert.paramByName(QStringLiteral("POSIZIONE")) = row.posizione;
            insert.paramByName(QStringLiteral("LARGHEZZA")) = row.larghezza;
            insert.paramByName(QStringLiteral("ORDINAMENTO")) = row.ordinamento;
            insert.paramByName(QStringLiteral("COLORE")) = row.coloreColonna;
            insert.paramByName(QStringLiteral("VISIBILE")) = row.visibile;
            insert.execSQL();
        }
    }
    if (transaction.inTransaction())
        transaction.commit();
}

} // namespace grid
