// Sorting the query answer by the keys of the column codes: the digits the
// sort dialog writes, the ORDER BY they give, and the rows of a real
// archive in the order asked for, also when the answer is shown through a
// running-sum work table.
#include "query/answer_sort.h"
#include "query_fixture.h"

#include "db/memory_data.h"

namespace {

// A case for CodiceRiscritto: the code before the rewrite, the sort position chosen (0 for none),
// the direction and total asked for, and the code expected back. The cases show the decimal layout
// D PP T G: ten-thousands for descending, two digits from the hundreds for position, tens for
// total, units for grouping.
struct CasoCodice {
    int codice;
    int posizione;
    bool discendente;
    bool totale;
    int atteso;
};

TEST(SortCodes, RewriteSetsDirectionPositionAndTotalAndKeepsGrouping)
{
    // Traced: {2, 3, true, true} gives 10000 for descending plus 300 for position 3 plus 10 for
    // total plus the kept grouping 2, which is 10312.
    const CasoCodice casi[] = {
        {0, 1, false, false, 100},
        {0, 30, true, false, 13000},
        {2, 3, true, true, 10312},   // grouping 2 kept
        {10312, 0, true, false, 2},  // no longer a key: D and PP cleared even when descending is chosen
        {10311, 0, false, false, 1}, // total removed
        {1, 0, false, true, 11},
        {511, 2, false, true, 211},  // an old position replaced
    };
    // Each case is checked alone, and a failure prints the starting code and position so the
    // failing row can be found.
    for (const CasoCodice& caso : casi) {
        EXPECT_EQ(query::CodiceRiscritto(caso.codice, caso.posizione, caso.discendente, caso.totale), caso.atteso)
            << caso.codice << " " << caso.posizione;
    }
}

TEST(SortCodes, KeysComeInPositionOrderWithTheirColumnNumbers)
{
    // Field numbers are 0-based here, while the keys returned carry 1-based column numbers, as
    // used in ORDER BY.
    query::CodiciColonna codici;
    codici.SettaCodice(0, 11);     // total only
    codici.SettaCodice(1, 10201);  // second key, descending
    codici.SettaCodice(3, 100);    // first key
    codici.SettaCodice(6, 300);    // beyond the fields asked about
    // Only the first 5 fields are read, so field 6 is skipped. Field 0 has no position, so it is
    // not a key. Field 3 (position 1) comes first as column 4, and field 1 (position 2,
    // descending) follows as column 2.
    const auto chiavi = query::ChiaviDaCodici(codici, 5);
    ASSERT_EQ(chiavi.size(), 2u);
    EXPECT_EQ(chiavi[0].colonna, 4);
    EXPECT_FALSE(chiavi[0].discendente);
    EXPECT_EQ(chiavi[1].colonna, 2);
    EXPECT_TRUE(chiavi[1].discendente);
}

// Each key gets its own line, and every line but the last ends in ", ". An empty key list gives no
// lines at all, not a bare ORDER BY.
TEST(SortCodes, OrderByGivesEveryDescendingKeyItsOwnDirection)
{
    EXPECT_EQ(query::RigheOrderBy({}), QStringList());
    EXPECT_EQ(query::RigheOrderBy({{3, false}}), QStringList({"ORDER BY", "3"}));
    EXPECT_EQ(query::RigheOrderBy({{3, false}, {1, false}}), QStringList({"ORDER BY", "3, ", "1"}));
    EXPECT_EQ(query::RigheOrderBy({{3, true}, {1, true}}),
              QStringList({"ORDER BY", "3 DESCENDING, ", "1 DESCENDING"}));
}

// Only the trailing ORDER BY block is dropped. The lines of the SELECT itself, including WHERE,
// must come back unchanged.
TEST(SortCodes, RemovingTheOrderByNeverTakesTheStatementsOwnLines)
{
    const QStringList select{"SELECT", "XX.ID", "FROM ", "\"VRUNPNOTA\" XX ", "WHERE", "((XX.ID > 1))"};
    EXPECT_EQ(query::SenzaOrderBy(select + QStringList{"ORDER BY", "1 DESCENDING"}), select);
    // A statement the sort did not touch comes back whole.
    EXPECT_EQ(query::SenzaOrderBy(select), select);
}

TEST(SortCodes, TheGroupedSumConditionIsTheFormulaTheGeneratorReads)
{
    EXPECT_EQ(query::CondizioneCalcSomma(QStringLiteral("ENTRATA"), QStringLiteral("Tot")),
              QStringLiteral("(Calc (Sum(ENTRATA)) as Tot)"));
    // A zero sum is shown as empty text. Other sums use dots for thousands, a comma for decimals
    // and two decimal places, so 1234567.891 becomes 1.234.567,89.
    EXPECT_EQ(query::TestoSomma(0.0), QString());
    EXPECT_EQ(query::TestoSomma(1234567.891), QStringLiteral("1.234.567,89"));
    EXPECT_EQ(query::TestoSomma(-2.75), QStringLiteral("-2,75"));
}

// --- on the archive ----------------------------------------------------------------------

class SortArchiveTest : public QueryTest {
protected:
    // Hands the sort everything it works on: the answer, the generator holding the column codes,
    // the definition table, the main table name and the work directory.
    query::EsitoOrdinamento ordina()
    {
        return query::OrdinaRisposta({&risposta, generatore.get(), &tabella, principale.tableName(), directoryLavoro});
    }

    // Reads IDs from the answer the generator shows, which may be a work table rather than
    // risposta itself.
    QStringList ids() { return colonna(*generatore->RispostaMostrata(), QStringLiteral("ID")); }
};

// A case for sorting on the archive: the codes set per field, the lines expected after the
// original SELECT, and the IDs in the order expected.
struct CasoOrdine {
    const char* nome;
    std::vector<std::pair<int, int>> codici; // field number, code
    QStringList orderBy;
    QStringList ids;
};

// Fields of the answer: ID 0, CONTO 1, DATA 2, ENTRATA 3.
TEST_F(SortArchiveTest, TheAnswerComesInTheOrderOfItsKeys)
{
    const CasoOrdine casi[] = {
        {"one key", {{2, 100}}, {"ORDER BY", "3"}, {"5", "1", "2", "3", "4"}},
        {"one key descending", {{2, 10100}}, {"ORDER BY", "3 DESCENDING"}, {"4", "3", "2", "1", "5"}},
        {"two keys", {{1, 100}, {3, 200}}, {"ORDER BY", "2, ", "4"}, {"5", "3", "4", "2", "1"}},
        // With one DESCENDING after the list only the date would be reversed
        // and BANCA would come first.
        {"two keys descending", {{1, 10100}, {2, 10200}}, {"ORDER BY", "2 DESCENDING, ", "3 DESCENDING"},
         {"4", "2", "1", "3", "5"}},
    };
    mostraSolo({"ID", "CONTO", "DATA", "ENTRATA"});
    for (const CasoOrdine& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // Each case runs the query again so it starts from a statement with no ORDER BY. All four
        // codes are then cleared so that no key is left over from the case before.
        ASSERT_TRUE(esegui());
        const QStringList select = risposta.sql();
        for (int campo = 0; campo < 4; ++campo)
            generatore->Codici.SettaCodice(campo, 0);
        for (const auto& [campo, codice] : caso.codici)
            generatore->Codici.SettaCodice(campo, codice);
        EXPECT_EQ(ordina(), query::EsitoOrdinamento::Ordinata);
        // The sort appends its lines to the statement that was just run and reopens the answer
        // with them.
        EXPECT_EQ(risposta.sql(), select + caso.orderBy);
        EXPECT_TRUE(generatore->Ordinata);
        EXPECT_EQ(ids(), caso.ids);
    }
}

// Codes with no position cause an existing ORDER BY to be removed. A further call with nothing to
// remove reports Invariata, not OrdineTolto.
TEST_F(SortArchiveTest, ASecondSortReplacesTheFirstAndNoKeyLeftRemovesIt)
{
    mostraSolo({"ID", "CONTO", "DATA"});
    ASSERT_TRUE(esegui());
    const QStringList select = risposta.sql();
    generatore->Codici.SettaCodice(2, 10100);
    ASSERT_EQ(ordina(), query::EsitoOrdinamento::Ordinata);
    generatore->Codici.SettaCodice(2, 0);
    generatore->Codici.SettaCodice(0, 100);
    ASSERT_EQ(ordina(), query::EsitoOrdinamento::Ordinata);
    // Only one ORDER BY block remains: the first sort's block was replaced, not stacked under the
    // second.
    EXPECT_EQ(risposta.sql(), select + QStringList({"ORDER BY", "1"}));

    generatore->Codici.SettaCodice(0, 0);
    EXPECT_EQ(ordina(), query::EsitoOrdinamento::OrdineTolto);
    EXPECT_EQ(risposta.sql(), select);
    EXPECT_FALSE(generatore->Ordinata);
    // Removing the order reopens the answer on the plain statement instead of leaving it closed.
    EXPECT_TRUE(risposta.active());
    EXPECT_EQ(ordina(), query::EsitoOrdinamento::Invariata);
}

TEST_F(SortArchiveTest, AfterANewRunASortKeepsEveryLineOfTheNewStatement)
{
    mostraSolo({"ID", "DATA"});
    condizione(QStringLiteral("CONTO"), QStringLiteral("cassa"));
    ASSERT_TRUE(esegui());
    generatore->Codici.SettaCodice(1, 10100);
    ASSERT_EQ(ordina(), query::EsitoOrdinamento::Ordinata);
    // The new run writes a statement without the sort's lines.
    ASSERT_TRUE(esegui());
    // A new run clears the sorted flag, so clearing the code next has no order to remove.
    EXPECT_FALSE(generatore->Ordinata);
    const QStringList select = risposta.sql();
    generatore->Codici.SettaCodice(1, 0);
    EXPECT_EQ(ordina(), query::EsitoOrdinamento::Invariata);
    EXPECT_EQ(risposta.sql(), select);
    generatore->Codici.SettaCodice(0, 10100);
    ASSERT_EQ(ordina(), query::EsitoOrdinamento::Ordinata);
    // The new sort is appended to the statement of the new run, with no lines of the older sort.
    EXPECT_EQ(risposta.sql(), select + QStringList({"ORDER BY", "1 DESCENDING"}));
    EXPECT_EQ(ids(), QStringList({"4", "2", "1"}));
}

TEST_F(SortArchiveTest, ARunningSumIsSummedAgainInTheSortedOrder)
{
    mostraSolo({"ID", "ENTRATA"});
    condizione(QStringLiteral("USCITA"), QStringLiteral("(CALC (SOMMAPROG(ENTRATA)) AS PROG)"));
    ASSERT_TRUE(esegui());
    // A running sum makes the generator show a work table rather than risposta.
    db::DataSet* mostrata = generatore->RispostaMostrata();
    ASSERT_NE(mostrata, &risposta);
    // Of the three fields the work table has, only 2 count as sortable against risposta.
    EXPECT_EQ(query::CampiOrdinabili(*mostrata, risposta), 2);

    generatore->Codici.SettaCodice(0, 10100);
    ASSERT_EQ(ordina(), query::EsitoOrdinamento::Ordinata);
    // Sorting refills the same work table rather than making a new one, and the running sum is
    // worked out again over the rows in their new order.
    EXPECT_EQ(generatore->RispostaMostrata(), mostrata);
    EXPECT_EQ(mostrata->fieldNames(), QStringList({"ID", "ENTRATA", "PROG"}));
    EXPECT_EQ(ids(), QStringList({"5", "4", "3", "2", "1"}));
    EXPECT_EQ(colonna(*mostrata, QStringLiteral("PROG")), QStringList({"10", "7,25", "207,5", "258", "358"}));

    generatore->Codici.SettaCodice(0, 0);
    ASSERT_EQ(ordina(), query::EsitoOrdinamento::OrdineTolto);
    // With the order removed, the statement again ends at its FROM table line.
    EXPECT_EQ(risposta.sql().back(), QStringLiteral("\"VRUNPNOTA\" XX "));
}

TEST_F(SortArchiveTest, ARunningSumsOwnOrderStaysTheFirstKey)
{
    mostraSolo({"ID", "CONTO", "DATA", "ENTRATA"});
    condizione(QStringLiteral("USCITA"), QStringLiteral("(CALC (SOMMAPROG(ENTRATA, CONTO)) AS PROG)"));
    ASSERT_TRUE(esegui());
    generatore->Codici.SettaCodice(2, 10100);
    ASSERT_EQ(ordina(), query::EsitoOrdinamento::Ordinata);
    const QStringList sql = risposta.sql();
    // The running sum's own grouping field, XX.CONTO, stays ahead of the chosen key so that each
    // account's rows stay together while the sum runs.
    EXPECT_EQ(sql.mid(sql.size() - 3), QStringList({"ORDER BY", "XX.CONTO, ", "3 DESCENDING"}));
    // BANCA first, as the sum runs; within each account the newest first.
    EXPECT_EQ(ids(), QStringList({"3", "5", "4", "2", "1"}));
    EXPECT_EQ(colonna(*generatore->RispostaMostrata(), QStringLiteral("PROG")),
              QStringList({"200,25", "210,25", "207,5", "258", "358"}));
}

TEST_F(SortArchiveTest, ASumCountsEveryRowAndKeepsTheCurrentOne)
{
    mostraSolo({"ID", "ENTRATA", "USCITA"});
    ASSERT_TRUE(esegui());
    risposta.first();
    risposta.next();
    const QString corrente = risposta.fieldByName(QStringLiteral("ID"))->asString();
    // Column numbers are 0-based among the answer's fields, so 1 is ENTRATA and 2 is USCITA.
    EXPECT_DOUBLE_EQ(query::SommaColonna(risposta, 1), 358.0);
    EXPECT_DOUBLE_EQ(query::SommaColonna(risposta, 2), 5.0); // nulls count nothing
    EXPECT_EQ(risposta.fieldByName(QStringLiteral("ID"))->asString(), corrente);
    // The sum walks every row but puts the cursor back where it was and turns the controls on
    // again afterwards.
    EXPECT_FALSE(risposta.controlsDisabled());
}

// --- the layout given back ------------------------------------------------------------------

TEST(SortLayout, WidthsLabelsVisibilityAndPositionsComeBackFromTheLayoutTable)
{
    db::MemoryData risposta;
    risposta.fieldDefs() = {{"ID", db::FieldType::Integer, 0},
                            {"DESCRIZIONE", db::FieldType::String, 40},
                            {"ENTRATA", db::FieldType::Float, 0}};
    risposta.open();
    risposta.fieldByName(QStringLiteral("DESCRIZIONE"))->setDisplayWidth(5);
    risposta.fieldByName(QStringLiteral("ID"))->setVisible(false);
    risposta.moveField(risposta.fieldByName(QStringLiteral("ENTRATA")), 0);
    query::CodiciColonna codici;
    db::MemoryData aspetto;
    // Builds the layout table that SalvaAspetto fills with one entry per field of the answer.
    query::CreaCampiTabAspRTmp(aspetto);
    // Saves width, label, visibility and position, taken after the changes above, so ENTRATA is
    // saved as the first field.
    query::SalvaAspetto(aspetto, risposta, codici);

    // What a reopening does to the fields: everything back to the base look.
    for (int i = 0; i < risposta.fieldCount(); ++i) {
        db::Field* campo = risposta.fieldByNumber(i);
        campo->setVisible(true);
        campo->setDisplayWidth(-1);
        risposta.moveField(campo, i);
    }
    // Puts back the saved layout over the reset fields, including the order in which the fields
    // appear.
    query::RiapplicaAspetto(aspetto, risposta);

    EXPECT_EQ(risposta.fieldNames(), QStringList({"ENTRATA", "ID", "DESCRIZIONE"}));
    const db::Field* descrizione = risposta.fieldByName(QStringLiteral("DESCRIZIONE"));
    EXPECT_EQ(descrizione->displayWidth(), 5);
    // The label is cut to the display width: width 5 gives DESCR. ENTRATA, whose width was never
    // set, keeps its full name.
    EXPECT_EQ(descrizione->displayLabel(), QStringLiteral("DESCR"));
    EXPECT_FALSE(risposta.fieldByName(QStringLiteral("ID"))->visible());
    EXPECT_TRUE(risposta.fieldByName(QStringLiteral("ENTRATA"))->visible());
    EXPECT_EQ(risposta.fieldByName(QStringLiteral("ENTRATA"))->displayLabel(), QStringLiteral("ENTRATA"));
}

} // namespace
