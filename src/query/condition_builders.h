#pragma once
// The condition texts the condition grid's keys write into a definition row,
// built without any widget: the caller shows the dialog, hands its outputs
// here and writes the answer into the row's Condizione.
//
// A value the user typed for a text or date field is spliced between single
// quotes with its quotes doubled, so O'Neil is looked for instead of ending
// the literal. On a text field both sides are compared in capitals
// (UPPER(N)=UPPER('v')): the generator writes a typed condition in
// capitals, quoted values included, and the value must still find rows
// stored in any letter case. A number is read in the program's own format
// (grouping points, decimal comma) and written as the SQL number of exactly
// that value, so no typed text reaches the statement as SQL. Dates are read
// strictly and written day first ('gg/mm/aaaa'): the generator turns quoted
// dates month first when it reads a literal condition on a date field. The
// field is named as SQL needs it (NomeSql: "Nome" quoted, with its letter).
#include "db/field.h"

#include <QString>
#include <optional>

namespace query {

// Date and date-time fields are asked for dates (the range dialog in its
// "Data" mode, the date dialog); every other field for a value.
bool tipoData(db::FieldType tipo);
// Date, time and date-time fields: a quoted date in their conditions is read
// day first.
bool tipoDataOra(db::FieldType tipo);

// A value typed for a field of type tipo as it stands in SQL: a number
// parsed in the program's own format and written as a SQL number; a date
// (date and date-time fields) parsed strictly and quoted day first in the
// short date format; anything else quoted as typed, its quotes doubled.
// Nothing, with the Italian reason in *errore, when the text is not a value
// of that type (an empty text is no number and no date).
std::optional<QString> valoreSql(db::FieldType tipo, const QString& testo, QString* errore = nullptr);
// The mode text the range dialog receives for a field of type tipo:
// "Data" or "Valore".
QString modoRange(db::FieldType tipo);

// What the range dialog hands back; an empty text is a bound not given.
struct ValoriRange {
    QString dataDa;    // EditData1
    QString dataA;     // EditData2
    QString valoreDa;  // Edit1
    QString valoreA;   // Edit2
};

// F6: the condition for the range on field nome of type tipo.
// - Dates given: (N>='da')AND(N<='a'), or the one bound given; on a field
//   that is not a date, time or date-time the condition becomes empty.
// - Values given (they win over dates): the same forms, each value written
//   by valoreSql.
// No bound given at all, or a bound that is no value of the field's type
// (the dialog refuses those first): nothing to write.
std::optional<QString> condizioneRange(const QString& nome, db::FieldType tipo, const ValoriRange& valori);

// F10: (N=v) with the value written by valoreSql, in capitals on both sides
// for a text field. Nothing when the value is no value of the field's type.
std::optional<QString> condizioneValore(const QString& nome, db::FieldType tipo, const QString& valore);

// A comparison of the field with a value, "<", ">", "=", "<=", ">=" or "<>":
// what F10 writes with "=", and what a condition typed as an operator and a
// value ("> 1000", "<>ABC") means.
std::optional<QString> confronto(const QString& nome, db::FieldType tipo, const QString& operatore,
                                 const QString& valore, QString* errore = nullptr);

// F7: the condition the generator recognises as a computed answer column:
// (CALC (formula)) or, with an answer name, (CALC (formula) AS name).
QString condizioneFormula(const QString& formula, const QString& nomeRisposta);

// F4 looks only at the first character: an empty condition gets "(", one
// that opens with "(" gets ")" at the end, any other gets "(" in front.
struct EsitoParentesi {
    QString condizione;
    // True when the user goes on typing inside the bracket just opened: the
    // grid starts editing the cell.
    bool editaCella = false;
};
EsitoParentesi parentesi(const QString& condizione);

// F9: the condition editor's text on one line, every carriage return and
// line feed removed (not replaced: the user broke the line only to read it).
QString togliACapo(const QString& testo);

} // namespace query
