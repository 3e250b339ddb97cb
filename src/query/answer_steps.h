#pragma once
// The running-sum (SOMMAPROG) and integer-part (INTEROKVX) columns of a
// query answer. The database cannot compute them in the SELECT, so the
// answer rows are copied into a local work table with one extra
// floating-point column per formula, and that table is shown as the answer.
//
// How the rest of the query tool treats such an answer. The answer the
// window shows is TIBFQuerForm::RispostaMostrata(): the answer query, or
// the work table holding it. Every later use reads that data set, never the
// query behind it:
// - Sorting (Ord./Tot.) adds its ORDER BY lines to the answer query and runs
//   the generator's steps again on the reordered rows, so the work table
//   follows the new order; a running sum with an order list of its own keeps
//   summing in that order (its ORDER BY comes first). The generator's
//   Ordinata flag says the answer carries the user's sort; every new run
//   clears it.
// - Printing, charts and export read the shown data set field by field, in
//   its field order, like any answer; the work table holds the same fields
//   as the answer plus the computed columns, under the same names.
// - The work table stays held by the generator (WorkTable::hold) while it is
//   the shown answer, across the close and open of a refresh, and is handed
//   to a reader in the same process (the print engine) with readHeldBy.
// - Side-by-side (UNION) answers have no computed columns: the user is told.
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace db { class DataSet; }
namespace worktables { class WorkTable; }

namespace query {

// SOMMAPROG(campo[, ordine]) AS nome, or INTEROKVX(campo) AS nome.
struct FormulaColonna {
    QString nome;   // after the first "AS " up to the next ")", blanks removed; "XXXXXX" without one
    QString campo;  // the first argument, blanks removed
    QString ordine; // what follows the first comma (running sum only), blanks removed
};

// funzione is "SOMMAPROG" or "INTEROKVX"; the formula as the generator took
// it out of the condition.
FormulaColonna LeggiFormulaColonna(const QString& formula, const QString& funzione);

enum class PassoRisposta { SommaProgressiva, ParteIntera };

// Where each step keeps its table, under the working folder.
QString CartellaPasso(PassoRisposta passo, const QString& directoryLavoro);
QString NomeTabellaPasso(PassoRisposta passo);

// A formula that names a field the answer lacks: a bad formula, like a bad
// condition, not a failure of the step.
class FormulaNonValida : public std::runtime_error {
public:
    explicit FormulaNonValida(const QString& testo) : std::runtime_error(testo.toStdString()) {}
};

// Copies every row of sorgente, in its order, all its fields in their
// stored order plus one column per formula, into tabella, reserved and made
// again in the step's folder under one hold; tabella is left open on the
// first row, holding its file. Throws FormulaNonValida when a formula names
// a field the answer lacks, db::Error when the table cannot be written.
void EseguiPasso(PassoRisposta passo, db::DataSet& sorgente, const QStringList& formule,
                 const QString& directoryLavoro, worktables::WorkTable& tabella);

} // namespace query
