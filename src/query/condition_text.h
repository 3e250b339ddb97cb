#pragma once
// Reading and rewriting the condition texts of the query definition: the
// formulas written into them, the dates typed day first, and the field
// names that need the main table's alias.
#include <QString>

namespace query {

// The formula after the word "CALC" (any letter case, not part of a longer
// word) in a condition, as typed: the text up to the ")" that closes the
// bracket CALC stands in, at most 255 characters. False when the condition
// has no "CALC".
bool EstraiFormula(const QString& condizione, QString& formula);

// Quoted dates of a literal condition typed 'gg/mm/aaaa' (one- or two-digit
// day and month, two- or four-digit year, digits only) rewritten month
// first, as the database reads them, wherever they stand in the text.
QString ConvertiDate(const QString& condizione);

// Every use of the field nome in a literal condition qualified with the main
// table's alias XX: whole names only, outside quoted texts.
QString PrefissaCampo(const QString& condizione, const QString& nome);

// "(Set)" in any letter case replaced by (XX."Set"): the column Set must be
// named with its table, since SET is a reserved word, and the main table is
// known to the SELECT by its alias XX only.
QString SostituisciSet(const QString& formula);

} // namespace query
