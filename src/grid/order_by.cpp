/*
 * Builds the ORDER BY lines for a grid's query source. originiColonne and chiavePrimaria each
 * probe the database in a read transaction of their own; ordineGriglia turns a sort state into
 * lines, keeping only keys the base query can order by; OrdinePerChiave caches a primary key per
 * table and connection and turns it into one line.
 */
#include "grid/order_by.h"

#include "db/database.h"
#include "db/field.h"
#include "db/own_transaction.h"
#include "db/query.h"
#include "db/sql_text.h"
#include "environment/settings_transaction.h"

namespace grid {

QString aperturaChiave(bool maiuscole)
{
    return maiuscole ? QStringLiteral("UPPER(") : QString();
}

// With maiuscole a descending key closes as ") DESC" after "UPPER(" opened it; without, only "
// DESC" or nothing, so CITTA descending gives "UPPER(CITTA) DESC" or "CITTA DESC".
QString chiusuraChiave(bool maiuscole, bool discendente)
{
    if (maiuscole)
        return discendente ? QStringLiteral(") DESC") : QStringLiteral(")");
    return discendente ? QStringLiteral(" DESC") : QString();
}

QStringList originiColonne(db::Database& database, const QStringList& sql)
{
    environment::LetturaImpostazioni transaction(&database);
    return db::commitOrRollBack(transaction, [&](db::Transaction& t) {
        db::Query probe;
        probe.setDatabase(&database);
        probe.setTransaction(&t);
        probe.sql() = sql;
        probe.open();
        QStringList origini;
        // One origin per column, in column order, read from the metadata of the opened statement.
        for (int i = 0; i < probe.fieldCount(); ++i)
            origini << probe.field(i)->origin();
        return origini;
    });
}

QStringList chiavePrimaria(db::Database& database, const QString& tabella)
{
    environment::LetturaImpostazioni transaction(&database);
    return db::commitOrRollBack(transaction, [&](db::Transaction& t) {
        db::Query pk;
        pk.setDatabase(&database);
        pk.setTransaction(&t);
        // Joins the table's primary key constraint to its index segments, ordered by segment
        // position so the key order is kept; the table name is escaped inside the quotes.
        pk.sql() = {QStringLiteral("SELECT B.RDB$FIELD_NAME"),
                    QStringLiteral("FROM RDB$RELATION_CONSTRAINTS A LEFT JOIN"),
                    QStringLiteral("RDB$INDEX_SEGMENTS B ON"),
                    QStringLiteral("(A.RDB$INDEX_NAME=B.RDB$INDEX_NAME)"),
                    QStringLiteral("WHERE (A.RDB$RELATION_NAME='%1')").arg(db::sqlEscape(tabella)),
                    QStringLiteral("AND(A.RDB$CONSTRAINT_TYPE='PRIMARY KEY')"),
                    QStringLiteral("ORDER BY B.RDB$FIELD_POSITION")};
        pk.open();
        pk.fetchAll();
        QStringList campi;
        for (pk.first(); !pk.eof(); pk.next())
            campi << tabella + QLatin1Char('.') + pk.field(0)->asString().remove(QLatin1Char(' '));
        return campi;
    });
}

QStringList ordineGriglia(const SortState& ordinamento, const QStringList& usabili, bool maiuscole, bool orderBy)
{
    QStringList righe;
    // Single mode ignores orderBy and gives at most one line.
    if (ordinamento.modo == ModoOrdinamento::Singolo && !ordinamento.singola.campo.isEmpty()) {
        const SortKey& key = ordinamento.singola;
        if (usabili.contains(key.espressione))
            righe << QStringLiteral("ORDER BY ") + aperturaChiave(maiuscole) + key.espressione
                         + chiusuraChiave(maiuscole, key.direzione == kDescending);
    } else if (ordinamento.modo == ModoOrdinamento::Multiplo && !ordinamento.chiavi.isEmpty() && orderBy) {
        for (int k = 0; k < ordinamento.chiavi.size(); ++k) {
            const SortKey& key = ordinamento.chiavi[k];
            // An unusable key is skipped and the loop goes on with the next.
            if (!usabili.contains(key.espressione))
                continue;
            // The first key the base query can order by opens the clause,
            // whichever key of the grid's sort it is.
            const QString inizio = righe.isEmpty() ? QStringLiteral("ORDER BY ") + aperturaChiave(maiuscole)
                                                   : QStringLiteral(",") + (maiuscole ? QStringLiteral(" ") : QString())
                                                         + aperturaChiave(maiuscole);
            // With maiuscole, keys T.NOME ascending and T.CITTA descending give "ORDER BY
            // UPPER(T.NOME)" and ", UPPER(T.CITTA) DESC"; without, "ORDER BY T.NOME" and ",T.CITTA
            // DESC".
            righe << inizio + key.espressione + chiusuraChiave(maiuscole, key.direzione == kDescending);
        }
    }
    return righe;
}

QStringList OrdinePerChiave::righe(db::Database& database, const QString& tabella)
{
    // The key is asked again only when the table or the connection handle changes; an empty key is
    // cached like any other.
    if (tabella != tabella_ || database.attachment() != connessione_) {
        campi_ = chiavePrimaria(database, tabella);
        tabella_ = tabella;
        connessione_ = database.attachment();
    }
    if (campi_.isEmpty())
        return {};
    // All fields on one line, for example "ORDER BY CLIENTI.ID,CLIENTI.ANNO".
    return {QStringLiteral("ORDER BY ") + campi_.join(QLatin1Char(','))};
}

} // namespace grid
