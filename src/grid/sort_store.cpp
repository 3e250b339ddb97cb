/*
 * Converts between a grid's SortState and the Ordinamento values of its stored layout rows.
 * ordinamentoDaRighe builds a state from the rows, starting from the grid's current one.
 * ordinamentoDelCampo gives the value each row is saved with. ordinamentoCambiato compares a state
 * with stored rows key by key.
 */
#include "grid/sort_store.h"

#include <algorithm>
#include <cstdlib>

namespace grid {

namespace {

// A row carries a sort only when its Ordinamento is a valid, non-null variant.
bool haValore(const LayoutRow& riga)
{
    return riga.ordinamento.isValid() && !riga.ordinamento.isNull();
}

} // namespace

SortState ordinamentoDaRighe(const QList<LayoutRow>& righe, const SortState& attuale,
                             const EspressioneCampo& espressione)
{
    // Starts from the current state, so a decided mode stays as it is and a stored 0 leaves the
    // single key untouched.
    SortState risultato = attuale;
    if (risultato.modo == ModoOrdinamento::Indeciso) {
        // Any value beyond plus or minus 2, such as 10 or -20, marks a list.
        const bool multiplo = std::any_of(righe.begin(), righe.end(), [](const LayoutRow& riga) {
            return haValore(riga) && ordinamentoMultiplo(riga.ordinamento.toInt());
        });
        risultato.modo = multiplo ? ModoOrdinamento::Multiplo : ModoOrdinamento::Singolo;
    }
    if (risultato.modo == ModoOrdinamento::Singolo) {
        const auto prima = std::find_if(righe.begin(), righe.end(), haValore);
        if (prima == righe.end()) {
            risultato.singola = SortKey();
        } else if (const int valore = prima->ordinamento.toInt(); valore != 0) {
            // The stored value is used as the direction as it is: 1 is ascending and 2 descending.
            risultato.singola.direzione = valore;
            risultato.singola.campo = prima->nomeCampo;
            risultato.singola.espressione = espressione(prima->nomeCampo, prima->origine);
            risultato.singola.colonna = prima->posizione;
        }
        return risultato;
    }
    QList<LayoutRow> chiavi;
    for (const LayoutRow& riga : righe)
        if (haValore(riga))
            chiavi << riga;
    // Ordered by the size of the code, so -20, 10, 30 becomes 10, -20, 30; stable_sort keeps the
    // layout order for equal sizes.
    std::stable_sort(chiavi.begin(), chiavi.end(), [](const LayoutRow& a, const LayoutRow& b) {
        return std::abs(a.ordinamento.toInt()) < std::abs(b.ordinamento.toInt());
    });
    risultato.chiavi.clear();
    for (const LayoutRow& riga : chiavi) {
        const int valore = riga.ordinamento.toInt();
        if (valore == 0)
            continue;
        SortKey key;
        // A negative code is descending and a positive one ascending.
        key.direzione = valore < 1 ? kDescending : kAscending;
        key.campo = riga.nomeCampo;
        key.espressione = espressione(riga.nomeCampo, riga.origine);
        key.colonna = riga.posizione;
        risultato.chiavi << key;
    }
    return risultato;
}

QVariant ordinamentoDelCampo(const SortState& ordinamento, const QString& nomeCampo)
{
    // nomeCampo is compared exactly as given; SalvaAspettoGriglia passes upper-case names.
    if (ordinamento.modo == ModoOrdinamento::Singolo && !ordinamento.singola.campo.isEmpty() && nomeCampo == ordinamento.singola.campo)
        return ordinamento.singola.direzione;
    if (ordinamento.modo == ModoOrdinamento::Multiplo)
        for (int k = 0; k < ordinamento.chiavi.size(); ++k)
            if (ordinamento.chiavi[k].campo.toUpper() == nomeCampo)
                return ordinamentoChiave(k, ordinamento.chiavi[k].direzione);
    return QVariant();
}

bool ordinamentoCambiato(const SortState& ordinamento, const QList<LayoutRow>& righe)
{
    if (ordinamento.modo == ModoOrdinamento::Singolo) {
        for (const LayoutRow& riga : righe)
            if (riga.nomeCampo.toUpper() == ordinamento.singola.campo)
                return !haValore(riga) || riga.ordinamento.toInt() != ordinamento.singola.direzione;
    } else if (ordinamento.modo == ModoOrdinamento::Multiplo) {
        for (int k = 0; k < ordinamento.chiavi.size(); ++k)
            for (const LayoutRow& riga : righe)
                if (riga.nomeCampo.toUpper() == ordinamento.chiavi[k].campo.toUpper()
                    && (!haValore(riga)
                        || riga.ordinamento.toString() != ordinamentoChiave(k, ordinamento.chiavi[k].direzione)))
                    return true;
    }
    // An undecided mode, or a state with no matching rows, reports no change.
    return false;
}

} // namespace grid
