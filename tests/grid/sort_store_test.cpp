// Reading a grid's sort out of its stored layout rows and writing it back,
// without a database: the rows are built here as the layout table holds them.
#include "grid/sort_store.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using grid::kAscending;
using grid::kDescending;

// Builds a layout row whose origin is MOVIMENTI. followed by the field name. `ordinamento` is the
// stored sort value as the table holds it, which may be null, a number or text.
grid::LayoutRow riga(const char* campo, const QVariant& ordinamento, int posizione)
{
    grid::LayoutRow r;
    r.nomeCampo = QLatin1String(campo);
    r.origine = QStringLiteral("MOVIMENTI.") + r.nomeCampo;
    r.posizione = posizione;
    r.ordinamento = ordinamento;
    return r;
}

// The ORDER BY text the host would give: a marker around the origin, so the
// test sees which row a key came from and that the expression was asked.
QString espressione(const QString&, const QString& origine)
{
    return QLatin1Char('<') + origine + QLatin1Char('>');
}

// One expected key: field name, direction and grid column.
struct Chiave {
    const char* campo;
    int direzione;
    int colonna;
};

// The ASSERT on the size returns from this function only, so the test goes on and reports the
// mismatch. Each key's expression must carry the marker, which proves it was built through
// `espressione`.
void confronta(const QList<grid::SortKey>& lette, const std::vector<Chiave>& attese)
{
    ASSERT_EQ(lette.size(), static_cast<qsizetype>(attese.size()));
    for (size_t k = 0; k < attese.size(); ++k) {
        const grid::SortKey& letta = lette[static_cast<qsizetype>(k)];
        EXPECT_EQ(letta.campo, QLatin1String(attese[k].campo)) << "key " << k;
        EXPECT_EQ(letta.direzione, attese[k].direzione) << "key " << k;
        EXPECT_EQ(letta.colonna, attese[k].colonna) << "key " << k;
        EXPECT_EQ(letta.espressione, QStringLiteral("<MOVIMENTI.%1>").arg(QLatin1String(attese[k].campo)));
    }
}

TEST(SortStore, ReadingTheSortFromTheRows)
{
    // The grid's state before reading: undecided mode with an ascending single key on ID. A stored
    // 0 must keep this key.
    grid::SortState precedente;
    precedente.modo = grid::ModoOrdinamento::Indeciso;
    precedente.singola = {QStringLiteral("ID"), QStringLiteral("ID"), 0, kAscending};

    struct Caso {
        const char* cosa;
        grid::ModoOrdinamento modoAttuale;
        QList<grid::LayoutRow> righe;
        grid::ModoOrdinamento modo;
        std::vector<Chiave> chiavi; // the single key, or the list
    };
    const QVariant nulla;
    using enum grid::ModoOrdinamento;
    // In single-key mode a row's value is a direction, and the first row that has one wins. In
    // list mode the magnitude gives the key's place and the sign its direction. For example, "10"
    // puts IMPORTO first ascending and "-20" puts DATA second descending. Text "2" reads as the
    // descending direction.
    const Caso casi[] = {
        {"no row carries a sort: the single key is cleared", Indeciso,
         {riga("DATA", nulla, 0), riga("IMPORTO", nulla, 1)}, Singolo, {}},
        {"one descending key", Indeciso,
         {riga("DATA", nulla, 0), riga("IMPORTO", kDescending, 1)}, Singolo, {{"IMPORTO", kDescending, 1}}},
        {"the first row with a value wins", Indeciso,
         {riga("DATA", kAscending, 0), riga("IMPORTO", kDescending, 1)}, Singolo, {{"DATA", kAscending, 0}}},
        {"a stored 0 keeps the key the grid had", Indeciso,
         {riga("DATA", 0, 0), riga("IMPORTO", kDescending, 1)}, Singolo, {{"ID", kAscending, 0}}},
        {"stored as text", Indeciso, {riga("DATA", QStringLiteral("2"), 3)}, Singolo, {{"DATA", kDescending, 3}}},
        {"a list value makes a several-key sort, in key order", Indeciso,
         {riga("DATA", QStringLiteral("-20"), 0), riga("CAUSALE", nulla, 1), riga("IMPORTO", QStringLiteral("10"), 2)},
         Multiplo, {{"IMPORTO", kAscending, 2}, {"DATA", kDescending, 0}}},
        {"list values of 0 are left out", Indeciso,
         {riga("DATA", 0, 0), riga("IMPORTO", -10, 1), riga("CAUSALE", 20, 2)},
         Multiplo, {{"IMPORTO", kDescending, 1}, {"CAUSALE", kAscending, 2}}},
        {"a grid set to several keys reads a single direction as an ascending key", Multiplo,
         {riga("DATA", kDescending, 0)}, Multiplo, {{"DATA", kAscending, 0}}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        // Each case starts from the same prior state, with only its mode changed.
        grid::SortState attuale = precedente;
        attuale.modo = c.modoAttuale;
        const grid::SortState letto = grid::ordinamentoDaRighe(c.righe, attuale, espressione);
        EXPECT_EQ(letto.modo, c.modo);
        if (c.modo == grid::ModoOrdinamento::Multiplo) {
            confronta(letto.chiavi, c.chiavi);
        } else if (c.chiavi.empty()) {
            EXPECT_TRUE(letto.singola.campo.isEmpty());
        } else if (QLatin1String(c.chiavi[0].campo) == QLatin1String("ID")) {
            EXPECT_EQ(letto.singola.campo, precedente.singola.campo);
            EXPECT_EQ(letto.singola.espressione, precedente.singola.espressione);
        } else {
            confronta({letto.singola}, c.chiavi);
        }
    }
}

// What each field's row is stored with, and reading it back gives the sort
// that was stored; a row that disagrees is seen as a change.
TEST(SortStore, StoredValuesReadBackToTheSameSort)
{
    grid::SortState singola;
    singola.modo = grid::ModoOrdinamento::Singolo;
    // Expressions already carry the markers, so `confronta` can check what is read back.
    singola.singola = {QStringLiteral("IMPORTO"), QStringLiteral("<MOVIMENTI.IMPORTO>"), 1, kDescending};

    grid::SortState lista;
    lista.modo = grid::ModoOrdinamento::Multiplo;
    lista.chiavi = {{QStringLiteral("CAUSALE"), QStringLiteral("<MOVIMENTI.CAUSALE>"), 2, kAscending},
                    {QStringLiteral("DATA"), QStringLiteral("<MOVIMENTI.DATA>"), 0, kDescending}};

    // Each field's row is stored with the value `ordinamentoDelCampo` gives for it. The rows must
    // then compare as unchanged and read back into the same sort from an empty state.
    for (const grid::SortState* ordinamento : {&singola, &lista}) {
        QList<grid::LayoutRow> righe;
        int posizione = 0;
        for (const char* campo : {"DATA", "IMPORTO", "CAUSALE"}) {
            righe << riga(campo, grid::ordinamentoDelCampo(*ordinamento, QLatin1String(campo)), posizione);
            ++posizione;
        }
        EXPECT_FALSE(grid::ordinamentoCambiato(*ordinamento, righe));

        grid::SortState vuoto;
        const grid::SortState letto = grid::ordinamentoDaRighe(righe, vuoto, espressione);
        EXPECT_EQ(letto.modo, ordinamento->modo);
        if (letto.modo == grid::ModoOrdinamento::Singolo) {
            confronta({letto.singola}, {{"IMPORTO", kDescending, 1}});
        } else {
            confronta(letto.chiavi, {{"CAUSALE", kAscending, 2}, {"DATA", kDescending, 0}});
        }
    }

    // A field outside a single-key sort is stored as a null value.
    EXPECT_FALSE(grid::ordinamentoDelCampo(singola, QStringLiteral("DATA")).isValid());
    // DATA is the second key in the list and descending, which gives "-20".
    EXPECT_EQ(grid::ordinamentoDelCampo(lista, QStringLiteral("DATA")).toString(), QStringLiteral("-20"));

    struct Caso {
        const char* cosa;
        const grid::SortState* ordinamento;
        QList<grid::LayoutRow> righe;
        bool cambiato;
    };
    // A row that disagrees on direction, place or presence counts as a change. Field names are
    // matched without regard to case, and a single key whose field has no row is no change.
    const Caso casi[] = {
        {"single key stored the other way", &singola, {riga("IMPORTO", kAscending, 1)}, true},
        {"single key not stored", &singola, {riga("IMPORTO", QVariant(), 1)}, true},
        {"single key's field not in the rows", &singola, {riga("DATA", kAscending, 0)}, false},
        {"list key stored at another place", &lista,
         {riga("CAUSALE", QStringLiteral("20"), 2), riga("DATA", QStringLiteral("-10"), 0)}, true},
        {"list key stored ascending", &lista,
         {riga("CAUSALE", QStringLiteral("10"), 2), riga("DATA", QStringLiteral("20"), 0)}, true},
        {"list key stored the same, field in lower case", &lista,
         {riga("causale", QStringLiteral("10"), 2), riga("DATA", QStringLiteral("-20"), 0)}, false},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(grid::ordinamentoCambiato(*c.ordinamento, c.righe), c.cambiato) << c.cosa;
}

} // namespace
