// Side-by-side queries: the rows of an added part, removing parts, and a
// side-by-side definition run by the generator on a real archive.
#include "query_fixture.h"

#include "query/query_lock.h"
#include "query/side_by_side.h"
#include "query/visible_fields.h"

#include <algorithm>

namespace {

// "Numero Nome Mostra Condizione" per row.
QStringList testo(query::TTabIntTmp& tabella)
{
    QStringList linee;
    for (const query::RigaDefinizione& riga : query::LeggiDefinizione(tabella))
        linee << QStringLiteral("%1 %2 %3 %4").arg(riga.numero).arg(riga.nome).arg(riga.mostra).arg(riga.condizione).trimmed();
    return linee;
}

// A locked query of four fields, one hidden with a condition: five rows.
class SideBySideRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tabella.open();
        tabella.AggiungiRiga(QStringLiteral("ID"), query::CampoMostrato, QString());
        tabella.AggiungiRiga(QStringLiteral("CONTO"), query::CampoNascosto, QStringLiteral("CASSA"));
        tabella.AggiungiRiga(QStringLiteral("DATA"), query::CampoMostrato, QString());
        tabella.AggiungiRiga(QStringLiteral("DESCRIZIONE"), query::CampoMostrato, QString());
        tabella.AggiungiRiga(QStringLiteral("QUERY BLOCCATA"), query::FineParte, QString());
    }

    bool aggiungi() { return query::AggiungiUnioneQuery(tabella, QStringLiteral("VRUNPNOTA"), affiancata); }
    bool togli() { return query::EliminaUltimaQueryAffiancata(tabella, affiancata); }

    const QStringList primaParte = {
        "1 ID 1", "2 CONTO 0 CASSA", "3 DATA 1", "4 DESCRIZIONE 1", "5 QUERY BLOCCATA 7",
    };
    const QStringList primaParteCongelata = {
        "1 ID 6", "2 CONTO 0 CASSA", "3 DATA 6", "4 DESCRIZIONE 6", "5 QUERY BLOCCATA 7",
    };
    const QStringList parte1 = {
        "6 VRUNPNOTA 9 UNION", "7 ID 1", "8 CONTO 0 CASSA", "9 DATA 1", "10 DESCRIZIONE 1",
        "11 QUERY BLOCCATA 7 UNION",
    };
    // Later parts copy the first part with its fields already frozen.
    const QStringList parte2 = {
        "12 VRUNPNOTA 9 UNION", "13 ID 6", "14 CONTO 0 CASSA", "15 DATA 6", "16 DESCRIZIONE 6",
        "17 QUERY BLOCCATA 7 UNION",
    };

    ui::testing::Script script; // any message box not expected fails the test
    query::TTabIntTmp tabella;
    bool affiancata = false;
};

} // namespace

TEST_F(SideBySideRowsTest, AddingAPartToTheFiveRowQuery)
{
    tabella.setRecNo(3);
    ASSERT_TRUE(aggiungi());
    EXPECT_EQ(testo(tabella), primaParteCongelata + parte1);
    EXPECT_TRUE(affiancata);
    EXPECT_EQ(tabella.recNo(), 3);
    EXPECT_FALSE(tabella.InScrittura);
    EXPECT_TRUE(tabella.Mostra()->readOnly());
}

TEST_F(SideBySideRowsTest, RemovingTheOnlyPartUnfreezesTheFirst)
{
    ASSERT_TRUE(aggiungi());
    ASSERT_TRUE(togli());
    EXPECT_EQ(testo(tabella), primaParte);
    EXPECT_FALSE(affiancata);
}

TEST_F(SideBySideRowsTest, TwoPartsAndRemovingTheLast)
{
    ASSERT_TRUE(aggiungi());
    ASSERT_TRUE(aggiungi());
    EXPECT_EQ(testo(tabella), primaParteCongelata + parte1 + parte2);
    ASSERT_TRUE(togli());
    EXPECT_EQ(testo(tabella), primaParteCongelata + parte1);
    EXPECT_TRUE(affiancata);
    ASSERT_TRUE(togli());
    EXPECT_EQ(testo(tabella), primaParte);
    EXPECT_FALSE(affiancata);
}

TEST_F(SideBySideRowsTest, AKeyedLockRowIsCopiedAsTheEndOfThePart)
{
    query::TTabIntTmp::Scrittura scrittura(tabella);
    tabella.last();
    tabella.edit();
    tabella.Condizione()->setAsString(query::ChiaveCifrata(QStringLiteral("ABCDEF")));
    tabella.post();
    ASSERT_TRUE(aggiungi());
    const QStringList righe = testo(tabella);
    EXPECT_EQ(righe.at(4), QStringLiteral("5 QUERY BLOCCATA 7 ") + query::ChiaveCifrata(QStringLiteral("ABCDEF")));
    EXPECT_EQ(righe.back(), QStringLiteral("11 QUERY BLOCCATA 7 UNION"));
}

TEST_F(SideBySideRowsTest, RefusedChangesWriteNothing)
{
    // No part to remove.
    script.expectMessage(query::kQuerySenzaAffiancamento, ui::MessageKind::Warning);
    EXPECT_FALSE(togli());
    EXPECT_EQ(testo(tabella), primaParte);
    EXPECT_FALSE(affiancata);

    // No field shown: the new part would select nothing.
    {
        query::TTabIntTmp::Scrittura scrittura(tabella);
        for (tabella.first(); !tabella.eof(); tabella.next()) {
            if (tabella.Mostra()->asInteger() == query::CampoMostrato) {
                tabella.edit();
                tabella.Mostra()->setAsInteger(query::CampoNascosto);
                tabella.post();
            }
        }
    }
    const QStringList nascosti = testo(tabella);
    script.expectMessage(query::kSelezionareCampo, ui::MessageKind::Warning);
    EXPECT_FALSE(aggiungi());
    EXPECT_EQ(testo(tabella), nascosti);
    EXPECT_FALSE(affiancata);

    // No lock row: there is no first part to copy.
    tabella.last();
    tabella.deleteRecord();
    const QStringList sbloccata = testo(tabella);
    script.expectMessage(query::kQueryDeveEssereBloccata, ui::MessageKind::Warning);
    EXPECT_FALSE(aggiungi());
    EXPECT_EQ(testo(tabella), sbloccata);
    EXPECT_EQ(script.pending(), 0);
}

// A warning on a later addition would stand for the fields of the first
// added part, while the new part copies the first one, which shows its
// frozen fields.
TEST_F(SideBySideRowsTest, ALaterPartIsCopiedFromTheFrozenFirstPart)
{
    ASSERT_TRUE(aggiungi());
    {
        query::TTabIntTmp::Scrittura scrittura(tabella);
        for (tabella.setRecNo(6); !tabella.eof(); tabella.next()) {
            if (tabella.Mostra()->asInteger() == query::CampoMostrato) {
                tabella.edit();
                tabella.Mostra()->setAsInteger(query::CampoNascosto);
                tabella.post();
            }
        }
    }
    ASSERT_TRUE(aggiungi());
    EXPECT_EQ(testo(tabella).mid(11), parte2);
}

namespace {

class SideBySideRunTest : public QueryTest {
protected:
    void blocca() { aggiungi(QStringLiteral("QUERY BLOCCATA"), query::FineParte); }

    // Types a condition into the field row of that name in an added part
    // (1 for the first added part).
    void condizioneNellaParte(int parte, const QString& nome, const QString& testo)
    {
        int parti = 0;
        for (tabella.first(); !tabella.eof(); tabella.next()) {
            if (tabella.Mostra()->asInteger() == query::TestataLeft
                && tabella.Condizione()->asString() == QLatin1String("UNION"))
                ++parti;
            if (parti == parte && tabella.Nome()->asString() == nome) {
                ASSERT_TRUE(tabella.edit());
                tabella.Condizione()->setAsString(testo);
                tabella.post();
                return;
            }
        }
        FAIL() << "no row " << nome.toStdString() << " in part " << parte;
    }

    QStringList rispostaOrdinata()
    {
        QStringList righe = righeTesto(risposta);
        righe.sort();
        return righe;
    }

    bool affiancata = false;
};

} // namespace

TEST_F(SideBySideRunTest, PartsAreAnsweredTogether)
{
    mostraSolo({"ID", "DESCRIZIONE"});
    condizione(QStringLiteral("CONTO"), QStringLiteral("cassa"));
    blocca();
    ASSERT_TRUE(query::AggiungiUnioneQuery(tabella, principale.tableName(), affiancata));
    // The added part looks for something else.
    condizioneNellaParte(1, QStringLiteral("CONTO"), QString());
    condizioneNellaParte(1, QStringLiteral("DESCRIZIONE"), QStringLiteral("verdi"));

    ASSERT_TRUE(esegui(affiancata));
    EXPECT_EQ(risposta.fieldCount(), 2);
    EXPECT_EQ(rispostaOrdinata(), QStringList({"1|Affitto Rossi", "2|Carta rosa", "4|l'acqua", "5|Verdi"}));
    EXPECT_EQ(risposta.sql().count(QStringLiteral("UNION")), 1);
    EXPECT_EQ(script.pending(), 0);
}

// The joined tables of the first part are repeated in every part, headers
// unchanged, so each part's SELECT has the same joins and columns.
TEST_F(SideBySideRunTest, JoinedTablesOfTheFirstPartAreRepeated)
{
    aggiungi(QStringLiteral("VRUNCONTI = A"), query::TestataLeft);
    aggiungi(QStringLiteral("A.CODICE"), query::Collegamento, QStringLiteral("CONTO"));
    aggiungi(QStringLiteral("A.DESCRIZIONE"), query::CampoMostrato);
    mostraSolo({"ID", "A.DESCRIZIONE"});
    condizione(QStringLiteral("ID"), QStringLiteral("(ID < 3)"));
    blocca();
    ASSERT_TRUE(query::AggiungiUnioneQuery(tabella, principale.tableName(), affiancata));
    ASSERT_TRUE(affiancata);
    const QStringList righe = testo(tabella);
    EXPECT_EQ(righe.mid(11, 2), QStringList({"12 VRUNPNOTA 9 UNION", "13 ID 1 (ID < 3)"}));
    EXPECT_TRUE(righe.contains(QStringLiteral("20 VRUNCONTI = A 9"))) << righe.join(QLatin1Char('\n')).toStdString();
    condizioneNellaParte(1, QStringLiteral("ID"), QStringLiteral("(ID = 5)"));

    ASSERT_TRUE(esegui(affiancata));
    EXPECT_EQ(rispostaOrdinata(), QStringList({"1|Cassa contanti", "2|Cassa contanti", "5|Conto corrente"}));
    EXPECT_EQ(risposta.sql().filter(QStringLiteral("LEFT JOIN")).size(), 2);

    // Back to one part: the same definition runs as a plain query again.
    ASSERT_TRUE(query::EliminaUltimaQueryAffiancata(tabella, affiancata));
    EXPECT_FALSE(affiancata);
    ASSERT_TRUE(esegui(affiancata));
    EXPECT_EQ(rispostaOrdinata(), QStringList({"1|Cassa contanti", "2|Cassa contanti"}));
    EXPECT_EQ(script.pending(), 0);
}
