/*
 * Splits the definition rows into one segment per table, builds the dialog's table list and field
 * list from those segments, and rebuilds the rows from the field states the user set.
 * ElencoTabelle numbers LEFT JOIN headers in the same order as segmenti, so a segment's tabella, a
 * VoceCampo's tabella and a position in the table list all agree. RiscriviDefinizione walks the
 * same segments: it copies unchosen ones whole, rebuilds chosen ones through campiScelti, then
 * renumbers. ScriviDefinizione writes the result back over the table.
 */
#include "query/visible_fields.h"

#include "query/query_tables.h"

#include <QScopeGuard>

namespace query {

const QString kMessaggioQueryBloccata = QStringLiteral("Attenzione: operazione non possibile, la Query è bloccata!");

namespace {

// A run of definition rows that belongs to one table: the main table's
// fields before the first join header, or a join header with its links and
// the rows that follow it up to the next header.
struct Segmento {
    size_t inizio = 0;
    size_t campi = 0; // the first row after the header and its links
    size_t fine = 0;  // one past the last row
    int tabella = -1; // its position in the table list; -1 when not listed
};

// A LEFT JOIN header written "T = A" names a table the dialog lists.
bool testataElencata(const RigaDefinizione& riga)
{
    // The "=" must be at position 2 or later, as in "T = A". Any other header, a RIGHT JOIN one
    // included, gets tabella -1 and is carried over as it stands.
    return riga.mostra == TestataLeft && riga.nome.indexOf(QLatin1Char('=')) >= 2;
}

std::vector<Segmento> segmenti(const std::vector<RigaDefinizione>& definizione)
{
    std::vector<Segmento> elenco;
    size_t i = 0;
    // The main table has no header or link rows, so its segment starts at 0 with campi 0 and takes
    // list position 0. For example, headers at rows 3 and 7 of 10 give [0,3), [3,7) and [7,10).
    while (i < definizione.size() && !TestataJoin(definizione[i].mostra))
        ++i;
    elenco.push_back({0, 0, i, 0});
    int elencate = 0;
    while (i < definizione.size()) {
        Segmento segmento;
        segmento.inizio = i;
        size_t k = i + 1;
        // Link rows right after a header belong to the join, and campi marks where that table's
        // field rows begin.
        while (k < definizione.size() && RigaCollegamento(definizione[k].mostra))
            ++k;
        segmento.campi = k;
        while (k < definizione.size() && !TestataJoin(definizione[k].mostra))
            ++k;
        segmento.fine = k;
        // Only listed headers take a number. A RIGHT JOIN between two LEFT JOINs therefore leaves
        // the second LEFT JOIN at 2, its place in ElencoTabelle.
        segmento.tabella = testataElencata(definizione[i]) ? ++elencate : -1;
        elenco.push_back(segmento);
        i = k;
    }
    return elenco;
}

// A row that carries something the user made: it is in the answer, or it
// has a condition.
bool portaQualcosa(const RigaDefinizione& riga)
{
    return CampoInRisposta(riga.mostra) || !riga.condizione.isEmpty();
}

// The table's first field row of that name; -1 when none.
int primaRiga(const std::vector<RigaDefinizione>& definizione, const Segmento& segmento, const QString& nome)
{
    for (size_t k = segmento.campi; k < segmento.fine; ++k) {
        if (RigaCampo(definizione[k].mostra) && definizione[k].nome == nome)
            return static_cast<int>(k);
    }
    return -1;
}

void copia(const std::vector<RigaDefinizione>& definizione, size_t da, size_t a, std::vector<RigaDefinizione>& righe)
{
    righe.insert(righe.end(), definizione.begin() + static_cast<std::ptrdiff_t>(da),
                 definizione.begin() + static_cast<std::ptrdiff_t>(a));
}

// The field rows of a chosen table, from the list, then its rows the list
// does not stand for.
void campiScelti(const std::vector<RigaDefinizione>& definizione, const Segmento& segmento,
                 const std::vector<VoceCampo>& voci, std::vector<RigaDefinizione>& righe)
{
    // Marks each field row of the segment that the list stands for. Unmarked rows are appended
    // after the list's fields, in their original order.
    std::vector<bool> presa(segmento.fine - segmento.campi, false);
    for (const VoceCampo& voce : voci) {
        if (voce.tabella != segmento.tabella || voce.stato == IntestazioneTabella)
            continue;
        const int prima = primaRiga(definizione, segmento, voce.nome);
        // Further bare rows of the same field follow the field's choice; a
        // further row that carries something stays, below.
        for (size_t k = segmento.campi; k < segmento.fine; ++k) {
            const RigaDefinizione& riga = definizione[k];
            if (RigaCampo(riga.mostra) && riga.nome == voce.nome
                && (static_cast<int>(k) == prima || !portaQualcosa(riga)))
                presa[k - segmento.campi] = true;
        }
        // A first row that carries something is kept unchanged whatever the state. Otherwise
        // states 1 and 2 give a fresh hidden row with number 0 and no condition, and state 0 drops
        // the field. For example, F shown at row 5 and bare at row 8: both are marked, only row 5
        // is emitted.
        if (prima >= 0 && portaQualcosa(definizione[static_cast<size_t>(prima)]))
            righe.push_back(definizione[static_cast<size_t>(prima)]);
        else if (voce.stato == CampoTenuto || voce.stato == CampoFisso)
            righe.push_back({0, voce.nome, CampoNascosto, QString()});
    }
    for (size_t k = segmento.campi; k < segmento.fine; ++k) {
        if (!presa[k - segmento.campi])
            righe.push_back(definizione[k]);
    }
}

} // namespace

void ScriviDefinizione(TTabIntTmp& definizione, const std::vector<RigaDefinizione>& righe)
{
    // The guard re-enables controls on every exit, an exception thrown by a write included.
    TTabIntTmp::Scrittura scrittura(definizione);
    definizione.disableControls();
    const auto riabilita = qScopeGuard([&] { definizione.enableControls(); });
    definizione.fetchAll();
    definizione.first();
    for (const RigaDefinizione& riga : righe) {
        // Old rows are overwritten in place, and rows are appended only once the old ones run out,
        // so a longer list grows the table.
        if (definizione.eof())
            definizione.append();
        else
            definizione.edit();
        definizione.Numero()->setAsInteger(riga.numero);
        definizione.Nome()->setAsString(riga.nome);
        definizione.Mostra()->setAsInteger(riga.mostra);
        definizione.Condizione()->setAsString(riga.condizione);
        definizione.post();
        definizione.next();
    }
    // A shorter list leaves old rows at the end, deleted from the last back. For example, 12 old
    // rows and 9 new lose rows 10 to 12.
    while (definizione.recordCount() > static_cast<int>(righe.size())) {
        definizione.last();
        definizione.deleteRecord();
    }
    definizione.first();
}

QString MotivoRifiuto(const std::vector<RigaDefinizione>& definizione)
{
    for (const RigaDefinizione& riga : definizione) {
        if (RigaFineParte(riga.mostra))
            return kMessaggioQueryBloccata;
    }
    return QString();
}

std::vector<TabellaElencata> ElencoTabelle(const std::vector<RigaDefinizione>& definizione,
                                           const QString& tabellaPrincipale, const QString& prefissoPercorso)
{
    // The main table has no path or letter, so IntestazioneDi gives only its name.
    std::vector<TabellaElencata> tabelle{{tabellaPrincipale, QString(), QString(), false}};
    for (const Segmento& segmento : segmenti(definizione)) {
        // Skips the main segment (0) and unlisted headers (-1), so entries 1, 2, ... follow
        // segment order.
        if (segmento.tabella <= 0)
            continue;
        const RigaDefinizione& testata = definizione[segmento.inizio];
        QString percorso = testata.condizione;
        // A Condizione with ":" as its second character, as in "C:...", is taken as a full path;
        // any other gets prefissoPercorso in front.
        if (percorso.mid(1, 1) != QLatin1String(":"))
            percorso.prepend(prefissoPercorso);
        // The cut one character before "=" drops the space, and the letter is the header's last
        // character: "CLIENTI = B" gives "CLIENTI" and "B".
        tabelle.push_back({testata.nome.left(testata.nome.indexOf(QLatin1Char('=')) - 1), percorso,
                           testata.nome.right(1), false});
    }
    return tabelle;
}

QString IntestazioneDi(const TabellaElencata& tabella)
{
    return tabella.lettera.isEmpty() ? tabella.nome : tabella.nome + QStringLiteral(" = ") + tabella.lettera;
}

std::vector<VoceCampo> ElencoCampi(const std::vector<RigaDefinizione>& definizione,
                                   const std::vector<TabellaElencata>& tabelle, const CampiTabellaFn& campiTabella)
{
    const std::vector<Segmento> elenco = segmenti(definizione);
    std::vector<VoceCampo> voci;
    for (const Segmento& segmento : elenco) {
        if (segmento.tabella < 0 || segmento.tabella >= static_cast<int>(tabelle.size()))
            continue;
        const TabellaElencata& tabella = tabelle[static_cast<size_t>(segmento.tabella)];
        if (!tabella.scelta)
            continue;
        voci.push_back({IntestazioneDi(tabella), IntestazioneTabella, segmento.tabella});
        for (const QString& campo : campiTabella(tabella, segmento.tabella)) {
            // Fields of a joined table are named with its letter, as the definition names them
            // ("B.CODICE"); main-table fields stay bare.
            const QString nome = tabella.lettera.isEmpty() ? campo : tabella.lettera + QLatin1Char('.') + campo;
            const int prima = primaRiga(definizione, segmento, nome);
            // Only the first row of a name counts: a hidden first row without a condition gives 1
            // even when a later row of that field is shown.
            const int stato = prima < 0 ? CampoSenzaRiga
                              : portaQualcosa(definizione[static_cast<size_t>(prima)]) ? CampoFisso
                                                                                          : CampoTenuto;
            voci.push_back({nome, stato, segmento.tabella});
        }
    }
    return voci;
}

int StatoCommutato(int stato)
{
    if (stato == CampoSenzaRiga)
        return CampoTenuto;
    if (stato == CampoTenuto)
        return CampoSenzaRiga;
    return stato;
}

int StatoVisibile(int stato)
{
    return stato == CampoSenzaRiga ? CampoTenuto : stato;
}

int StatoInvisibile(int stato)
{
    return stato == CampoTenuto ? CampoSenzaRiga : stato;
}

Riscrittura RiscriviDefinizione(const std::vector<RigaDefinizione>& definizione,
                                const std::vector<TabellaElencata>& tabelle, const std::vector<VoceCampo>& voci)
{
    Riscrittura esito;
    // A locked definition returns at once with riuscita false and no rows.
    esito.messaggio = MotivoRifiuto(definizione);
    if (!esito.messaggio.isEmpty())
        return esito;
    for (const Segmento& segmento : segmenti(definizione)) {
        const bool scelta = segmento.tabella >= 0 && segmento.tabella < static_cast<int>(tabelle.size())
                            && tabelle[static_cast<size_t>(segmento.tabella)].scelta;
        if (!scelta) {
            copia(definizione, segmento.inizio, segmento.fine, esito.righe);
            continue;
        }
        // Header and link rows pass unchanged; only the rows from campi on are rebuilt.
        copia(definizione, segmento.inizio, segmento.campi, esito.righe);
        campiScelti(definizione, segmento, voci, esito.righe);
    }
    // Numbering is redone over the whole result, since fresh rows carry 0 and copied rows still
    // hold their old numbers.
    int numero = 0;
    for (RigaDefinizione& riga : esito.righe)
        riga.numero = ++numero;
    esito.riuscita = true;
    return esito;
}

} // namespace query
