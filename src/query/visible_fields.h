#pragma once
// What the visible-fields dialog decides, without its widgets: which tables
// it lists, the state of every field of the tables the user chose, and the
// query definition rewritten from those states in the canonical order (the
// main table's fields, then each joined table with its header, its links
// and its fields), rows numbered from 1.
//
// The rewrite loses nothing the user made. A field that is shown or carries
// a condition keeps its row whatever state it is given; rows the field list
// does not stand for (the tables joined with RIGHT JOIN, which the dialog
// does not list, fields a table no longer has, a second row of a field that
// carries something) are carried over unchanged, in their place among the
// tables. A locked query, whose lock row may end side-by-side parts that
// repeat its rows, is not rewritten at all.
#include "query/sql_generator.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace query {

class TTabIntTmp;

// The message that refuses a definition with a lock row (or the end row of
// a side-by-side part): the same the tool gives for a locked query.
extern const QString kMessaggioQueryBloccata;

// A table of the dialog's list: the main table first, without a letter,
// then every table joined with a LEFT JOIN header, in definition order.
struct TabellaElencata {
    QString nome;
    // The header's prefix of the table name (path), for a joined table.
    QString percorso;
    QString lettera;
    bool scelta = false;
};

// The states of a row of the field list (its Selezione).
enum StatoCampo : int {
    CampoSenzaRiga = 0,      // the field has no definition row
    CampoTenuto = 1,         // a hidden row without condition
    CampoFisso = 2,          // shown or conditioned: its row stays as it is
    IntestazioneTabella = 9, // the heading of a chosen table
};

// A row of the field list: a chosen table's heading, or one of its fields
// named as the definition names it (bare, or "A.F" for a joined table).
struct VoceCampo {
    QString nome;
    int stato = CampoSenzaRiga;
    int tabella = 0; // its table's position in the list
};

// Replaces the definition's rows with righe, row by row, as the tool's own
// write (the table's protection is lifted for it); the cursor ends on the
// first row.
void ScriviDefinizione(TTabIntTmp& definizione, const std::vector<RigaDefinizione>& righe);

// Why the dialog must not rewrite this definition; empty when it may.
QString MotivoRifiuto(const std::vector<RigaDefinizione>& definizione);

// The table list: the main table, then one entry per LEFT JOIN header ("T =
// A": the name before " =", the last character as letter), its path being
// the header's Condizione, prefixed with prefissoPercorso unless it has ":"
// at position 2. Nothing is chosen.
std::vector<TabellaElencata> ElencoTabelle(const std::vector<RigaDefinizione>& definizione,
                                           const QString& tabellaPrincipale, const QString& prefissoPercorso);

// The heading a chosen table has in the field list: its name, plus " = "
// and its letter for a joined table.
QString IntestazioneDi(const TabellaElencata& tabella);

// The database fields of the table at position posizione of the list, in
// their definition order; throws when the table cannot be opened.
using CampiTabellaFn = std::function<QStringList(const TabellaElencata& tabella, int posizione)>;

// The field list: for each chosen table in list order, its heading and then
// one entry per database field, its state taken from the table's first
// definition row of that name (2 when shown or conditioned, 1 when hidden
// without condition, 0 without a row). Exceptions of campiTabella pass.
std::vector<VoceCampo> ElencoCampi(const std::vector<RigaDefinizione>& definizione,
                                   const std::vector<TabellaElencata>& tabelle, const CampiTabellaFn& campiTabella);

// The toggles of a field's state: a double click or F3 flips 0 and 1;
// "Rendi tutto vis." makes every 0 a 1, "Rendi tutto invis." every 1 a 0.
// Headings and fixed fields never change.
int StatoCommutato(int stato);
int StatoVisibile(int stato);
int StatoInvisibile(int stato);

struct Riscrittura {
    bool riuscita = false;
    QString messaggio; // why not, when it did not succeed
    std::vector<RigaDefinizione> righe;
};

// The definition rewritten from the list. A chosen table gets its link rows
// unchanged, then one row per field of state 1 (hidden, no condition) or 2
// (its first row unchanged), in the list's order, then its rows the list
// does not stand for; a table not chosen, and a table the list leaves out,
// keeps its rows as they are. Rows are numbered 1, 2, ...
Riscrittura RiscriviDefinizione(const std::vector<RigaDefinizione>& definizione,
                                const std::vector<TabellaElencata>& tabelle, const std::vector<VoceCampo>& voci);

} // namespace query
