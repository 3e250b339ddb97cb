// Running-sum and integer-part columns: computed on the answer rows and
// shown from the work table that holds them.
#include "query_fixture.h"

#include "worktables/work_table.h"

#include <QFileInfo>

TEST_F(QueryTest, RunningSumFollowsTheOrderListIntoItsWorkTable)
{
    mostraSolo({"ID", "DATA", "ENTRATA"});
    condizione(QStringLiteral("USCITA"), QStringLiteral("(CALC (SOMMAPROG(ENTRATA, DATA)) AS PROG)"));
    ASSERT_TRUE(esegui());
    EXPECT_EQ(risposta.sql(), QStringList({"SELECT", "XX.ID,", "XX.DATA,", "XX.ENTRATA", "FROM ", "\"VRUNPNOTA\" XX "}));

    db::DataSet* mostrata = generatore->RispostaMostrata();
    ASSERT_NE(mostrata, &risposta);
    EXPECT_EQ(mostrata->fieldNames(), QStringList({"ID", "DATA", "ENTRATA", "PROG"}));
    EXPECT_EQ(colonna(*mostrata, QStringLiteral("ID")), QStringList({"5", "1", "2", "3", "4"}));
    EXPECT_EQ(colonna(*mostrata, QStringLiteral("PROG")), QStringList({"10", "110", "160,5", "360,75", "358"}));
    EXPECT_EQ(mostrata->fieldByName(QStringLiteral("DATA"))->dataType(), db::FieldType::Date);
    EXPECT_TRUE(QFileInfo::exists(host.driveC() + QStringLiteral("LAVORO/QUERY/RISPTMP/SUMPROG/SUMPROG.DB")));

    // A second run finds its own table of the first one free again.
    ASSERT_TRUE(esegui());
    EXPECT_EQ(static_cast<worktables::WorkTable*>(generatore->RispostaMostrata())->fileName(),
              QStringLiteral("SUMPROG.DB"));
}

TEST_F(QueryTest, IntegerPartTruncatesTowardZero)
{
    mostraSolo({"ID", "ENTRATA"});
    condizione(QStringLiteral("USCITA"), QStringLiteral("(calc (InteroKvx( ENTRATA )) as Intero)"));
    ASSERT_TRUE(esegui());
    db::DataSet* mostrata = generatore->RispostaMostrata();
    EXPECT_EQ(mostrata->fieldNames(), QStringList({"ID", "ENTRATA", "INTERO"}));
    EXPECT_EQ(colonna(*mostrata, QStringLiteral("INTERO")), QStringList({"100", "50", "200", "-2", "10"}));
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
    EXPECT_EQ(colonna(*mostrata, QStringLiteral("XXXXXX")), QStringList({"100", "150,5", "350,75", "348", "358"}));
    EXPECT_EQ(colonna(*mostrata, QStringLiteral("ENTRATA_1")), QStringList({"100", "50", "200", "-2", "10"}));
}

TEST_F(QueryTest, RunningSumFailures)
{
    mostraSolo({"ID", "ENTRATA"});
    // An order field the answer lacks: said, then the answer's own order.
    condizione(QStringLiteral("USCITA"), QStringLiteral("(CALC (SOMMAPROG(ENTRATA, CONTO)) AS PROG)"));
    script.expectMessage(QStringLiteral("Errore impostazioni campi ordinamento! Verificare e correggere"),
                         ui::MessageKind::Plain);
    ASSERT_TRUE(esegui());
    EXPECT_EQ(colonna(*generatore->RispostaMostrata(), QStringLiteral("PROG")),
              QStringList({"100", "150,5", "350,75", "348", "358"}));

    // A summed field the answer lacks is a bad formula.
    condizione(QStringLiteral("USCITA"), QStringLiteral("(CALC (SOMMAPROG(USCITA)) AS PROG)"));
    script.expectMessage(QStringLiteral("Si prega di verificare la sintassi delle condizioni o dei collegamenti"));
    EXPECT_FALSE(esegui());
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
    generatore.reset();
    altra.open();
    generatore = std::make_unique<query::TIBFQuerForm>(nullptr, &database, &tabella, &principale, QString(),
                                                       directoryLavoro, 0, QStringLiteral("DITTA"), host.path());
    ASSERT_TRUE(esegui());
    auto* mostrata = static_cast<worktables::WorkTable*>(generatore->RispostaMostrata());
    EXPECT_EQ(mostrata->fileName(), QStringLiteral("SUMPR01.DB"));
    EXPECT_EQ(colonna(*mostrata, QStringLiteral("PROG")).last(), QStringLiteral("358"));
    altra.fetchAll();
    EXPECT_EQ(altra.recordCount(), 5);
}
