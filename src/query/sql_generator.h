#pragma once
// The SELECT text of a query definition, built without touching any widget
// or database: the caller supplies the rows and a field-type lookup.
#include "db/field.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace query {

// One row of the query definition table.
struct RigaDefinizione {
    int numero = 0;
    QString nome;
    int mostra = 0;
    QString condizione;
};

class TTabIntTmp;

// The definition's rows in table order, read without moving its cursor.
// The table must be open, with no pending edit.
std::vector<RigaDefinizione> LeggiDefinizione(TTabIntTmp& definizione);

// The type of a field named as in the definition (bare, or "A.F" for a
// joined table); Unknown when it cannot be found.
using TipoCampoFn = std::function<db::FieldType(const QString& nome)>;

struct SelectGenerata {
    QStringList sql;
    // Formulas taken out of the SELECT list: the steps that fill work tables
    // after the answer is open.
    QStringList formuleSommaProg;
    QStringList formuleIntero;
    // The order a running sum reads the rows in (its formula's order list,
    // the last one given), as ORDER BY lines to add to sql: the answer then
    // comes in that order, whether the fields are shown or not. Empty when
    // no order list is given.
    QStringList ordineSommaProg;
    // Why the definition makes no SELECT (a value after an operator that is
    // no value of its field's type), in Italian; empty when sql is whole.
    QString errore;
};

// The SELECT of the given rows (a whole definition, or one side-by-side
// part) on the main table, aliased XX.
SelectGenerata GeneraSelect(const std::vector<RigaDefinizione>& righe, const QString& tabellaPrincipale,
                            const TipoCampoFn& tipoCampo);

// The parts of a side-by-side query joined with a "UNION" line.
QStringList UnisciParti(const std::vector<QStringList>& parti);

// The text shown for copying: every single quote doubled, line by line.
QStringList TestoPerClipboard(const QStringList& sql);

} // namespace query
