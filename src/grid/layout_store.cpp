/*
 * Reads, replaces, deletes and compares the stored layout rows of one grid identity; every
 * statement picks those rows with the same identity lines appended after its FROM or DELETE line.
 * leggiAspetto opens a settings-read transaction for each call, while LetturaAspetto keeps one
 * transaction and one prepared query alive across calls and rebuilds them when the database
 * changes. riscriviAspetto deletes and inserts inside one settings transaction and cancellaAspetto
 * only deletes, each committing at the end. aspettoCambiato compares rows already read with rows
 * built from the screen, and then the sort.
 */
#include "grid/layout_store.h"

#include "db/own_transaction.h"
#include "db/query.h"
#include "db/transaction.h"
#include "environment/position_row.h"
#include "environment/settings_transaction.h"
#include "grid/sort_store.h"

namespace grid {

QStringList righeIdentita(const GridIdentity& id)
{
    // The identity is passed as user, situation, project, the order the position-key helper takes.
    return environment::righeChiavePosizione({id.utente, id.situazione, id.progetto});
}

namespace {

QStringList selezioneAspetto(const QString& tabella, const GridIdentity& id)
{
    // The table name is spliced inside double quotes, so it is matched case-sensitively; the
    // identity lines follow it.
    return QStringList{QStringLiteral("SELECT * FROM \"%1\"").arg(tabella)} + righeIdentita(id);
}

void cancellaRighe(db::Database& database, db::Transaction& transaction, const QString& tabella,
                   const GridIdentity& id)
{
    db::Query query;
    query.setDatabase(&database);
    query.setTransaction(&transaction);
    // The same identity lines as the read, so the delete removes exactly the rows a read returns.
    query.sql() = QStringList{QStringLiteral("DELETE FROM \"%1\"").arg(tabella)} + righeIdentita(id);
    query.execSQL();
}

// Reads every row of an open query on the layout table and closes it.
QList<LayoutRow> righeLette(db::Query& query)
{
    // All rows are fetched before the walk; Ordinamento keeps its raw value, so a null stays apart
    // from a stored text or number.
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
    return rows;
}

} // namespace

QList<LayoutRow> leggiAspetto(db::Database& database, const QString& tabella, const GridIdentity& id,
                              bool ordinaPerPosizione)
{
    environment::LetturaImpostazioni transaction(&database);
    // The rows come back from the lambda through commitOrRollBack.
    return db::commitOrRollBack(transaction, [&](db::Transaction& t) {
        db::Query query;
        query.setDatabase(&database);
        query.setTransaction(&t);
        query.sql() = selezioneAspetto(tabella, id);
        if (ordinaPerPosizione)
            query.sql() << QStringLiteral("ORDER BY Posizione");
        query.open();
        return righeLette(query);
    });
}

LetturaAspetto::LetturaAspetto() = default;

LetturaAspetto::~LetturaAspetto()
{
    // The statement goes before the transaction it was prepared in.
    query_.reset();
}

QList<LayoutRow> LetturaAspetto::leggi(db::Database& database, const QString& tabella, const GridIdentity& id)
{
    // A missing transaction, or one on another database, is replaced; the query goes first because
    // it is tied to the old transaction.
    if (!transaction_ || transaction_->database() != &database) {
        query_.reset();
        transaction_ = std::make_unique<environment::LetturaImpostazioni>(&database);
    }
    if (!query_) {
        query_ = std::make_unique<db::Query>();
        query_->setTransaction(transaction_.get());
    }
    query_->setDatabase(&database);
    const QStringList sql = selezioneAspetto(tabella, id);
    // The text is set only when it differs, so the same table and identity reuse the prepared
    // statement.
    if (query_->sql() != sql)
        query_->setSql(sql);
    // The read-only, read-committed transaction stays open from one read to
    // the next: the engine counts such a transaction as committed from its
    // start, so holding it keeps nothing from being cleaned up, and each
    // read still sees what was committed before it. Starting and ending one
    // at every open of the grid cost more than the read itself.
    try {
        transaction_->ensureStarted();
        query_->open();
        const QList<LayoutRow> rows = righeLette(*query_);
        query_->close();
        return rows;
    } catch (...) {
        // A failed read ends the transaction, so the next one starts afresh.
        query_->close();
        // Rolls back only a transaction still open, swallows a failing rollback, and rethrows the
        // original error.
        if (transaction_->inTransaction()) {
            try {
                transaction_->rollback();
            } catch (const std::exception&) {
                // Already gone with its connection.
            }
        }
        throw;
    }
}

void riscriviAspetto(db::Database& database, const QString& tabella, const GridIdentity& id,
                     const QList<LayoutRow>& rows)
{
    environment::TransazioneImpostazioni transaction(&database);
    db::commitOrRollBack(transaction, [&](db::Transaction& t) {
        // Delete and inserts share one transaction, so a failing insert leaves the old rows in
        // place; an empty list leaves the identity with no rows.
        cancellaRighe(database, t, tabella, id);

        // Captions are user text: bound as parameters, never spliced.
        db::Query insert;
        insert.setDatabase(&database);
        insert.setTransaction(&t);
        insert.sql() = {QStringLiteral("INSERT INTO \"%1\"").arg(tabella),
                        QStringLiteral("(CodiceSituazione, CodiceUtente, CodiceProgetto, Origine, NomeCampo, NomeColonna,"),
                        QStringLiteral("Posizione, Larghezza, Ordinamento, ColoreColonna, Visibile)"),
                        QStringLiteral("VALUES (:SITUAZIONE, :UTENTE, :PROGETTO, :ORIGINE, :NOMECAMPO, :NOMECOLONNA,"),
                        QStringLiteral(":POSIZIONE, :LARGHEZZA, :ORDINAMENTO, :COLORE, :VISIBILE)")};
        for (const LayoutRow& row : rows) {
            // Every parameter is bound again for each row on the one statement.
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
    });
}

QStringList sqlRighePersonalizzabili(const QString& tabella, const GridIdentity& id)
{
    return QStringList{QStringLiteral("SELECT NomeCampo, NomeColonna, ColoreColonna, Visibile, Posizione FROM \"%1\"")
                           .arg(tabella)}
           + righeIdentita(id);
}

QStringList sqlChiaveRigaPersonalizzata(const GridIdentity& id)
{
    // Identity values are spliced as numbers; only Posizione is a parameter, filled from the row
    // being written.
    return {QStringLiteral("WHERE (CodiceSituazione=%1)").arg(id.situazione),
            QStringLiteral("AND(CodiceUtente=%1)").arg(id.utente), QStringLiteral("AND(Posizione=:Posizione)"),
            QStringLiteral("AND(CodiceProgetto=%1)").arg(id.progetto)};
}

void cancellaAspetto(db::Database& database, const QString& tabella, const GridIdentity& id)
{
    environment::TransazioneImpostazioni transaction(&database);
    db::commitOrRollBack(transaction, [&](db::Transaction& t) {
        cancellaRighe(database, t, tabella, id);
    });
}

bool aspettoCambiato(const QList<LayoutRow>& salvate, const QList<LayoutRow>& attuali, const SortState& sort)
{
    // A different number of fields is a change before any row is looked at.
    if (salvate.size() != attuali.size())
        return true;
    for (qsizetype i = 0; i < salvate.size(); ++i) {
        const LayoutRow& salvata = salvate[i];
        const LayoutRow& attuale = attuali[i];
        // Row i matches only with the same field, a stored Posizione equal to i and the same
        // width; a screen width of -1 always counts as a change. For example stored NOME at 0 with
        // width 80 against NOME with width 100 on screen is a change.
        if (attuale.larghezza < 0 || salvata.nomeCampo != attuale.nomeCampo || salvata.posizione != i
            || salvata.larghezza != attuale.larghezza)
            return true;
    }
    // Same fields, order and widths: the answer rests on whether the sort differs from the stored
    // one.
    return ordinamentoCambiato(sort, salvate);
}

} // namespace grid
