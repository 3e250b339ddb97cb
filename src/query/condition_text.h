#pragma once
// Reading and rewriting the condition texts of the query definition: the
// formulas written into them, the dates typed day first, and the field
// names that need the main table's alias. Every search here reads only the
// SQL around the quoted texts and comments, never inside them: a value the
// user looks for ("calcio", 'x calc (1), --', '1/2/2003') is never taken
// for a word of the query.
#include <QString>

namespace query {

// The text with the content of every quoted text, quoted name and comment
// blanked out, character for character: positions stay those of the text.
QString FuoriApici(const QString& testo);

// Whether the word (any letter case, also inside a longer word) stands in the
// text outside its quoted texts and comments.
bool ContieneFuoriApici(const QString& testo, const QString& parola);

// Whether the condition names a table: a name, a full stop and a field name
// (A.CONTO, XX.DATA, "Clienti".X), outside quoted texts. The full stop of a
// decimal number or of a quoted value names none.
bool NominaTabella(const QString& condizione);

// A field name as SQL names it: bare when it is a plain upper-case name,
// between double quotes otherwise ("Nome", "Data fattura"), which keeps its
// letter case; a table letter or alias in front stays bare (A."Nome").
QString NomeSql(const QString& nome);

// The text in capitals, except its quoted names: "Nome" stays "Nome".
QString MaiuscoloFuoriNomi(const QString& testo);

// The formula after the word "CALC" (any letter case, not part of a longer
// word) in a condition, as typed: the text up to the ")" that closes the
// bracket CALC stands in, at most 255 characters. False when the condition
// has no "CALC".
bool EstraiFormula(const QString& condizione, QString& formula);

// Quoted dates of a literal condition typed 'gg/mm/aaaa' (one- or two-digit
// day and month, two- or four-digit year, digits only, nothing else between
// the quotes) rewritten month first, as the database reads them.
QString ConvertiDate(const QString& condizione);

// Every use of the field nome in a literal condition qualified with the main
// table's alias XX: whole names in any letter case, outside quoted texts
// and comments, and the field's quoted name ("Nome") where it needs one.
QString PrefissaCampo(const QString& condizione, const QString& nome);

// "(Set)" in any letter case replaced by (XX."Set"): the column Set must be
// named with its table, since SET is a reserved word, and the main table is
// known to the SELECT by its alias XX only.
QString SostituisciSet(const QString& formula);

} // namespace query
