#pragma once
// The running-sum (SOMMAPROG) and integer-part (INTEROKVX) columns of a
// query answer. The database cannot compute them in the SELECT, so the
// answer rows are copied into a local work table with one extra
// floating-point column per formula, and that table is shown as the answer.
#include <QString>
#include <QStringList>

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

struct EsitoPasso {
    // The order list of the running sum named no usable field: the rows
    // were taken in the answer's own order.
    bool ordineNonValido = false;
};

// Copies every row of sorgente, all its fields in their stored order plus
// one column per formula, into tabella, reserved and made again in the
// step's folder; tabella is left open on the first row. Throws db::Error
// when a formula names a field the answer lacks or the table cannot be
// written.
EsitoPasso EseguiPasso(PassoRisposta passo, db::DataSet& sorgente, const QStringList& formule,
                       const QString& directoryLavoro, worktables::WorkTable& tabella);

} // namespace query
