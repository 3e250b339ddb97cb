// When a closing grid stores its layout again: the stored rows against the
// columns on screen, without a database.
#include "grid/layout_store.h"
#include "grid/sort_store.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Builds a stored row for campo with origin VRUNPNOTA.campo, caption equal to the field name, and
// a null sort value unless one is given.
grid::LayoutRow riga(const char* campo, int posizione, int larghezza, const QVariant& ordinamento = {})
{
    grid::LayoutRow r;
    r.nomeCampo = QLatin1String(campo);
    r.origine = QStringLiteral("VRUNPNOTA.") + r.nomeCampo;
    r.nomeColonna = r.nomeCampo;
    r.posizione = posizione;
    r.larghezza = larghezza;
    r.ordinamento = ordinamento;
    return r;
}

TEST(LayoutChanges, StoredRowsAgainstTheScreen)
{
    // The current sort matches the stored DATA row's ascending value, so the unmodified case has
    // nothing to report.
    grid::SortState perData;
    perData.modo = grid::ModoOrdinamento::Singolo;
    perData.singola = {QStringLiteral("DATA"), QStringLiteral("VRUNPNOTA.DATA"), 1, grid::kAscending};

    const QList<grid::LayoutRow> salvate = {riga("ID", 0, 60), riga("DATA", 1, 80, grid::kAscending),
                                            riga("IMPORTO", 2, 100)};
    using Modifica = std::function<void(QList<grid::LayoutRow>&, grid::SortState&)>;
    struct Caso {
        const char* cosa;
        Modifica modifica;
        bool cambiato;
    };
    // Each case changes one thing on the screen side. Width, order, the set of fields and the sort
    // count as changes; caption, colour and visibility edits alone leave the answer false.
    const Caso casi[] = {
        {"nothing moved", [](auto&, auto&) {}, false},
        {"caption, colour and visibility are not its business",
         [](QList<grid::LayoutRow>& r, grid::SortState&) {
             r[0].nomeColonna = QStringLiteral("Numero");
             r[0].coloreColonna = 0xFF;
             r[0].visibile = 0;
         },
         false},
        {"a column widened", [](QList<grid::LayoutRow>& r, grid::SortState&) { r[2].larghezza = 120; }, true},
        {"a field without a column", [](QList<grid::LayoutRow>& r, grid::SortState&) { r[2].larghezza = -1; }, true},
        {"two columns swapped", [](QList<grid::LayoutRow>& r, grid::SortState&) { r.swapItemsAt(0, 2); }, true},
        {"a field more", [](QList<grid::LayoutRow>& r, grid::SortState&) { r << riga("NOTE", 3, 50); }, true},
        {"a field less", [](QList<grid::LayoutRow>& r, grid::SortState&) { r.removeLast(); }, true},
        {"the sort turned round",
         [](QList<grid::LayoutRow>&, grid::SortState& s) { s.singola.direzione = grid::kDescending; }, true},
        {"sorted on another field",
         [](QList<grid::LayoutRow>&, grid::SortState& s) { s.singola.campo = QStringLiteral("IMPORTO"); }, true},
    };
    for (const Caso& c : casi) {
        // A fresh copy for each case keeps one case's edit out of the next.
        QList<grid::LayoutRow> attuali = salvate;
        grid::SortState sort = perData;
        c.modifica(attuali, sort);
        EXPECT_EQ(grid::aspettoCambiato(salvate, attuali, sort), c.cambiato) << c.cosa;
    }

    // A stored row out of place counts as a change even when the screen
    // agrees with the order the rows came in.
    QList<grid::LayoutRow> fuoriPosto = salvate;
    // Stored positions become 0, 5, 2 against screen positions 0, 1, 2, and that one mismatch at
    // DATA is enough to make the answer true.
    fuoriPosto[1].posizione = 5;
    EXPECT_TRUE(grid::aspettoCambiato(fuoriPosto, salvate, perData));
}

} // namespace
