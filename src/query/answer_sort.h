#pragma once
// The sort keys, totals and sums of a query answer, without widgets: the
// digits the sort-and-totals dialog writes into the column codes, the
// ORDER BY lines they give, the answer sorted again with its layout
// restored, the sum of one column and the grouped SUM condition.
#include <QString>
#include <QStringList>
#include <vector>

namespace db { class DataSet; class MemoryData; class Query; }

namespace query {

class CodiciColonna;
class TIBFQuerForm;
class TTabIntTmp;

// The sort dialog holds at most this many keys (positions 01..30).
constexpr int MassimoChiavi = 30;

// A code with D, PP and T rewritten and G kept: posizioneChiave 1..30 makes
// the field that sort key (D from discendente), 0 makes it no key (D and PP
// zero); T is totale.
int CodiceRiscritto(int codice, int posizioneChiave, bool discendente, bool totale);

struct ChiaveOrdinamento {
    int colonna = 0; // the 1-based column number in the answer's SELECT
    bool discendente = false;
};

// The sort keys of the first numeroCampi field numbers, in key position
// order. Two fields with the same position (codes not written by the
// dialog) both stay keys, the lower field number first.
std::vector<ChiaveOrdinamento> ChiaviDaCodici(const CodiciColonna& codici, int numeroCampi);

// The ORDER BY of the keys, one line per key: "ORDER BY", then each column
// number followed by ", " except the last. Every descending key carries its
// own " DESCENDING": one word after the list would reverse only the last key.
// Empty without keys.
QStringList RigheOrderBy(const std::vector<ChiaveOrdinamento>& chiavi);

// The statement without the ORDER BY the sort added: the lines from the
// last one that reads "ORDER BY" to the end are dropped. A statement
// without such a line comes back whole, so nothing of the SELECT itself
// can be lost.
QStringList SenzaOrderBy(const QStringList& sql);

// Gives each answer field listed in the layout table (TabAspRTmp) its width
// Dim, a label cut to Dim characters when its name is longer (else its own
// name), its visibility Vis and its position Pos. A row finds its field by
// NCampo when that field bears the row's name (a name is kept to 27
// characters, and two joined tables may give two columns the same name),
// else by NomeCampo. Rows naming no field are passed over.
void RiapplicaAspetto(db::MemoryData& tabAspRTmp, db::DataSet& risposta);

// How the answer is to be sorted after the dialog.
struct RichiestaOrdinamento {
    db::Query* risposta = nullptr;       // the answer query (TabRispTmp)
    TIBFQuerForm* generatore = nullptr;  // its generator: codes, sorted flag, shown answer
    TTabIntTmp* definizione = nullptr;   // to run the generator's steps again
    QString tabellaPrincipale;
    QString directoryLavoro;
};

enum class EsitoOrdinamento { Ordinata, OrdineTolto, Invariata };

// Sorts the answer by the keys in the generator's codes: the ORDER BY by
// column number replaces the one a previous sort added, or is removed when
// no key is left; the sorted flag follows. An answer shown through a work
// table (running sum, integer part) is selected again from the definition
// and its steps run again on the sorted rows, a running sum's own order
// first. On a database error the previous statement is reopened and the
// error is thrown on.
EsitoOrdinamento OrdinaRisposta(const RichiestaOrdinamento& richiesta);

// What a column code belongs to across runs: the answer field's origin in
// the database (RELATION.FIELD, empty for a computed column) and its name.
struct IdentitaCampo {
    QString origine;
    QString nome;
    friend bool operator==(const IdentitaCampo&, const IdentitaCampo&) = default;
};

// The identity of every field of the shown answer by field number: the
// answer query's own fields, then the computed columns of a work table.
std::vector<IdentitaCampo> IdentitaCampi(const db::DataSet& mostrata, const db::Query& risposta);

// A new run may put the fields at other numbers: each code moves from its
// field's number in prima to the number the same field has in dopo (the
// n-th field of an identity to the n-th of the same identity), so keys,
// totals and grouping stay on their field. A field gone takes its code
// with it; the keys left are numbered again from 1 in their order. The
// names of the fields gone that were sort keys or totalled come back.
QStringList SeguiCampi(CodiciColonna& codici, const std::vector<IdentitaCampo>& prima,
                       const std::vector<IdentitaCampo>& dopo);

// What the user is told when a new run left out fields that were sort
// keys or totalled.
QString MessaggioCampiTolti(const QStringList& nomi);

// Why sort keys cannot take the rows of a running sum out of the order the
// sum runs in: the sum's own order list comes first, so the keys only order
// rows that are equal on it. Empty when the shown answer has no running
// sum with an order list of its own.
QString AvvisoOrdineSomma(const RichiestaOrdinamento& richiesta);

// The number of fields of the shown answer that can be sort keys: all of
// them, except the computed columns a work table adds after the answer's.
int CampiOrdinabili(const db::DataSet& mostrata, const db::Query& risposta);

// The sum of a field (by field number) over every row of the answer, as
// floating point, nulls counting 0; the current row is kept.
double SommaColonna(db::DataSet& risposta, int campo);
// The total as the sum dialog shows it: "%.2n", empty for exactly 0.
QString TestoSomma(double totale);

// "(Calc (Sum(campo)) as titolo)".
QString CondizioneCalcSomma(const QString& campo, const QString& titolo);

enum class EsitoCalcSomma { Scritta, CampoAssente, TroppoLunga };

// Writes the grouped sum into the condition of the field row whose Nome is
// exactly campo, and posts it. No such row: nothing is written. A text too
// long for a row is refused with the tool's message.
EsitoCalcSomma ScriviCalcSomma(TTabIntTmp& definizione, const QString& campo, const QString& titolo);

} // namespace query
