// What the visible-fields dialog decides without its widgets: the table
// list, the field states, the toggles, and the rewritten definition, with
// every row a user made still there.
#include "db/silent_abort.h"
#include "query/query_tables.h"
#include "query/visible_fields.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using query::RigaDefinizione;
using query::TabellaElencata;
using query::VoceCampo;

struct Riga {
    const char* nome;
    int mostra;
    const char* condizione = "";
};

// Rows numbered from a given start, with a gap between rows, as a
// definition whose rows were numbered elsewhere.
std::vector<RigaDefinizione> definizione(std::initializer_list<Riga> righe, int primo = 1, int passo = 1)
{
    std::vector<RigaDefinizione> risultato;
    int numero = primo;
    for (const Riga& riga : righe) {
        risultato.push_back({numero, QString::fromUtf8(riga.nome), riga.mostra, QString::fromUtf8(riga.condizione)});
        numero += passo;
    }
    return risultato;
}

// "Numero Nome Mostra Condizione" per row, for comparing whole definitions.
QStringList testo(const std::vector<RigaDefinizione>& righe)
{
    QStringList linee;
    for (const RigaDefinizione& riga : righe)
        linee << QStringLiteral("%1 %2 %3 %4").arg(riga.numero).arg(riga.nome).arg(riga.mostra).arg(riga.condizione).trimmed();
    return linee;
}

// The database fields of the tables by name, as the dialog reads them.
query::CampiTabellaFn campiDa(std::map<QString, QStringList> campi)
{
    return [campi](const TabellaElencata& tabella, int) { return campi.at(tabella.nome); };
}

const std::map<QString, QStringList> kCampiArchivio = {
    {QStringLiteral("MOV"), {"ID", "CONTO", "DATA", "DESCRIZIONE", "IMPORTO"}},
    {QStringLiteral("CONTI"), {"CODICE", "DESCRIZIONE", "TIPO"}},
    {QStringLiteral("CLIENTI"), {"CODICE", "NOME"}},
    {QStringLiteral("LISTINI"), {"CODICE", "PREZZO"}},
};

// The list with the given tables chosen (by position) and the field states
// set by name; fields not named keep the state read from the definition.
struct Scelta {
    std::vector<TabellaElencata> tabelle;
    std::vector<VoceCampo> voci;
};

Scelta scegli(const std::vector<RigaDefinizione>& righe, std::initializer_list<int> scelte,
              std::map<QString, int> stati = {})
{
    Scelta scelta;
    scelta.tabelle = query::ElencoTabelle(righe, QStringLiteral("MOV"), QString());
    for (int posizione : scelte)
        scelta.tabelle.at(static_cast<size_t>(posizione)).scelta = true;
    scelta.voci = query::ElencoCampi(righe, scelta.tabelle, campiDa(kCampiArchivio));
    for (VoceCampo& voce : scelta.voci) {
        if (const auto trovato = stati.find(voce.nome); trovato != stati.end())
            voce.stato = trovato->second;
    }
    return scelta;
}

QStringList riscrivi(const std::vector<RigaDefinizione>& righe, const Scelta& scelta)
{
    const query::Riscrittura esito = query::RiscriviDefinizione(righe, scelta.tabelle, scelta.voci);
    EXPECT_TRUE(esito.riuscita) << esito.messaggio.toStdString();
    return testo(esito.righe);
}

// The main table with two joined tables, CONTI by LEFT JOIN and CLIENTI by
// RIGHT JOIN, numbered as after earlier changes.
const std::initializer_list<Riga> kConDueTabelle = {
    {"ID", 1},
    {"CONTO", 0, "(CONTO = 'CASSA')"},
    {"DATA", 0},
    {"CONTI = A", 9},
    {"A.CODICE", 8, "CONTO"},
    {"A.DESCRIZIONE", 1},
    {"A.TIPO", 0},
    {"CLIENTI = B", 3},
    {"B.CODICE", 8, "A.CODICE"},
    {"B.NOME", 1},
};

TEST(VisibleFields, TableListHasTheMainTableThenTheLeftJoinsOnly)
{
    const auto righe = definizione({
        {"ID", 1},
        {"CONTI = A", 9, ""},
        {"A.CODICE", 8, "CONTO"},
        {"CLIENTI = B", 3, ""},
        {"B.CODICE", 8, "A.CODICE"},
        {"LISTINI = C", 9, "D:\\ALTRO\\"},
        {"C.CODICE", 8, "ID"},
    });
    const auto tabelle = query::ElencoTabelle(righe, QStringLiteral("MOV"), QStringLiteral("ARC:"));
    ASSERT_EQ(tabelle.size(), 3u);
    const struct {
        const char* nome;
        const char* percorso;
        const char* lettera;
    } attese[] = {{"MOV", "", ""}, {"CONTI", "ARC:", "A"}, {"LISTINI", "D:\\ALTRO\\", "C"}};
    for (size_t i = 0; i < tabelle.size(); ++i) {
        SCOPED_TRACE(attese[i].nome);
        EXPECT_EQ(tabelle[i].nome, QLatin1String(attese[i].nome));
        EXPECT_EQ(tabelle[i].percorso, QLatin1String(attese[i].percorso));
        EXPECT_EQ(tabelle[i].lettera, QLatin1String(attese[i].lettera));
        EXPECT_FALSE(tabelle[i].scelta);
    }
    EXPECT_EQ(query::IntestazioneDi(tabelle[0]), QStringLiteral("MOV"));
    EXPECT_EQ(query::IntestazioneDi(tabelle[1]), QStringLiteral("CONTI = A"));
}

TEST(VisibleFields, FieldStatesComeFromTheTablesOwnRows)
{
    const auto righe = definizione(kConDueTabelle);
    const Scelta scelta = scegli(righe, {0, 1});
    QStringList stati;
    for (const VoceCampo& voce : scelta.voci)
        stati << QStringLiteral("%1 %2 %3").arg(voce.tabella).arg(voce.nome).arg(voce.stato);
    // A shown field and a conditioned one are 2, a bare hidden one 1, a
    // field without a row 0; A.CODICE has only a link row, which does not
    // count. CLIENTI is not listed, so its fields are not either.
    EXPECT_EQ(stati, QStringList({"0 MOV 9", "0 ID 2", "0 CONTO 2", "0 DATA 1", "0 DESCRIZIONE 0", "0 IMPORTO 0",
                                  "1 CONTI = A 9", "1 A.CODICE 0", "1 A.DESCRIZIONE 2", "1 A.TIPO 1"}));
}

TEST(VisibleFields, ToggleRules)
{
    const struct {
        int stato;
        int commutato, visibile, invisibile;
    } casi[] = {
        {query::CampoSenzaRiga, query::CampoTenuto, query::CampoTenuto, query::CampoSenzaRiga},
        {query::CampoTenuto, query::CampoSenzaRiga, query::CampoTenuto, query::CampoSenzaRiga},
        {query::CampoFisso, query::CampoFisso, query::CampoFisso, query::CampoFisso},
        {query::IntestazioneTabella, query::IntestazioneTabella, query::IntestazioneTabella, query::IntestazioneTabella},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.stato);
        EXPECT_EQ(query::StatoCommutato(caso.stato), caso.commutato);
        EXPECT_EQ(query::StatoVisibile(caso.stato), caso.visibile);
        EXPECT_EQ(query::StatoInvisibile(caso.stato), caso.invisibile);
    }
}

// Whatever state a field is given, only a hidden row without condition can
// go; a field without a row gets a bare hidden one when kept.
TEST(VisibleFields, OnlyABareHiddenFieldCanBeDropped)
{
    const struct {
        Riga riga;
        int stato;
        const char* atteso; // the field's row after the rewrite; empty: none
    } casi[] = {
        {{"DATA", 0}, query::CampoSenzaRiga, ""},
        {{"DATA", 0}, query::CampoTenuto, "DATA 0"},
        {{"DATA", 1}, query::CampoSenzaRiga, "DATA 1"},
        {{"DATA", 0, "(DATA > '01/01/2024')"}, query::CampoSenzaRiga, "DATA 0 (DATA > '01/01/2024')"},
        {{"DATA", 1, "ros"}, query::CampoTenuto, "DATA 1 ros"},
        {{"DATA", 6}, query::CampoSenzaRiga, "DATA 6"},
        {{"ALTRO", 0}, query::CampoTenuto, "DATA 0"},
        {{"ALTRO", 0}, query::CampoSenzaRiga, ""},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(QStringLiteral("%1 %2 -> %3").arg(caso.riga.nome).arg(caso.riga.mostra).arg(caso.stato).toStdString());
        // ALTRO is not a field of MOV: it stays below the listed fields.
        const auto righe = definizione({{"ID", 1}, caso.riga});
        const Scelta scelta = scegli(righe, {0}, {{"DATA", caso.stato}});
        QStringList atteso{"ID 1"};
        if (*caso.atteso)
            atteso << QString::fromUtf8(caso.atteso);
        if (QLatin1String(caso.riga.nome) == QLatin1String("ALTRO"))
            atteso << QStringLiteral("ALTRO 0");
        QStringList ottenuto;
        for (const QString& linea : riscrivi(righe, scelta))
            ottenuto << linea.section(QLatin1Char(' '), 1);
        EXPECT_EQ(ottenuto, atteso);
    }
}

// "Rendi tutto invis." on a chosen table: only its fields marked 2 stay,
// with their own kind and condition.
TEST(VisibleFields, NoFieldChosenKeepsOnlyTheFixedOnes)
{
    const auto righe = definizione(kConDueTabelle);
    Scelta scelta = scegli(righe, {0, 1});
    for (VoceCampo& voce : scelta.voci)
        voce.stato = query::StatoInvisibile(voce.stato);
    EXPECT_EQ(riscrivi(righe, scelta),
              QStringList({"1 ID 1", "2 CONTO 0 (CONTO = 'CASSA')", "3 CONTI = A 9", "4 A.CODICE 8 CONTO",
                           "5 A.DESCRIZIONE 1", "6 CLIENTI = B 3", "7 B.CODICE 8 A.CODICE", "8 B.NOME 1"}));
}

// Rows come back numbered from 1 whatever their numbers were, the chosen
// table's fields in the table's own order and the new ones among them.
TEST(VisibleFields, RewriteIsInTableOrderAndNumberedFromOne)
{
    const auto righe = definizione({{"DESCRIZIONE", 1}, {"ID", 0, "1"}, {"CONTI = A", 9}, {"A.CODICE", 8, "CONTO"},
                                    {"A.TIPO", 1}},
                                   7, 3);
    const Scelta scelta = scegli(righe, {0, 1}, {{"DATA", query::CampoTenuto}, {"A.CODICE", query::CampoTenuto}});
    EXPECT_EQ(riscrivi(righe, scelta), QStringList({"1 ID 0 1", "2 DATA 0", "3 DESCRIZIONE 1", "4 CONTI = A 9",
                                                    "5 A.CODICE 8 CONTO", "6 A.CODICE 0", "7 A.TIPO 1"}));
}

// A table not chosen keeps its rows as they are, only renumbered; the
// RIGHT JOIN table stays where it was, after the table it followed.
TEST(VisibleFields, TablesNotChosenAndRightJoinsKeepTheirRowsInPlace)
{
    const struct {
        std::initializer_list<int> scelte;
        QStringList attese;
    } casi[] = {
        {{0},
         {"1 ID 1", "2 CONTO 0 (CONTO = 'CASSA')", "3 CONTI = A 9", "4 A.CODICE 8 CONTO", "5 A.DESCRIZIONE 1",
          "6 A.TIPO 0", "7 CLIENTI = B 3", "8 B.CODICE 8 A.CODICE", "9 B.NOME 1"}},
        {{1},
         {"1 ID 1", "2 CONTO 0 (CONTO = 'CASSA')", "3 DATA 0", "4 CONTI = A 9", "5 A.CODICE 8 CONTO",
          "6 A.DESCRIZIONE 1", "7 CLIENTI = B 3", "8 B.CODICE 8 A.CODICE", "9 B.NOME 1"}},
    };
    const auto righe = definizione(kConDueTabelle);
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.attese.join(QLatin1Char('|')).toStdString());
        // DATA and A.TIPO are bare hidden rows: dropped where their table
        // is chosen, kept where it is not.
        const Scelta scelta = scegli(righe, caso.scelte, {{"DATA", 0}, {"A.TIPO", 0}});
        EXPECT_EQ(riscrivi(righe, scelta), caso.attese);
    }
}

// A RIGHT JOIN before the first LEFT JOIN, and one between two: each stays
// between the same tables, with its links and fields.
TEST(VisibleFields, RightJoinsAnywhereSurviveAChosenTable)
{
    const auto righe = definizione({
        {"ID", 1},
        {"CLIENTI = A", 3},
        {"A.CODICE", 8, "CONTO"},
        {"A.NOME", 0, "ROSSI"},
        {"CONTI = B", 9},
        {"B.CODICE", 8, "CONTO"},
        {"B.TIPO", 1},
        {"AGENTI = C", 3},
        {"C.CODICE", 8, "B.CODICE"},
        {"C.NOME", 1},
        {"LISTINI = D", 9},
        {"D.CODICE", 8, "C.CODICE"},
    });
    const Scelta scelta = scegli(righe, {0, 1, 2}, {{"D.PREZZO", query::CampoTenuto}});
    EXPECT_EQ(riscrivi(righe, scelta),
              QStringList({"1 ID 1", "2 CLIENTI = A 3", "3 A.CODICE 8 CONTO", "4 A.NOME 0 ROSSI", "5 CONTI = B 9",
                           "6 B.CODICE 8 CONTO", "7 B.TIPO 1", "8 AGENTI = C 3", "9 C.CODICE 8 B.CODICE",
                           "10 C.NOME 1", "11 LISTINI = D 9", "12 D.CODICE 8 C.CODICE", "13 D.PREZZO 0"}));
}

// Rows the list does not stand for: a field the table no longer has, a
// second row of a field that carries a condition (kept), and a bare second
// row (it follows its field's choice).
TEST(VisibleFields, RowsTheListDoesNotShowAreCarriedAfterTheTablesFields)
{
    const auto righe = definizione({
        {"VECCHIO", 0, "(VECCHIO = 1)"},
        {"ID", 1},
        {"DATA", 0},
        {"DATA", 0, "(DATA > '01/01/2024')"},
        {"ID", 0},
        {"CONTI = A", 9},
        {"A.CODICE", 8, "CONTO"},
        {"A.SPARITO", 1},
    });
    const Scelta scelta = scegli(righe, {0, 1}, {{"DATA", query::CampoSenzaRiga}});
    EXPECT_EQ(riscrivi(righe, scelta),
              QStringList({"1 ID 1", "2 VECCHIO 0 (VECCHIO = 1)", "3 DATA 0 (DATA > '01/01/2024')", "4 CONTI = A 9",
                           "5 A.CODICE 8 CONTO", "6 A.SPARITO 1"}));
}

// A lock row, alone or ending side-by-side parts, makes the rewrite refuse:
// its parts repeat the first part's rows, which a rewrite would tear apart.
TEST(VisibleFields, LockedOrSideBySideDefinitionIsRefused)
{
    const std::vector<RigaDefinizione> definizioni[] = {
        definizione({{"ID", 1}, {"DATA", 0}, {"QUERY BLOCCATA", 7}}),
        definizione({{"ID", 1}, {"QUERY BLOCCATA", 7, "12 200 33 4 5 6"}}),
        definizione({{"ID", 6}, {"QUERY BLOCCATA", 7}, {"MOV", 9, "UNION"}, {"ID", 1}, {"QUERY BLOCCATA", 7, "UNION"}}),
    };
    for (const auto& righe : definizioni) {
        SCOPED_TRACE(testo(righe).join(QLatin1Char('|')).toStdString());
        EXPECT_EQ(query::MotivoRifiuto(righe), query::kMessaggioQueryBloccata);
        const Scelta scelta = scegli(righe, {0}, {{"DATA", query::CampoSenzaRiga}});
        const query::Riscrittura esito = query::RiscriviDefinizione(righe, scelta.tabelle, scelta.voci);
        EXPECT_FALSE(esito.riuscita);
        EXPECT_EQ(esito.messaggio, QStringLiteral("Attenzione: operazione non possibile, la Query è bloccata!"));
        EXPECT_TRUE(esito.righe.empty());
    }
    EXPECT_TRUE(query::MotivoRifiuto(definizione(kConDueTabelle)).isEmpty());
}

// The rewritten rows go into the definition table through its own writing
// guard: more rows or fewer, and its protection is back afterwards.
TEST(VisibleFields, WritingReplacesTheRowsAndRestoresTheProtection)
{
    query::TTabIntTmp tabella;
    tabella.open();
    tabella.CreaRigheIniziali({"ID", "CONTO", "DATA"});
    const std::vector<RigaDefinizione> casi[] = {
        definizione({{"ID", 1}, {"CONTI = A", 9}, {"A.CODICE", 8, "CONTO"}, {"A.TIPO", 0}, {"CONTO", 0, "X"}}),
        definizione({{"DATA", 0, "(DATA > '01/01/2024')"}}),
        {},
    };
    for (const auto& righe : casi) {
        SCOPED_TRACE(testo(righe).join(QLatin1Char('|')).toStdString());
        query::ScriviDefinizione(tabella, righe);
        EXPECT_EQ(testo(query::LeggiDefinizione(tabella)), testo(righe));
        EXPECT_FALSE(tabella.InScrittura);
        EXPECT_EQ(tabella.state(), db::DataSet::State::Browse);
        EXPECT_EQ(tabella.recNo(), righe.empty() ? 0 : 1);
        if (!righe.empty()) {
            EXPECT_TRUE(tabella.Nome()->readOnly());
            EXPECT_TRUE(tabella.Mostra()->readOnly());
        }
    }
    // The user still cannot add rows nor touch a structure row.
    query::ScriviDefinizione(tabella, definizione({{"CONTI = A", 9}}));
    EXPECT_FALSE(tabella.edit());
    EXPECT_THROW(tabella.append(), db::SilentAbort);
    tabella.cancel();
    EXPECT_EQ(testo(query::LeggiDefinizione(tabella)), QStringList({"1 CONTI = A 9"}));
}

} // namespace
