#include "cashbook/journal_writes.h"

#include "db/database.h"
#include "db/error.h"
#include "db/query.h"
#include "db/sql_text.h"
#include "db/transaction.h"
#include "environment/sql_values.h"

#include <ibase.h>

namespace cashbook {

namespace {

// Arrotonda's rounding (half away from zero with the small bias), on the
// server, so a recalculation is one round trip however long the
// account: the division by 100 leaves the value the two-decimal text reads
// back as, which the NUMERIC column stores exactly.
const QStringList kRicalcolo = {
    QStringLiteral("EXECUTE BLOCK (CONTO VARCHAR(255) = :CONTO)"),
    QStringLiteral("AS"),
    QStringLiteral("DECLARE VARIABLE ID_MOVIMENTO BIGINT;"),
    QStringLiteral("DECLARE VARIABLE DIFFERENZA DOUBLE PRECISION;"),
    QStringLiteral("DECLARE VARIABLE VECCHIO DOUBLE PRECISION;"),
    QStringLiteral("DECLARE VARIABLE SOMMA DOUBLE PRECISION = 0;"),
    QStringLiteral("DECLARE VARIABLE NUOVO DOUBLE PRECISION;"),
    QStringLiteral("BEGIN"),
    QStringLiteral("  FOR SELECT a.ID, COALESCE(a.ENTRATA,0)-COALESCE(a.USCITA,0), a.PROGRESSIVO FROM VRUNPNOTA a"),
    QStringLiteral("      WHERE a.DATA > (SELECT DATABLOCCO FROM VRUNCONTI b WHERE a.CONTO=b.CODICE)"),
    QStringLiteral("      AND a.CONTO = :CONTO ORDER BY a.DATA ASC, a.ID ASC"),
    QStringLiteral("      INTO :ID_MOVIMENTO, :DIFFERENZA, :VECCHIO"),
    QStringLiteral("  DO BEGIN"),
    QStringLiteral("    SOMMA = SOMMA + DIFFERENZA;"),
    QStringLiteral("    NUOVO = TRUNC(SOMMA * 100 + IIF(SOMMA >= 0, 0.5000001e0, -0.5000001e0)) / 100e0;"),
    QStringLiteral("    IF (VECCHIO IS DISTINCT FROM CAST(NUOVO AS NUMERIC(18,2))) THEN"),
    QStringLiteral("      UPDATE VRUNPNOTA SET PROGRESSIVO = :NUOVO WHERE ID = :ID_MOVIMENTO;"),
    QStringLiteral("  END"),
    QStringLiteral("END"),
};

const QStringList kBlocco = {QStringLiteral("SELECT CODICE FROM VRUNCONTI WHERE CODICE = :CONTO WITH LOCK")};

// A write that committed while ours waited for its lock.
bool conflittoRisolto(const db::Error& error)
{
    return error.gdsCode() == isc_update_conflict || error.message().contains(QLatin1String("update conflicts"));
}

void prepara(db::Query& query, db::Database& archivio, db::Transaction& scrittura, const QStringList& sql)
{
    query.setDatabase(&archivio);
    query.setTransaction(&scrittura);
    query.sql() = sql;
}

} // namespace

QStringList parametriScrittura()
{
    return {QStringLiteral("isc_tpb_read_committed"), QStringLiteral("isc_tpb_rec_version"),
            QStringLiteral("isc_tpb_wait"), QStringLiteral("isc_tpb_lock_timeout=%1").arg(kAttesaBloccoSecondi)};
}

void inScrittura(db::Database& archivio, const std::function<void(db::Transaction&)>& lavoro)
{
    db::Transaction scrittura(&archivio);
    scrittura.params() = parametriScrittura();
    scrittura.startTransaction();
    try {
        lavoro(scrittura);
        scrittura.commit();
    } catch (...) {
        if (scrittura.inTransaction()) {
            try {
                scrittura.rollback();
            } catch (const std::exception&) {
                // The connection is gone: the server drops the transaction.
            }
        }
        throw;
    }
}

void bloccaConto(db::Database& archivio, db::Transaction& scrittura, const QString& conto)
{
    db::Query blocco;
    prepara(blocco, archivio, scrittura, kBlocco);
    blocco.paramByName(QStringLiteral("CONTO")) = conto;
    // Each conflict means another write committed in between; a lock that
    // is still held after the wait ends the loop with the lock error.
    for (int tentativo = 0;; ++tentativo) {
        try {
            blocco.open();
            blocco.close();
            return;
        } catch (const db::Error& error) {
            blocco.close();
            if (!conflittoRisolto(error) || tentativo >= 20)
                throw;
        }
    }
}

void ricalcolaProgressivi(db::Database& archivio, db::Transaction& scrittura, const QString& conto)
{
    db::Query ricalcolo;
    prepara(ricalcolo, archivio, scrittura, kRicalcolo);
    ricalcolo.paramByName(QStringLiteral("CONTO")) = conto;
    ricalcolo.execSQL();
}

QStringList sqlNuovoMovimento(const QString& id, const QString& conto)
{
    return {QStringLiteral("INSERT INTO VRUNPNOTA(ID,CONTO) VALUES("),
            id + QStringLiteral(",'") + db::sqlEscape(conto) + QStringLiteral("')")};
}

QStringList sqlMemorizzaMovimento(const MovimentoDaMemorizzare& movimento)
{
    const QString data = movimento.data.toString(QStringLiteral("MM/dd/yyyy"));
    auto importo = [](const QString& nome, const QString& valore) {
        return valore.isEmpty() ? nome + QStringLiteral("=NULL,")
                                : nome + QStringLiteral("='") + db::sqlEscape(environment::numberTextToSql(valore))
                                      + QStringLiteral("',");
    };
    return {QStringLiteral("UPDATE VRUNPNOTA SET"),
            QStringLiteral("DATA='") + data + QStringLiteral("',"),
            QStringLiteral("DESCRIZIONE='") + db::sqlEscape(environment::withAcuteAccent(movimento.descrizione))
                + QStringLiteral("',"),
            importo(QStringLiteral("ENTRATA"), movimento.entrata),
            importo(QStringLiteral("USCITA"), movimento.uscita),
            QStringLiteral("PROGRESSIVO=CASE WHEN '") + data
                + QStringLiteral("' <= (SELECT DATABLOCCO FROM VRUNCONTI b WHERE b.CODICE=VRUNPNOTA.CONTO)"
                                 " THEN PROGRESSIVO ELSE NULL END"),
            QStringLiteral(" WHERE ID=") + movimento.id};
}

QStringList sqlEliminaMovimento(const QString& id)
{
    return {QStringLiteral("DELETE FROM VRUNPNOTA WHERE ID='") + db::sqlEscape(id) + QLatin1Char('\'')};
}

void memorizzaMovimento(db::Database& archivio, const MovimentoDaMemorizzare& movimento, bool nuovo)
{
    inScrittura(archivio, [&](db::Transaction& scrittura) {
        bloccaConto(archivio, scrittura, movimento.conto);
        db::Query query;
        if (nuovo) {
            prepara(query, archivio, scrittura, sqlNuovoMovimento(movimento.id, movimento.conto));
            query.execSQL();
        }
        prepara(query, archivio, scrittura, sqlMemorizzaMovimento(movimento));
        query.execSQL();
        if (query.rowsAffected() == 0)
            throw db::Error(QStringLiteral("Il movimento con ID %1 non è più nell'archivio").arg(movimento.id));
        ricalcolaProgressivi(archivio, scrittura, movimento.conto);
    });
}

void eliminaMovimento(db::Database& archivio, const QString& id, const QString& conto)
{
    inScrittura(archivio, [&](db::Transaction& scrittura) {
        bloccaConto(archivio, scrittura, conto);
        db::Query query;
        prepara(query, archivio, scrittura, sqlEliminaMovimento(id));
        query.execSQL();
        ricalcolaProgressivi(archivio, scrittura, conto);
    });
}

void ricalcolaConto(db::Database& archivio, const QString& conto)
{
    inScrittura(archivio, [&](db::Transaction& scrittura) {
        bloccaConto(archivio, scrittura, conto);
        ricalcolaProgressivi(archivio, scrittura, conto);
    });
}

} // namespace cashbook
