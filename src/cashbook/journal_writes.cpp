/*
 * Carries out the cash journal's writes. Each public entry point opens its own write transaction
 * through inScrittura, takes the account's row lock with bloccaConto, makes its change, then has
 * ricalcolaProgressivi recompute the balances from the earliest row the change touched. Everything
 * goes through db::commitOrRollBack, so it is all committed or all rolled back. prepara binds a
 * query to the archive, the transaction and a statement text. dataMovimento reads a movement's
 * stored date before it is changed, and primoLuogo picks the earlier of the old and new dates as
 * the start of the recalculation.
 */
#include "cashbook/journal_writes.h"

#include "db/database.h"
#include "db/error.h"
#include "db/field.h"
#include "db/own_transaction.h"
#include "db/query.h"
#include "db/transaction.h"

#include <ibase.h>

namespace cashbook {

namespace {

// A write that committed while ours waited for its lock.
bool conflittoRisolto(const db::Error& error)
{
    // Either the server's status code or the words of the message count as an update conflict.
    return error.gdsCode() == isc_update_conflict || error.message().contains(QLatin1String("update conflicts"));
}

// memorizzaMovimento calls this twice on one query, once for the insert and once for the store, so
// each call overwrites the previous statement text.
void prepara(db::Query& query, db::Database& archivio, db::Transaction& scrittura, const QStringList& sql)
{
    query.setDatabase(&archivio);
    query.setTransaction(&scrittura);
    query.sql() = sql;
}

// The date a movement has in `scrittura`; null when it has none or is gone.
QDate dataMovimento(db::Database& archivio, db::Transaction& scrittura, qint64 id)
{
    db::Query lettura;
    prepara(lettura, archivio, scrittura, sqlDataMovimento());
    lettura.paramByName(QStringLiteral("ID")) = id;
    lettura.open();
    // No row gives a null date, which primoLuogo treats as no place.
    const QDate data = lettura.eof() ? QDate() : lettura.fieldByName(QStringLiteral("DATA"))->asDate();
    lettura.close();
    return data;
}

// The earlier of two places of one movement; a null date is no place.
std::optional<InizioRicalcolo> primoLuogo(qint64 id, QDate prima, QDate dopo)
{
    // With neither date there is no start, and ricalcolaProgressivi then redoes the whole open
    // period. A movement moved earlier starts from its new date. A movement moved later starts
    // from its old date, so the rows it left behind are recomputed too.
    if (!prima.isValid() && !dopo.isValid())
        return std::nullopt;
    if (!prima.isValid() || (dopo.isValid() && dopo < prima))
        return InizioRicalcolo{dopo, id};
    return InizioRicalcolo{prima, id};
}

} // namespace

QStringList parametriScrittura()
{
    // Record versions with read committed let reads return the latest committed version of a row.
    // Lock waits end after kAttesaBloccoSecondi.
    return {QStringLiteral("isc_tpb_read_committed"), QStringLiteral("isc_tpb_rec_version"),
            QStringLiteral("isc_tpb_wait"), QStringLiteral("isc_tpb_lock_timeout=%1").arg(kAttesaBloccoSecondi)};
}

void inScrittura(db::Database& archivio, const std::function<void(db::Transaction&)>& lavoro)
{
    db::Transaction scrittura(&archivio);
    scrittura.params() = parametriScrittura();
    scrittura.startTransaction();
    db::commitOrRollBack(scrittura, lavoro);
}

void bloccaConto(db::Database& archivio, db::Transaction& scrittura, const QString& conto)
{
    db::Query blocco;
    prepara(blocco, archivio, scrittura, sqlBloccoConto());
    // The parameter is bound once and kept across every retry below.
    blocco.paramByName(QStringLiteral("CONTO")) = conto;
    // Each conflict means another write committed in between; a lock that
    // is still held after the wait ends the loop with the lock error.
    for (int tentativo = 0;; ++tentativo) {
        try {
            blocco.open();
            blocco.close();
            return;
        } catch (const db::Error& error) {
            // The query is closed after a failure so the next attempt opens it from scratch.
            blocco.close();
            // Errors that are not update conflicts, such as the lock timeout, are rethrown at
            // once. A conflict is rethrown after 21 attempts (tentativo 0 to 20).
            if (!conflittoRisolto(error) || tentativo >= 20)
                throw;
        }
    }
}

void ricalcolaProgressivi(db::Database& archivio, db::Transaction& scrittura, const QString& conto,
                          const std::optional<InizioRicalcolo>& dal)
{
    db::Query ricalcolo;
    prepara(ricalcolo, archivio, scrittura, sqlRicalcoloProgressivi());
    ricalcolo.paramByName(QStringLiteral("CONTO")) = conto;
    // Null start parameters make the server statement recompute the whole open period instead of
    // starting from one movement.
    ricalcolo.paramByName(QStringLiteral("DAL_DATA")) = dal ? QVariant(dal->data) : QVariant();
    ricalcolo.paramByName(QStringLiteral("DAL_ID")) = dal ? QVariant(dal->id) : QVariant();
    ricalcolo.execSQL();
}

std::optional<QDate> leggiDataBlocco(db::Database& archivio, db::Transaction& transazione, const QString& conto)
{
    db::Query query;
    prepara(query, archivio, transazione, sqlDataBlocco());
    query.paramByName(QStringLiteral("CONTO")) = conto;
    query.open();
    std::optional<QDate> data;
    // An account with no row and an account whose block date is NULL both give no date.
    if (!query.eof() && !query.field(0)->isNull())
        data = query.field(0)->asDate();
    query.close();
    return data;
}

void memorizzaMovimento(db::Database& archivio, const MovimentoDaMemorizzare& movimento, bool nuovo)
{
    inScrittura(archivio, [&](db::Transaction& scrittura) {
        // The lock is taken before the old date is read, so the read and the recalculation see the
        // account with no other write interleaving.
        bloccaConto(archivio, scrittura, movimento.conto);
        const qint64 id = movimento.id.toLongLong();
        // A new movement has no old place, so only its new date can start the recalculation.
        const QDate prima = nuovo ? QDate() : dataMovimento(archivio, scrittura, id);
        db::Query query;
        if (nuovo) {
            // Only the ID and account are inserted here; the store below fills in the rest, so new
            // and existing movements share one update.
            prepara(query, archivio, scrittura, sqlNuovoMovimento(movimento.id, movimento.conto));
            query.execSQL();
        }
        prepara(query, archivio, scrittura, sqlMemorizzaMovimento(movimento));
        query.execSQL();
        // No row updated means the movement is gone, for instance deleted by another user. The
        // throw also rolls back the insert.
        if (query.rowsAffected() == 0)
            throw db::Error(QStringLiteral("Il movimento con ID %1 non è più nell'archivio").arg(movimento.id));
        ricalcolaProgressivi(archivio, scrittura, movimento.conto, primoLuogo(id, prima, movimento.data));
    });
}

void eliminaMovimento(db::Database& archivio, const QString& id, const QString& conto)
{
    inScrittura(archivio, [&](db::Transaction& scrittura) {
        bloccaConto(archivio, scrittura, conto);
        const qint64 chiave = id.toLongLong();
        // The date has to be read before the delete, because afterwards the row is gone.
        const QDate prima = dataMovimento(archivio, scrittura, chiave);
        db::Query query;
        prepara(query, archivio, scrittura, sqlEliminaMovimento(id));
        query.execSQL();
        // The recalculation starts at the deleted row's date. If the row was already gone, there
        // is no date, so the whole period is recomputed.
        ricalcolaProgressivi(archivio, scrittura, conto, primoLuogo(chiave, prima, QDate()));
    });
}

void ricalcolaConto(db::Database& archivio, const QString& conto)
{
    inScrittura(archivio, [&](db::Transaction& scrittura) {
        bloccaConto(archivio, scrittura, conto);
        // Without a start, the whole open period is recomputed from zero.
        ricalcolaProgressivi(archivio, scrittura, conto);
    });
}

} // namespace cashbook
