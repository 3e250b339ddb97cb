#pragma once
// Every statement the cash journal sends to the archive, one clause per
// line, and nothing else: the forms and the write transactions take their
// text from here, so what reaches the database can be read (and tested) in
// one place. Values spliced into a text go through db::sqlEscape; values of
// a prepared statement are bound by name.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace cashbook {

// --- lists ----------------------------------------------------------------------

// The accounts of the first page.
QStringList sqlConti();
// The account codes the import offers, in order.
QStringList sqlCodiciConti();
// The journal of one account, as its grid shows it.
QStringList sqlMovimentiConto(const QString& conto);

// --- the journal's layout at the start -----------------------------------------

// The statements that set the journal grid's stored sort back to date and
// ID for the user (the "open on the first movement" setting).
QList<QStringList> sqlOrdinamentoIniziale(int utente);

// --- writes of movements ----------------------------------------------------------

// A movement as the edit frame hands it to the store, its values checked.
struct MovimentoDaMemorizzare {
    QString id;
    QString conto;
    QDate data;
    QString descrizione; // apostrophes still as typed
    QString entrata;     // SQL number text ("1234.5"), or empty for NULL
    QString uscita;
};

// The row of a new movement: its ID and account.
QStringList sqlNuovoMovimento(const QString& id, const QString& conto);
// The store: date, description with the acute accent for the apostrophe,
// amounts as SQL numbers (NULL when empty); the balance NULL for the
// recalculation, but kept for a movement that was and stays on or before its
// account's block date, which no recalculation writes again.
QStringList sqlMemorizzaMovimento(const MovimentoDaMemorizzare& movimento);
QStringList sqlEliminaMovimento(const QString& id);
// One imported line, prepared once: :CONTO, :DATA, :DESCRIZIONE, :ENTRATA,
// :USCITA in the table's column order, the ID from the generator, the
// balance NULL: the recalculation fills it after the block date, and a
// movement on or before it has no balance to show.
QStringList sqlImportaMovimento();

// The account's block date (:CONTO).
QStringList sqlDataBlocco();
// The account's row lock (:CONTO), taken before a recalculation.
QStringList sqlBloccoConto();
// The date of a movement (:ID), read before a store or a delete moves it.
QStringList sqlDataMovimento();
// The TABX name under which each account keeps the block date its balances
// were last computed from (CODSITUAZIONE the account, DATA the date).
inline constexpr QLatin1String kSegnoBloccoProgressivi("DataBloccoProgressivi");
// The recalculation of one account's balances (:CONTO) in one statement on
// the server, in exact two-decimal arithmetic, from the movement at date
// :DAL_DATA and ID :DAL_ID on (date and ID order); the movements before it
// keep their balances. Without a start, or when the start's predecessor has
// no balance or the block date is not the one of the last computation, the
// whole open period after the block date from zero. Balances are written
// only where the stored one differs; closed movements and an account
// without block date are not touched.
QStringList sqlRicalcoloProgressivi();

// --- initial settings in TABX ------------------------------------------------

// The setting's rows: for the user when `utente` is given, else every row
// of that name.
QStringList sqlCercaTabX(const QString& nome, std::optional<int> utente);
// A new row with the next code; an empty value is stored as NULL, a row
// without user as a NULL user.
QStringList sqlInserisciTabX(const QString& nome, const QString& valore, std::optional<int> utente);
QStringList sqlAggiornaTabX(const QString& nome, const QString& valore, std::optional<int> utente);

} // namespace cashbook
