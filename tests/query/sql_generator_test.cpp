// The SELECT text the generator writes for a query definition, and what the
// archive answers to it.
#include "query/condition_builders.h"
#include "query/sql_generator.h"
#include "query_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The first line of every syntax message. The tests add the detail after a newline.
const QString kSintassi = QStringLiteral("Si prega di verificare la sintassi delle condizioni o dei collegamenti");

} // namespace

TEST_F(QueryTest, FreshDefinitionSelectsEveryFieldOfTheMainTable)
{
    ASSERT_TRUE(esegui());
    // Every field is qualified with the main table's alias XX, and all but the last carry a comma.
    // The table name is quoted.
    EXPECT_EQ(risposta.sql(), QStringList({"SELECT", "XX.ID,", "XX.CONTO,", "XX.DATA,", "XX.DESCRIZIONE,",
                                           "XX.ENTRATA,", "XX.USCITA,", "XX.PROGRESSIVO", "FROM ",
                                           "\"VRUNPNOTA\" XX "}));
    EXPECT_EQ(risposta.fieldCount(), 7);
    risposta.fetchAll();
    EXPECT_EQ(risposta.recordCount(), 5);
    // The generator reports the fixture's answer as the one shown.
    EXPECT_EQ(generatore->RispostaMostrata(), &risposta);
}

TEST_F(QueryTest, ValueConditionLooksForTheTextAnywhereIgnoringCase)
{
    mostraSolo({"DESCRIZIONE"});
    condizione(QStringLiteral("DESCRIZIONE"), QStringLiteral("ros"));
    ASSERT_TRUE(esegui());
    // Plain text becomes an upper-cased LIKE on a 256-character cast, with % on both sides, so
    // "ros" finds both "Rossi" and "rosa".
    EXPECT_EQ(risposta.sql(), QStringList({"SELECT", "XX.DESCRIZIONE", "FROM ", "\"VRUNPNOTA\" XX ", "WHERE",
                                           "((UPPER (CAST(XX.DESCRIZIONE AS CHARACTER(256)) ) LIKE UPPER('%ROS%')))"}));
    EXPECT_EQ(colonna(risposta, QStringLiteral("DESCRIZIONE")), QStringList({"Affitto Rossi", "Carta rosa"}));
}

TEST_F(QueryTest, ValueWithAnApostropheIsSearchedAsTyped)
{
    mostraSolo({"ID"});
    condizione(QStringLiteral("DESCRIZIONE"), QStringLiteral("l'acqua"));
    ASSERT_TRUE(esegui());
    // The apostrophe is doubled inside the SQL literal.
    EXPECT_EQ(risposta.sql().last(), QStringLiteral("((UPPER (CAST(XX.DESCRIZIONE AS CHARACTER(256)) ) LIKE UPPER('%L''ACQUA%')))"));
    EXPECT_EQ(colonna(risposta, QStringLiteral("ID")), QStringList({"4"}));
}

TEST_F(QueryTest, MemoConditionIsUpperCasedAndMatchedWithCase)
{
    auto archive = host.archive();
    archive.execute(QStringLiteral("INSERT INTO TABX (CODICE, NOME, MEMO) VALUES (1, 'uno', 'nota ABC fine')"));
    archive.execute(QStringLiteral("INSERT INTO TABX (CODICE, NOME, MEMO) VALUES (2, 'due', 'nota abc fine')"));
    // A new snapshot sees the rows just written.
    transaction.commit();
    apriTabellaPrincipale(QStringLiteral("TABX"));
    mostraSolo({"NOME"});
    condizione(QStringLiteral("MEMO"), QStringLiteral("abc"));
    ASSERT_TRUE(esegui());
    // A memo column gets no UPPER and no cast, only the value is upper-cased. So only "nota ABC
    // fine" matches ABC, and "nota abc fine" does not.
    EXPECT_EQ(risposta.sql().last(), QStringLiteral("((XX.MEMO LIKE ('%ABC%')))"));
    EXPECT_EQ(colonna(risposta, QStringLiteral("NOME")), QStringList({"uno"}));
}

// Literal conditions: upper-cased unless they hold a full stop, qualified
// unless they name a table, with dates turned month first; conditions typed
// as an operator and a value compare the field with the value read for its
// type; several rows joined with "and".
TEST_F(QueryTest, LiteralConditions)
{
    struct Caso {
        std::vector<std::pair<QString, QString>> condizioni;
        QStringList where;
        QStringList ids;
    };
    // Dates have day and month swapped: '01/02/2024' becomes '02/01/2024', and so does the short
    // '1/2/24'. A comma decimal becomes a point, so "> 50,25" matches 100, 50,5 and 200,25. "!=
    // banca" is written as <>, leaving the CASSA rows other than ID 1: 2 and 4. "cassa" is
    // upper-cased because it holds no full stop.
    const Caso casi[] = {
        {{{"DATA", "(DATA>='01/02/2024')"}}, {"((XX.DATA>='02/01/2024'))"}, {"2", "3", "4"}},
        {{{"DATA", "(DATA between '1/2/24' and '20/02/2024')"}},
         {"((XX.DATA BETWEEN '2/1/24' AND '02/20/2024'))"}, {"2", "3"}},
        {{{"ENTRATA", "(ENTRATA>50.25)"}}, {"((XX.ENTRATA>50.25))"}, {"1", "2", "3"}},
        {{{"ENTRATA", "> 50,25"}}, {"((XX.ENTRATA>50.25))"}, {"1", "2", "3"}},
        {{{"DATA", ">= 1/2/2024"}}, {"((XX.DATA>='02/01/2024'))"}, {"2", "3", "4"}},
        {{{"DESCRIZIONE", "=l'acqua"}}, {"((UPPER(XX.DESCRIZIONE)=UPPER('l''acqua')))"}, {"4"}},
        {{{"ID", "<>1"}, {"CONTO", "!= banca"}}, {"((XX.ID<>1)) and", "((UPPER(XX.CONTO)<>UPPER('banca')))"},
         {"2", "4"}},
        {{{"CONTO", "(conto = 'cassa')"}, {"ENTRATA", "(entrata > 0)"}},
         {"((XX.CONTO = 'CASSA')) and", "((XX.ENTRATA > 0))"}, {"1", "2"}},
        // The field's name inside a quoted text or a longer name is left alone.
        {{{"ID", "(ID = 1 OR 'ID' = 'X')"}}, {"((XX.ID = 1 OR 'ID' = 'X'))"}, {"1"}},
    };
    for (const Caso& caso : casi) {
        apriTabellaPrincipale(QStringLiteral("VRUNPNOTA"));
        mostraSolo({"ID"});
        for (const auto& [nome, testo] : caso.condizioni)
            condizione(nome, testo);
        SCOPED_TRACE(caso.where.join(QLatin1Char(' ')).toStdString());
        ASSERT_TRUE(esegui());
        const QStringList sql = risposta.sql();
        // Only the lines after WHERE are compared.
        EXPECT_EQ(sql.mid(sql.indexOf(QStringLiteral("WHERE")) + 1), caso.where);
        EXPECT_EQ(colonna(risposta, QStringLiteral("ID")), caso.ids);
    }
}

// A table whose names keep their letter case is named between quotes, its
// fields too, in the list, the links and the conditions.
TEST_F(QueryTest, MixedCaseNamesAreQuoted)
{
    {
        // The archive handle ends with the braces, before the fixture's transaction commits.
        auto archivio = host.archive();
        archivio.execute(QStringLiteral("CREATE TABLE \"Clienti\" (\"Codice\" VARCHAR(20), \"Nome\" VARCHAR(50))"));
        archivio.execute(QStringLiteral("INSERT INTO \"Clienti\" VALUES ('CASSA', 'Anna')"));
        archivio.execute(QStringLiteral("INSERT INTO \"Clienti\" VALUES ('BANCA', 'Bruno')"));
    }
    transaction.commit();
    apriTabellaPrincipale(QStringLiteral("VRUNPNOTA"));
    mostraSolo({"ID"});
    {
        // The joined table's rows are written while the Scrittura object lives: a LEFT join header
        // with alias A, the link Codice=CONTO, and Nome shown.
        query::TTabIntTmp::Scrittura scrittura(tabella);
        aggiungi(QStringLiteral("Clienti = A"), query::TestataLeft);
        aggiungi(QStringLiteral("A.Codice"), query::Collegamento, QStringLiteral("CONTO"));
        aggiungi(QStringLiteral("A.Nome"), query::CampoMostrato);
    }
    // "bru" finds Bruno, whose code is BANCA, giving IDs 3 and 5. "= anna" finds Anna on CASSA,
    // giving 1, 2 and 4.
    const struct {
        const char* condizione;
        const char* where;
        QStringList ids;
    } casi[] = {
        {"bru", "((UPPER (CAST(A.\"Nome\" AS CHARACTER(256)) ) LIKE UPPER('%BRU%')))", {"3", "5"}},
        {"= anna", "((UPPER(A.\"Nome\")=UPPER('anna')))", {"1", "2", "4"}},
    };
    for (const auto& caso : casi) {
        condizione(QStringLiteral("A.Nome"), QString::fromUtf8(caso.condizione));
        ASSERT_TRUE(esegui()) << caso.condizione;
        EXPECT_EQ(risposta.sql(), QStringList({"SELECT", "XX.ID,", "A.\"Nome\"", "FROM ", "\"VRUNPNOTA\" XX ",
                                               "LEFT JOIN \"Clienti\"  A", "ON (A.\"Codice\"=XX.CONTO)", "WHERE",
                                               QString::fromUtf8(caso.where)}));
        QStringList ids = colonna(risposta, QStringLiteral("ID"));
        // Sorted because the statement has no ORDER BY, so the archive's row order is not fixed.
        ids.sort();
        EXPECT_EQ(ids, caso.ids);
    }
    // What F10 writes for the joined field names it as the archive does.
    EXPECT_EQ(*query::condizioneValore(QStringLiteral("A.Nome"), generatore->DeterminaTipoCampo(QStringLiteral("A.Nome")),
                                       QStringLiteral("Anna")),
              QStringLiteral("(UPPER(A.\"Nome\")=UPPER('Anna'))"));
}

// A scaled number shows every decimal of its scale where the answer is
// read as text (grid, record view, exports); an integer shows none.
TEST_F(QueryTest, ScaledNumbersShowTheDecimalsOfTheirScale)
{
    mostraSolo({"ID", "ENTRATA"});
    ASSERT_TRUE(esegui());
    QStringList testi;
    for (risposta.first(); !risposta.eof(); risposta.next()) {
        const db::Field* id = risposta.fieldByName(QStringLiteral("ID"));
        const db::Field* entrata = risposta.fieldByName(QStringLiteral("ENTRATA"));
        // The edit text of a scaled number matches its display text.
        EXPECT_EQ(entrata->editText(), entrata->displayText());
        testi << id->displayText() + QLatin1Char('|') + entrata->displayText();
    }
    // ENTRATA shows both decimals with a decimal comma, and the integer ID shows none.
    EXPECT_EQ(testi, QStringList({"1|100,00", "2|50,50", "3|200,25", "4|-2,75", "5|10,00"}));
}

TEST_F(QueryTest, TwoJoinedTablesBracketTheEarlierJoin)
{
    mostraSolo({"ID"});
    {
        query::TTabIntTmp::Scrittura scrittura(tabella);
        aggiungi(QStringLiteral("VRUNCONTI = A"), query::TestataLeft);
        aggiungi(QStringLiteral("A.CODICE"), query::Collegamento, QStringLiteral("CONTO"));
        aggiungi(QStringLiteral("A.DESCRIZIONE"), query::CampoMostrato);
        // A second join, RIGHT this time, with two links. They are written as one ON joined by
        // AND, and the earlier join is bracketed.
        aggiungi(QStringLiteral("VRUNPNOTA = B"), query::TestataRight);
        aggiungi(QStringLiteral("B.ID"), query::Collegamento, QStringLiteral("ID"));
        aggiungi(QStringLiteral("B.CONTO"), query::Collegamento, QStringLiteral("A.CODICE"));
        aggiungi(QStringLiteral("B.DATA"), query::CampoMostrato);
    }
    condizione(QStringLiteral("A.DESCRIZIONE"), QStringLiteral("(A.DESCRIZIONE = 'Cassa contanti')"));
    ASSERT_TRUE(esegui());
    EXPECT_EQ(risposta.sql(),
              QStringList({"SELECT", "XX.ID,", "A.DESCRIZIONE,", "B.DATA", "FROM ", "(\"VRUNPNOTA\" XX ",
                           "LEFT JOIN \"VRUNCONTI\"  A", "ON (A.CODICE=XX.CONTO))",
                           "RIGHT JOIN \"VRUNPNOTA\"  B", "ON (B.ID=XX.ID) AND (B.CONTO=A.CODICE)", "WHERE",
                           "((A.DESCRIZIONE = 'Cassa contanti'))"}));
    EXPECT_EQ(colonna(risposta, QStringLiteral("ID")), QStringList({"1", "2", "4"}));
    EXPECT_EQ(generatore->DeterminaTipoCampo(QStringLiteral("B.DATA")), db::FieldType::Date);
    EXPECT_EQ(generatore->DeterminaTipoCampo(QStringLiteral("A.DESCRIZIONE")), db::FieldType::String);
    EXPECT_EQ(generatore->DeterminaTipoCampo(QStringLiteral("ENTRATA")), db::FieldType::Float);
    // A name that no table in the definition has gives Unknown.
    EXPECT_EQ(generatore->DeterminaTipoCampo(QStringLiteral("A.NESSUNO")), db::FieldType::Unknown);
}

TEST_F(QueryTest, SumFormulaGroupsOnTheShownFields)
{
    mostraSolo({"CONTO"});
    // A CALC formula becomes a computed column under its AS name, and the shown CONTO goes into
    // GROUP BY. BANCA sums 200,25 + 10 and CASSA sums 100 + 50,5 − 2,75.
    condizione(QStringLiteral("ENTRATA"), QStringLiteral("(CALC (SUM(ENTRATA)) AS TOTALE)"));
    ASSERT_TRUE(esegui());
    EXPECT_EQ(risposta.sql(), QStringList({"SELECT", "XX.CONTO,", " (SUM(ENTRATA)) AS TOTALE", "FROM ",
                                           "\"VRUNPNOTA\" XX ", "GROUP BY", "XX.CONTO"}));
    EXPECT_EQ(righeTesto(risposta), QStringList({"BANCA|210,25", "CASSA|147,75"}));

    // With no shown field there is no GROUP BY, and one row holds the whole total.
    mostraSolo({});
    ASSERT_TRUE(esegui());
    EXPECT_EQ(risposta.sql(), QStringList({"SELECT", " (SUM(ENTRATA)) AS TOTALE", "FROM ", "\"VRUNPNOTA\" XX "}));
    EXPECT_EQ(righeTesto(risposta), QStringList({"358"}));
}

TEST_F(QueryTest, ClipboardModeDoublesQuotesAndRunsNothing)
{
    mostraSolo({"DESCRIZIONE"});
    condizione(QStringLiteral("DESCRIZIONE"), QStringLiteral("ros"));
    // In clipboard mode the statement goes to MemoPerClipboard with its quotes doubled, and the
    // answer is never opened.
    generatore->ModoClipboard = true;
    ASSERT_TRUE(esegui());
    EXPECT_FALSE(risposta.active());
    EXPECT_EQ(generatore->MemoPerClipboard->toPlainText().split(QLatin1Char('\n')).last(),
              QStringLiteral("((UPPER (CAST(XX.DESCRIZIONE AS CHARACTER(256)) ) LIKE UPPER(''%ROS%'')))"));

    // OK copies the memo's text to the system clipboard and closes with mrOk.
    generatore->ButtonOk->click();
    EXPECT_EQ(QApplication::clipboard()->text(), generatore->MemoPerClipboard->toPlainText());
    EXPECT_EQ(generatore->modalResult(), ui::mrOk);
}

TEST_F(QueryTest, SideBySidePartsAreJoinedByUnion)
{
    mostraSolo({"ID", "DESCRIZIONE"});
    condizione(QStringLiteral("CONTO"), QStringLiteral("(CONTO = 'BANCA')"));
    {
        query::TTabIntTmp::Scrittura scrittura(tabella);
        // A FineParte row ends a part. The next header, marked UNION, opens a second SELECT, whose
        // hidden ENTRATA adds only its WHERE.
        aggiungi(QStringLiteral("QUERY BLOCCATA"), query::FineParte);
        aggiungi(QStringLiteral("VRUNPNOTA"), query::TestataLeft, QStringLiteral("UNION"));
        aggiungi(QStringLiteral("ID"), query::CampoMostrato);
        aggiungi(QStringLiteral("DESCRIZIONE"), query::CampoMostrato);
        aggiungi(QStringLiteral("ENTRATA"), query::CampoNascosto, QStringLiteral("(ENTRATA < 0)"));
        aggiungi(QStringLiteral("QUERY BLOCCATA"), query::FineParte, QStringLiteral("UNION"));
        // Rows after the last part's end belong to no part.
        aggiungi(QStringLiteral("USCITA"), query::CampoMostrato);
    }
    // The current row of the definition is noted, so the test can show that running the query
    // leaves it there.
    vaiA(QStringLiteral("DATA"));
    const int corrente = tabella.recNo();
    ASSERT_TRUE(esegui(true));
    EXPECT_EQ(risposta.sql(),
              QStringList({"SELECT", "XX.ID,", "XX.DESCRIZIONE", "FROM ", "\"VRUNPNOTA\" XX ", "WHERE",
                           "((XX.CONTO = 'BANCA'))", "UNION", "SELECT", "XX.ID,", "XX.DESCRIZIONE", "FROM ",
                           "\"VRUNPNOTA\" XX ", "WHERE", "((XX.ENTRATA < 0))"}));
    // The first part gives the BANCA rows 3 and 5, the second the negative entry 4.
    EXPECT_EQ(colonna(risposta, QStringLiteral("ID")), QStringList({"3", "4", "5"}));
    EXPECT_EQ(tabella.recNo(), corrente);
}

// The one message, and after it which condition row the archive refused
// and why; a refusal that no condition causes is put on the list and joins.
TEST_F(QueryTest, BrokenConditionOrEmptyListGivesTheOneMessageAndTheRow)
{
    condizione(QStringLiteral("DESCRIZIONE"), QStringLiteral("ros"));
    condizione(QStringLiteral("ENTRATA"), QStringLiteral("(ENTRATA >>> 1)"));
    // ENTRATA's condition is on row 5 of the definition, so the message names that row and field.
    script.expectMessage(kSintassi + QStringLiteral("\nRiga 5, campo ENTRATA: errore di sintassi"),
                         ui::MessageKind::Plain);
    EXPECT_FALSE(esegui());

    condizione(QStringLiteral("ENTRATA"), QStringLiteral("(NESSUNO = 1)"));
    script.expectMessage(kSintassi + QStringLiteral("\nRiga 5, campo ENTRATA: campo sconosciuto"),
                         ui::MessageKind::Plain);
    EXPECT_FALSE(esegui());

    // A value after an operator that is not a number is refused before the archive, with a hint on
    // how to write it.
    condizione(QStringLiteral("ENTRATA"), QStringLiteral("> cento"));
    script.expectMessage(kSintassi + QStringLiteral("\nCampo ENTRATA: \"cento\" non è un numero: scrivere le cifre "
                                                    "come 1.234,56"),
                         ui::MessageKind::Plain);
    EXPECT_FALSE(esegui());

    condizione(QStringLiteral("ENTRATA"), QString());
    // No shown field and no condition leave nothing to select, so the refusal falls on the list of
    // fields, formulas and links.
    mostraSolo({});
    script.expectMessage(kSintassi + QStringLiteral("\nCampi, formule o collegamenti: errore di sintassi"),
                         ui::MessageKind::Plain);
    EXPECT_FALSE(esegui());
    EXPECT_EQ(script.pending(), 0);
}

TEST_F(QueryTest, ExtractIsAColumnOfItsOwn)
{
    mostraSolo({"ID"});
    condizione(QStringLiteral("DATA"), QStringLiteral("extract(month from data)"));
    ASSERT_TRUE(esegui());
    // The typed EXTRACT is upper-cased but not qualified with XX, and it comes out as a column of
    // its own.
    EXPECT_EQ(risposta.sql(), QStringList({"SELECT", "XX.ID,", "EXTRACT(MONTH FROM DATA)", "FROM ", "\"VRUNPNOTA\" XX "}));
    EXPECT_EQ(righeTesto(risposta), QStringList({"1|1", "2|2", "3|2", "4|3", "5|1"}));
}

TEST(SqlGenerator, SetColumnIsNamedWithItsTable)
{
    // Definition rows built directly: number, field name, kind and condition text.
    const std::vector<query::RigaDefinizione> righe = {
        {1, QStringLiteral("CONTO"), query::CampoMostrato, QString()},
        {2, QStringLiteral("Set"), query::CampoNascosto, QStringLiteral("(Calc (Max(set)) as M)")},
    };
    // Generated without an archive, so only the text is checked.
    const query::SelectGenerata generata = query::GeneraSelect(righe, QStringLiteral("T"), nullptr);
    // Inside the formula, Set is qualified with XX and quoted. The rest of the formula keeps its
    // letter case, and CONTO goes into GROUP BY.
    EXPECT_EQ(generata.sql, QStringList({"SELECT", "XX.CONTO,", " (Max(XX.\"Set\")) as M", "FROM ", "\"T\" XX ",
                                         "GROUP BY", "XX.CONTO"}));
}

// "(Set)" on an archive: the column of the main table, by its alias.
TEST_F(QueryTest, SetColumnAnswersOnTheArchive)
{
    {
        auto archive = host.archive();
        archive.execute(QStringLiteral("CREATE TABLE LISTINI (CODICE VARCHAR(10), \"Set\" INTEGER)"));
        archive.execute(QStringLiteral("INSERT INTO LISTINI VALUES ('A', 3)"));
        archive.execute(QStringLiteral("INSERT INTO LISTINI VALUES ('A', 8)"));
        archive.execute(QStringLiteral("INSERT INTO LISTINI VALUES ('B', 5)"));
    }
    transaction.commit();
    apriTabellaPrincipale(QStringLiteral("LISTINI"));
    mostraSolo({"CODICE"});
    condizione(QStringLiteral("Set"), QStringLiteral("(Calc (Max(Set)) as M)"));
    ASSERT_TRUE(esegui());
    // Maximum per code: A has 3 and 8, giving 8, and B gives 5.
    EXPECT_EQ(righeTesto(risposta), QStringList({"A|8", "B|5"}));
}

// An EXTRACT column beside an aggregate is grouped like a field.
TEST_F(QueryTest, ExtractWithASumIsGrouped)
{
    mostraSolo({"CONTO"});
    condizione(QStringLiteral("DATA"), QStringLiteral("extract(month from data)"));
    condizione(QStringLiteral("ENTRATA"), QStringLiteral("(CALC (SUM(ENTRATA)) AS TOTALE)"));
    ASSERT_TRUE(esegui());
    // The EXTRACT expression joins GROUP BY after the shown CONTO.
    EXPECT_EQ(risposta.sql().mid(risposta.sql().indexOf(QStringLiteral("GROUP BY"))),
              QStringList({"GROUP BY", "XX.CONTO,", "EXTRACT(MONTH FROM DATA)"}));
    EXPECT_EQ(righeTesto(risposta), QStringList({"BANCA|1|10", "BANCA|2|200,25", "CASSA|1|100", "CASSA|2|50,5",
                                                 "CASSA|3|-2,75"}));
}
