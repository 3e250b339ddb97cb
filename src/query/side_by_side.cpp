/*
 * Adds and removes UNION parts of a query definition. ConParteAggiunta and SenzaUltimaParte work
 * only on row vectors and return an outcome with the new rows. The two tool entry points first
 * post any pending edit, then read the rows with LeggiDefinizione and run the pure function. On
 * refusal they show a warning; otherwise they write the rows back through scrivi and pass the
 * resulting affiancata flag to the caller.
 */
#include "query/side_by_side.h"

#include "query/query_lock.h"
#include "query/query_tables.h"
#include "query/visible_fields.h"
#include "ui/message_box.h"

#include <algorithm>

namespace query {

const QString kSelezionareCampo = QStringLiteral("Selezionare almeno un campo da visualizzare!");
const QString kConfermaTogliAffiancata = QStringLiteral("Elimino l'ultima query affiancata?");
const QString kQueryDeveEssereBloccata =
    QStringLiteral("Attenzione: operazione non possibile, la Query deve essere bloccata!");
const QString kQuerySenzaAffiancamento =
    QStringLiteral("Attenzione: operazione non possibile, la Query deve avere almeno un affiancamento!");

namespace {

// Both the header row of an added part and the copy of its end row carry this condition;
// SenzaUltimaParte relies on the latter.
const QString kUnion = QStringLiteral("UNION");

void postaModifiche(TTabIntTmp& definizione)
{
    // Posting first makes an unsaved row part of what LeggiDefinizione reads.
    if (definizione.state() == db::DataSet::State::Edit || definizione.state() == db::DataSet::State::Insert)
        definizione.post();
}

// The definition rewritten, the cursor back on the row of the same
// position (or the last one when that row went).
void scrivi(TTabIntTmp& definizione, const std::vector<RigaDefinizione>& righe)
{
    const int riga = definizione.recNo();
    ScriviDefinizione(definizione, righe);
    // Clamped because a removal can shorten the table: with the cursor on row 12 of a result of 8
    // rows, it lands on 8.
    if (riga > 0 && definizione.recordCount() > 0)
        definizione.setRecNo(std::min(riga, definizione.recordCount()));
}

} // namespace

Affiancamento ConParteAggiunta(const std::vector<RigaDefinizione>& righe, const QString& tabellaPrincipale)
{
    Affiancamento risultato{EsitoAffiancamento::Fatto, righe, HaPartiAffiancate(righe)};
    // The first end row closes the first part; later end rows belong to added parts.
    const auto blocco =
        std::find_if(righe.begin(), righe.end(), [](const RigaDefinizione& r) { return RigaFineParte(r.mostra); });
    if (blocco == righe.end()) {
        risultato.esito = EsitoAffiancamento::NonBloccata;
        return risultato;
    }
    const auto fine = blocco + 1;
    // The new part is a copy of the first one, so that is where a field
    // must be shown (after the first addition, frozen as kind 6).
    if (std::none_of(righe.begin(), fine, [](const RigaDefinizione& r) { return CampoInRisposta(r.mostra); })) {
        risultato.esito = EsitoAffiancamento::NessunCampo;
        return risultato;
    }

    std::vector<RigaDefinizione>& nuove = risultato.righe;
    // Points into the copy at the same offset, so only the first part's rows are frozen.
    const auto fineNuove = nuove.begin() + (fine - righe.begin());
    for (auto riga = nuove.begin(); riga != fineNuove; ++riga) {
        if (riga->mostra == CampoMostrato)
            riga->mostra = CampoPrimaParte;
    }
    // Numbering continues from the last row's Numero: after 14, the header is 15 and the copies
    // follow from 16.
    int numero = righe.back().numero + 1;
    nuove.push_back({numero, tabellaPrincipale, TestataLeft, kUnion});
    // Copied from the rows as they were before freezing.
    for (auto riga = righe.begin(); riga != fine; ++riga) {
        RigaDefinizione copia = *riga;
        copia.numero = ++numero;
        // Only the copied end row gets the UNION condition; the first part's own end row keeps its
        // condition.
        if (RigaFineParte(copia.mostra))
            copia.condizione = kUnion;
        nuove.push_back(copia);
    }
    risultato.affiancata = true;
    return risultato;
}

Affiancamento SenzaUltimaParte(const std::vector<RigaDefinizione>& righe)
{
    // Starts as refused, with the rows unchanged, until an added part is found.
    Affiancamento risultato{EsitoAffiancamento::NessunaParte, righe, HaPartiAffiancate(righe)};
    std::vector<size_t> finiParte;
    for (size_t i = 0; i < righe.size(); ++i) {
        if (RigaFineParte(righe[i].mostra))
            finiParte.push_back(i);
    }
    // A first part and at least one added part, or nothing to remove.
    if (!risultato.affiancata || finiParte.size() < 2)
        return risultato;

    // With end rows at 4, 10 and 16, rows 0 to 10 remain.
    const size_t finePrecedente = finiParte[finiParte.size() - 2];
    risultato.righe.resize(finePrecedente + 1);
    // The remaining last row is an end row. Its condition reads UNION only when it is a copy,
    // which means an added part is still there.
    risultato.affiancata = risultato.righe.back().condizione == kUnion;
    if (!risultato.affiancata) {
        for (RigaDefinizione& riga : risultato.righe) {
            if (riga.mostra == CampoPrimaParte)
                riga.mostra = CampoMostrato;
        }
    }
    risultato.esito = EsitoAffiancamento::Fatto;
    return risultato;
}

bool AggiungiUnioneQuery(TTabIntTmp& definizione, const QString& tabellaPrincipale, bool& affiancata,
                         QWidget* owner)
{
    postaModifiche(definizione);
    // The switch only decides on refusal; a Fatto result is always written back.
    const Affiancamento risultato = ConParteAggiunta(LeggiDefinizione(definizione), tabellaPrincipale);
    switch (risultato.esito) {
    case EsitoAffiancamento::NessunCampo:
        ui::messageBox(kSelezionareCampo, ui::MessageKind::Warning, ui::ButtonOk, owner);
        return false;
    case EsitoAffiancamento::NonBloccata:
        ui::messageBox(kQueryDeveEssereBloccata, ui::MessageKind::Warning, ui::ButtonOk, owner);
        return false;
    case EsitoAffiancamento::NessunaParte:
    case EsitoAffiancamento::Fatto:
        break;
    }
    scrivi(definizione, risultato.righe);
    affiancata = risultato.affiancata;
    return true;
}

bool EliminaUltimaQueryAffiancata(TTabIntTmp& definizione, bool& affiancata, QWidget* owner)
{
    postaModifiche(definizione);
    const Affiancamento risultato = SenzaUltimaParte(LeggiDefinizione(definizione));
    // Every outcome but Fatto is refused, and the definition is not touched.
    if (risultato.esito != EsitoAffiancamento::Fatto) {
        ui::messageBox(kQuerySenzaAffiancamento, ui::MessageKind::Warning, ui::ButtonOk, owner);
        return false;
    }
    scrivi(definizione, risultato.righe);
    affiancata = risultato.affiancata;
    return true;
}

} // namespace query
