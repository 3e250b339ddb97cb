#pragma once
// How the journal's changes reach the archive. A store, a delete and an
// import each run in a write transaction of their own, together with the
// recalculation of the account's running balances, and commit both or
// neither: a failure or a crash at any point leaves the movements and their
// balances as they were before, never one without the other.
//
// Isolation. A write transaction is read committed: it sees what other users
// committed, so two users can store into one account and each recalculation
// reads every committed movement. It takes the account's row lock before it
// recalculates (a store or a delete first of all; an import after its new
// rows, which clash with nobody), so the recalculations of one account
// follow one another instead of interleaving; a lock held by another user
// is waited for a bounded time, then reported as a lock conflict
// (db::Error::isLockConflict) with nothing written.
#include "cashbook/journal_sql.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace db {
class Database;
class Query;
class Transaction;
}

namespace cashbook {

// How long a write waits for another user's write of the same account.
constexpr int kAttesaBloccoSecondi = 10;

// The transaction lines of a write: read committed, record versions,
// waiting kAttesaBloccoSecondi for a lock.
QStringList parametriScrittura();

// Runs `lavoro` in a new write transaction on `archivio` and commits it;
// on any failure rolls back and rethrows.
void inScrittura(db::Database& archivio, const std::function<void(db::Transaction&)>& lavoro);

// Takes the account's row lock in `scrittura` (a write transaction). A
// concurrent write that commits while this one waits is no conflict: the
// lock is asked for again and read committed sees the new state.
void bloccaConto(db::Database& archivio, db::Transaction& scrittura, const QString& conto);

// The first movement a change affects, in date and ID order.
struct InizioRicalcolo {
    QDate data;
    qint64 id = 0;
};

// Recomputes the account's balances in `scrittura`, in one statement on the
// server, in exact two-decimal arithmetic: from `dal` on, starting from the
// stored balance of the open movement before it, or the whole period after
// the block date from zero when `dal` is not given or that balance is in
// doubt (sqlRicalcoloProgressivi). Either way every open balance ends equal
// to the sum from zero. Closed movements and an account without block date
// are not touched.
void ricalcolaProgressivi(db::Database& archivio, db::Transaction& scrittura, const QString& conto,
                          const std::optional<InizioRicalcolo>& dal = std::nullopt);

// The account's block date as `transazione` sees it; none when the account
// has none (or is not there).
std::optional<QDate> leggiDataBlocco(db::Database& archivio, db::Transaction& transazione, const QString& conto);

// A store in one write transaction: the account locked, the new movement's
// row inserted (`nuovo`), the store, the account's balances from the earlier
// of the movement's old and new places. Throws
// db::Error when the movement is not there (deleted by another user, or no
// movement at all) or anything fails; then nothing is written.
void memorizzaMovimento(db::Database& archivio, const MovimentoDaMemorizzare& movimento, bool nuovo);
// A delete and the balances from the movement's place, likewise.
void eliminaMovimento(db::Database& archivio, const QString& id, const QString& conto);
// The balances alone, the whole open period, in a write transaction of
// their own.
void ricalcolaConto(db::Database& archivio, const QString& conto);

} // namespace cashbook
