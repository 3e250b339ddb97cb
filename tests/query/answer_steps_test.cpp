// Running-sum and integer-part columns: computed on the answer rows and
// shown from the work table that holds them.
#include "query/answer_steps.h"
#include "query_fixture.h"

#include "worktables/work_table.h"

#include <QDir>
#include <QFileInfo>

TEST_F(QueryTest, RunningSumFollowsTheOrderListIntoItsWorkTable)
{
    mostraSolo({"ID", "DATA", "ENTRATA"});
    // The order list after the summed field becomes the ORDER BY, so the running sum follows the
    // dates rather than the rows' ID order.
    condizione(QStringLiteral("USCITA"), QStringLiteral("(CALC (SOMMAPROG(ENTRATA, DATA)) AS PROG)"));
    ASSERT_TRUE(esegui());
    // PROG is not in the SQL: the database returns only the shown fields, and the sum is added
    // afterwards to the copy of the rows.
    EXPECT_EQ(risposta.sql(), QStringList({"SELECT", "XX.ID,", "XX.DATA,", "XX.ENTRATA", "FROM ", "\"VRUNPNOTA\" XX ",
                                           "ORDER BY", "XX.DATA"}));

    db::DataSet* mostrata = generatore->RispostaMostrata();
    // The shown answer is a different data set from the query's own answer, because it also
    // carries the computed column.
    ASSERT_NE(mostrata, &risposta);
    EXPECT_EQ(mostrata->fieldNames(), QStringList({"ID", "DATA", "ENTRATA", "PROG"}));
    EXPECT_EQ(colonna(*mostrata, QStringLiteral("ID")), QStringList({"5", "1", "2", "3", "4"}));
    // By date the IDs come as 5, 1, 2, 3, 4, with amounts 10, 100, 50,5, 200,25 and -2,75. Each
    // PROG is the previous PROG plus the row's amount: 10, 110, 160,5, 360,75, 358.
    EXPECT_EQ(colonna(*mostrata, QStringLiteral("PROG")), QStringList({"10", "110", "160,5", "360,75", "358"}));
    // DATA keeps its date type in the copy, so its values are not turned into text.
    EXPECT_EQ(mostrata->fieldByName(QStringLiteral("DATA"))->dataType(), db::FieldType::Date);
    // The copied amounts keep their cents as the answer shows them, and their
    // running sum is an amount too.
    mostrata->first();
    EXPECT_EQ(mostrata->fieldByName(QStringLiteral("ENTRATA"))->displayText(), QStringLiteral("10,00"));
    EXPECT_EQ(mostrata->fieldByName(QStringLiteral("PROG"))->displayText(), QStringLiteral("10,00"));
    // The work table is a file under the working folder, in a folder named for the step.
    EXPECT_TRUE(QFileInfo::exists(host.driveC() + QStringLiteral("LAVORO/QUERY/RISPTMP/SUMPROG/SUMPROG.DB")));

    // A second run finds its own table of the first one free again.
    ASSERT_TRUE(esegui());
    // The plain name SUMPROG.DB is taken again, not a numbered one like SUMPR01.DB (see the
    // held-table test).
    EXPECT_EQ(static_cast<worktables::WorkTable*>(generatore->RispostaMostrata())->fileName(),
              QStringLiteral("SUMPROG.DB"));
}

TEST_F(QueryTest, IntegerPartTruncatesTowardZero)
{
    mostraSolo({"ID", "ENTRATA"});
    // The function name is matched in any letter case, and the name after AS is stored in capitals
    // (INTERO).
    condizione(QStringLiteral("USCITA"), QStringLiteral("(calc (InteroKvx( ENTRATA )) as Intero)"));
    ASSERT_TRUE(esegui());
    db::DataSet* mostrata = generatore->RispostaMostrata();
    EXPECT_EQ(mostrata->fieldNames(), QStringList({"ID", "ENTRATA", "INTERO"}));
    // In answer order, 200,25 gives 200 and -2,75 gives -2: the fraction is dropped, not rounded
    // down.
    EXPECT_EQ(colonna(*mostrata, QStringLiteral("INTERO")), QStringList({"100", "50", "200", "-2", "10"}));
    mostrata->first();
    // The integer part is shown with no decimals, while the copied amount beside it keeps its two.
    EXPECT_EQ(mostrata->fieldByName(QStringLiteral("INTERO"))->displayText(), QStringLiteral("100"));
    EXPECT_EQ(mostrata->fieldByName(QStringLiteral("ENTRATA"))->displayText(), QStringLiteral("100,00"));
    EXPECT_TRUE(QFileInfo::exists(host.driveC() + QStringLiteral("LAVORO/QUERY/RISPTMP/INTERO/INTERO.DB")));
}

TEST_F(QueryTest, BothStepsExtendTheSameRows)
{
    mostraSolo({"ID", "ENTRATA"});
    condizione(QStringLiteral("USCITA"), QStringLiteral("(CALC (SOMMAPROG(ENTRATA)))"));
    condizione(QStringLiteral("PROGRESSIVO"), QStringLiteral("(CALC (INTEROKVX(ENTRATA)) AS ENTRATA)"));
    ASSERT_TRUE(esegui());
    db::DataSet* mostrata = generatore->RispostaMostrata();
    // No name gives the placeholder; a name already in the answer gets a suffix.
    EXPECT_EQ(mostrata->fieldNames(), QStringList({"ID", "ENTRATA", "XXXXXX", "ENTRATA_1"}));
    // With no order list the sum runs in the answer's own row order: 100, +50,5, +200,25, -2,75,
    // +10.
    EXPECT_EQ(colonna(*mostrata, QStringLiteral("XXXXXX")), QStringList({"100", "150,5", "350,75", "348", "358"}));
    EXPECT_EQ(colonna(*mostrata, QStringLiteral("ENTRATA_1")), QStringList({"100", "50", "200", "-2", "10"}));
}

TEST_F(QueryTest, RunningSumOrdersOnFieldsNotShownOrLettered)
{
    mostraSolo({"ID", "ENTRATA"});
    // CONTO is not shown: BANCA (3, 5) before CASSA (1, 2, 4), each by ID.
    for (const char* ordine : {"CONTO, ID", "XX.CONTO;XX.ID"}) {
        // A comma list with spaces and a semicolon list of lettered fields must order the rows the
        // same way.
        condizione(QStringLiteral("USCITA"), QStringLiteral("(CALC (SOMMAPROG(ENTRATA, %1)) AS PROG)").arg(QLatin1String(ordine)));
        ASSERT_TRUE(esegui()) << ordine;
        db::DataSet* mostrata = generatore->RispostaMostrata();
        EXPECT_EQ(colonna(*mostrata, QStringLiteral("ID")), QStringList({"3", "5", "1", "2", "4"})) << ordine;
        // BANCA first: 200,25, 210,25, then CASSA: 310,25, 360,75, 358.
        EXPECT_EQ(colonna(*mostrata, QStringLiteral("PROG")), QStringList({"200,25", "210,25", "310,25", "360,75", "358"}))
            << ordine;
    }
}

TEST_F(QueryTest, RunningSumFailures)
{
    mostraSolo({"ID", "ENTRATA"});
    // An order field no table has: said, then the answer's own order.
    condizione(QStringLiteral("USCITA"), QStringLiteral("(CALC (SOMMAPROG(ENTRATA, NESSUNO)) AS PROG)"));
    script.expectMessage(QStringLiteral("Errore impostazioni campi ordinamento! Verificare e correggere"),
                         ui::MessageKind::Plain);
    ASSERT_TRUE(esegui());
    // The warned run still succeeds. Its sums match the unordered ones in the test above.
    EXPECT_EQ(colonna(*generatore->RispostaMostrata(), QStringLiteral("PROG")),
              QStringList({"100", "150,5", "350,75", "348", "358"}));

    // A summed field the answer lacks is a bad formula.
    condizione(QStringLiteral("USCITA"), QStringLiteral("(CALC (SOMMAPROG(USCITA)) AS PROG)"));
    // USCITA is not among the shown fields ID and ENTRATA, so the run fails with the general
    // syntax message.
    script.expectMessage(QStringLiteral("Si prega di verificare la sintassi delle condizioni o dei collegamenti"));
    EXPECT_FALSE(esegui());

    // A working folder that cannot be made is no syntax error: said as it is.
    host.writeFile(QDir(host.path()).relativeFilePath(host.driveC() + QStringLiteral("GUASTO")), "un file, non una cartella");
    // GUASTO already exists as a file, so the working folder under it cannot be created.
    directoryLavoro = QStringLiteral("C:\\GUASTO\\");
    // The generator is rebuilt because it takes the working folder only when it is constructed.
    generatore = std::make_unique<query::TIBFQuerForm>(nullptr, &database, &tabella, &principale, QString(),
                                                       directoryLavoro, 0, QStringLiteral("DITTA"), host.path());
    condizione(QStringLiteral("USCITA"), QStringLiteral("(CALC (SOMMAPROG(ENTRATA)) AS PROG)"));
    // The cause follows the fixed text, so only the start of the message is matched.
    script.expectMessageContaining(QStringLiteral("Impossibile calcolare le colonne SOMMAPROG e INTEROKVX: "),
                                   ui::MessageKind::Error);
    EXPECT_FALSE(esegui());
    // All three expected messages were shown, and no other.
    EXPECT_EQ(script.pending(), 0);
}

TEST_F(QueryTest, SideBySidePartsSayTheyLeaveComputedColumnsOut)
{
    mostraSolo({"ID", "ENTRATA"});
    condizione(QStringLiteral("USCITA"), QStringLiteral("(CALC (SOMMAPROG(ENTRATA)) AS PROG)"));
    {
        query::TTabIntTmp::Scrittura scrittura(tabella);
        // A FineParte row makes the query side-by-side.
        aggiungi(QStringLiteral("QUERY BLOCCATA"), query::FineParte);
    }
    script.expectMessage(QStringLiteral("Le colonne SOMMAPROG e INTEROKVX non si calcolano nelle query affiancate: "
                                        "la risposta le tralascia."),
                         ui::MessageKind::Information);
    ASSERT_TRUE(esegui(true));
    // No work table is made: the shown answer is the query's own answer, without PROG.
    EXPECT_EQ(generatore->RispostaMostrata(), &risposta);
    EXPECT_EQ(script.pending(), 0);
}

TEST_F(QueryTest, RunningSumTakesTheNextNameWhenItsTableIsHeld)
{
    mostraSolo({"ID", "ENTRATA"});
    condizione(QStringLiteral("USCITA"), QStringLiteral("(CALC (SOMMAPROG(ENTRATA)) AS PROG)"));
    ASSERT_TRUE(esegui());

    // Another window keeps the table open; this one must not touch it.
    worktables::WorkTable altra;
    altra.setLocation(QStringLiteral("C:\\LAVORO\\QUERY\\RISPTMP\\SUMPROG"), QStringLiteral("SUMPROG.DB"));
    // The generator is destroyed before the other table opens, so that its own hold on SUMPROG.DB
    // is gone and only the other window holds it.
    generatore.reset();
    altra.open();
    generatore = std::make_unique<query::TIBFQuerForm>(nullptr, &database, &tabella, &principale, QString(),
                                                       directoryLavoro, 0, QStringLiteral("DITTA"), host.path());
    ASSERT_TRUE(esegui());
    auto* mostrata = static_cast<worktables::WorkTable*>(generatore->RispostaMostrata());
    // The held name is not reused. The run writes to the next name instead, and the sums there are
    // still correct.
    EXPECT_EQ(mostrata->fileName(), QStringLiteral("SUMPR01.DB"));
    EXPECT_EQ(colonna(*mostrata, QStringLiteral("PROG")).last(), QStringLiteral("358"));
    altra.fetchAll();
    // The other window's table still has its five rows, so the second run did not touch it.
    EXPECT_EQ(altra.recordCount(), 5);
}

// The parts of a SOMMAPROG or INTEROKVX formula as the generator took it out
// of its condition: the column name after AS, the field, the order list.
TEST(FormulaColonna, NameFieldAndOrderAreReadFromTheFormula)
{
    struct Caso {
        const char* formula;
        const char* funzione;
        const char* nome;
        const char* campo;
        const char* ordine;
    };
    // Names are put in capitals with their spaces removed, and fall back to XXXXXX without AS. The
    // field keeps its case and any non-ASCII letters, and the order list loses its spaces. When
    // the formula names a function other than the one asked for, only the name is read.
    const Caso casi[] = {
        {" (SOMMAPROG(ENTRATA)) AS PROG)", "SOMMAPROG", "PROG", "ENTRATA", ""},
        {" (sommaprog( entrata , data )) as totale)", "SOMMAPROG", "TOTALE", "entrata", "data"},
        {" (SOMMAPROG(straße, data)) AS totale)", "SOMMAPROG", "TOTALE", "straße", "data"},
        {" (SOMMAPROG(ENTRATA, DATA, ID)) AS P)", "SOMMAPROG", "P", "ENTRATA", "DATA,ID"},
        {" (SOMMAPROG(BASE)) AS P)", "SOMMAPROG", "P", "BASE", ""},
        {" (INTEROKVX(USCITA))", "INTEROKVX", "XXXXXX", "USCITA", ""},
        {" (InteroKvx(USCITA)) AS  Parte Intera", "INTEROKVX", "PARTEINTERA", "USCITA", ""},
        {" (INTEROKVX(USCITA)) AS I)", "SOMMAPROG", "I", "", ""},
    };
    for (const Caso& c : casi) {
        // The text given is what follows CALC in the condition, with its leading space and, in
        // most cases, the closing bracket.
        const query::FormulaColonna letta =
            query::LeggiFormulaColonna(QString::fromUtf8(c.formula), QLatin1String(c.funzione));
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(letta.nome, QString::fromUtf8(c.nome));
        EXPECT_EQ(letta.campo, QString::fromUtf8(c.campo));
        EXPECT_EQ(letta.ordine, QString::fromUtf8(c.ordine));
    }
}
