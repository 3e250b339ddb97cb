#pragma once
// Side-by-side queries: several SELECTs over the same main table stacked
// with UNION. A locked query is the first part; each added part is a
// header row (kind 9, Nome the main table, Condizione "UNION") and then a
// copy of the first part's rows up to and including its lock row, whose
// copy reads "UNION". The generator runs every part and joins them.
//
// Joined tables of the first part are copied with their headers unchanged,
// so every part repeats the same joins and selects the same columns.
#include "query/sql_generator.h"

#include <QString>
#include <vector>

class QWidget;

namespace query {

class TTabIntTmp;

extern const QString kSelezionareCampo;         // "Selezionare almeno un campo da visualizzare!"
extern const QString kConfermaTogliAffiancata;  // "Elimino l'ultima query affiancata?"
extern const QString kQueryDeveEssereBloccata;  // adding a part to a query without a lock
extern const QString kQuerySenzaAffiancamento;  // removing a part from a query without one

enum class EsitoAffiancamento {
    Fatto,
    NessunCampo,  // the first part shows no field: its copy would select nothing
    NonBloccata,  // no lock row: there is no first part to copy
    NessunaParte, // nothing added to remove
};

struct Affiancamento {
    EsitoAffiancamento esito = EsitoAffiancamento::Fatto;
    std::vector<RigaDefinizione> righe; // unchanged unless Fatto
    bool affiancata = false;            // at least one added part remains
};

// The definition with one more part: the first part's shown fields (kind 1)
// frozen as kind 6, then the header and a copy of the first part as it was
// before freezing, numbered on from the last row.
Affiancamento ConParteAggiunta(const std::vector<RigaDefinizione>& righe, const QString& tabellaPrincipale);

// The definition without its last added part: everything after the end
// row of the part before goes. When only the first part remains its frozen
// fields are shown fields (kind 1) again.
Affiancamento SenzaUltimaParte(const std::vector<RigaDefinizione>& righe);

// Adds a part to the definition (pending edit posted first) as the tool's
// own write, keeping the current row, and sets affiancata. A query without
// a shown field gets the warning kSelezionareCampo, one without a lock
// kQueryDeveEssereBloccata; then nothing changes. True when added.
bool AggiungiUnioneQuery(TTabIntTmp& definizione, const QString& tabellaPrincipale, bool& affiancata,
                         QWidget* owner = nullptr);

// Removes the last added part (the caller asks kConfermaTogliAffiancata
// first) and sets affiancata to whether a part remains. A definition
// without an added part is refused with kQuerySenzaAffiancamento and not
// touched. True when removed.
bool EliminaUltimaQueryAffiancata(TTabIntTmp& definizione, bool& affiancata, QWidget* owner = nullptr);

} // namespace query
