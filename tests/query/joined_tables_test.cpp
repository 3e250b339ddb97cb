// The rows of a joined table in the query definition, without dialogs:
// the checks of a chosen table, the letter and numbering of the rows
// "&Riporta" appends, the "linked through" test and the removal.
#include "db/error.h"
#include "db/memory_data.h"
#include "query/joined_tables.h"
#include "query/query_tables.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

namespace {

using query::TTabIntTmp;

// One definition row as the tests compare it. The defaulted equality compares all four members, so
// a difference in any column makes an EXPECT_EQ on whole vectors fail.
struct Riga {
    int numero;
    QString nome;
    int mostra;
    QString condizione;
    friend bool operator==(const Riga&, const Riga&) = default;
};

// Lets gtest print a Riga when a comparison fails. The condition is quoted so an empty one still
// shows in the output.
std::ostream& operator<<(std::ostream& out, const Riga& riga)
{
    return out << riga.numero << " " << riga.nome.toStdString() << " " << riga.mostra << " '"
               << riga.condizione.toStdString() << "'";
}

// Fixture giving each test a fresh TTabIntTmp, opened and seeded with the main-table fields ID,
// CONTO and DESCRIZIONE. The expected rows below show these take numbers 1 to 3, so every joined
// table's rows start at 4.
class JoinedTablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        definizione.open();
        definizione.CreaRigheIniziali({"ID", "CONTO", "DESCRIZIONE"});
    }

    // Appends through the table's own AggiungiRiga, so the row number comes from the table and not
    // from the caller; the condition defaults to a null QString.
    void aggiungi(const QString& nome, int mostra, const QString& condizione = QString())
    {
        definizione.AggiungiRiga(nome, mostra, condizione);
    }

    // Walks the cursor from first to eof and leaves it past the last row, so a test that checks
    // the cursor position must not call this in between.
    std::vector<Riga> righe()
    {
        std::vector<Riga> tutte;
        for (definizione.first(); !definizione.eof(); definizione.next()) {
            tutte.push_back({definizione.Numero()->asInteger(), definizione.Nome()->asString(),
                             definizione.Mostra()->asInteger(), definizione.Condizione()->asString()});
        }
        return tutte;
    }

    // The join most tests use: VRUNCONTI linked on the main field CONTO to its CODICE, showing
    // DESCRIZIONE. The members are the name, an empty second member, the join mode, the link pairs
    // as {main field, joined field}, and the fields to show.
    query::TabellaDaCollegare conti(query::ModoJoin modo = query::ModoJoin::Left)
    {
        return {QStringLiteral("VRUNCONTI"), QString(), modo, {{"CONTO", "CODICE"}}, {"DESCRIZIONE"}};
    }

    TTabIntTmp definizione;
};

TEST_F(JoinedTablesTest, RowsOfAJoinedTableFollowTheDefinition)
{
    // The extra link pair and shown field prove the rows follow the order of collegamenti and
    // campiDaMostrare: a header, one Collegamento row per pair, then one CampoMostrato row per
    // field.
    query::TabellaDaCollegare tabella = conti();
    tabella.collegamenti.push_back({"ID", "DATABLOCCO"});
    tabella.campiDaMostrare << QStringLiteral("CODICE");
    EXPECT_EQ(query::RiportaTabella(definizione, tabella), QLatin1Char('A'));

    // Each link row names the joined field with the letter prefix and keeps the main-table field
    // as its condition: the pair {"CONTO", "CODICE"} becomes row "A.CODICE" with condition
    // "CONTO".
    const std::vector<Riga> attese = {
        {1, "ID", 1, ""},
        {2, "CONTO", 1, ""},
        {3, "DESCRIZIONE", 1, ""},
        {4, "VRUNCONTI = A", query::TestataLeft, ""},
        {5, "A.CODICE", query::Collegamento, "CONTO"},
        {6, "A.DATABLOCCO", query::Collegamento, "ID"},
        {7, "A.DESCRIZIONE", query::CampoMostrato, ""},
        {8, "A.CODICE", query::CampoMostrato, ""},
    };
    EXPECT_EQ(righe(), attese);
    // Writing must be over once RiportaTabella returns: the flag is down and the name column is
    // read-only again.
    EXPECT_FALSE(definizione.InScrittura) << "the tool's writing flag is lowered again";
    EXPECT_TRUE(definizione.Nome()->readOnly());
}

TEST_F(JoinedTablesTest, SecondTableGetsTheNextLetterAndMayLinkThroughTheFirst)
{
    // The first call takes A, so this table gets B. Its link names a field of A, "A.CODICE", which
    // is kept as the condition exactly as given, with no prefix added.
    query::RiportaTabella(definizione, conti());
    const query::TabellaDaCollegare seconda{QStringLiteral("VRUNPNOTA"), QString(), query::ModoJoin::Right,
                                            {{"A.CODICE", "CONTO"}}, {"DATA"}};
    EXPECT_EQ(query::RiportaTabella(definizione, seconda), QLatin1Char('B'));
    const std::vector<Riga> tutte = righe();
    // ASSERT rather than EXPECT, so indexing 6 to 8 below stays in range: 3 main rows, 3 of A and
    // 3 of B.
    ASSERT_EQ(tutte.size(), 9u);
    EXPECT_EQ(tutte[6], (Riga{7, "VRUNPNOTA = B", query::TestataRight, ""}));
    EXPECT_EQ(tutte[7], (Riga{8, "B.CONTO", query::Collegamento, "A.CODICE"}));
    EXPECT_EQ(tutte[8], (Riga{9, "B.DATA", query::CampoMostrato, ""}));
}

// The letter of a new table from the definition's last row.
TEST_F(JoinedTablesTest, LetterOfTheNextTable)
{
    struct Caso {
        const char* descrizione;
        std::vector<Riga> righe; // appended after the three main fields
        QChar lettera;
    };
    // Numero is 0 in these rows because AggiungiRiga numbers the rows itself. The letter is read
    // from the rows and not from a count of tables: a single table lettered Y is followed by Z.
    const Caso casi[] = {
        {"only main-table fields", {}, 'A'},
        {"last row a field of A", {{0, "VRUNCONTI = A", 9, ""}, {0, "A.CODICE", 8, "CONTO"}, {0, "A.DESCRIZIONE", 1, ""}}, 'B'},
        {"last row a link of B", {{0, "X = A", 9, ""}, {0, "A.F", 1, ""}, {0, "Y = B", 3, ""}, {0, "B.G", 8, "A.F"}}, 'C'},
        // Rows rearranged behind the rule's back: A is taken, so not A again.
        {"a main field after table A", {{0, "X = A", 9, ""}, {0, "A.F", 8, "ID"}, {0, "NOTE", 0, ""}}, 'B'},
        {"after table Y", {{0, "X = Y", 9, ""}, {0, "Y.F", 8, "ID"}}, 'Z'},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.descrizione);
        // A local table rather than the fixture's, so every case starts from the same three main
        // rows.
        TTabIntTmp tabella;
        tabella.open();
        tabella.CreaRigheIniziali({"ID", "CONTO", "DESCRIZIONE"});
        for (const Riga& riga : caso.righe)
            tabella.AggiungiRiga(riga.nome, riga.mostra, riga.condizione);
        EXPECT_EQ(query::LetteraNuovaTabella(tabella), caso.lettera);
    }
}

TEST_F(JoinedTablesTest, NoLetterPastZ)
{
    // The definition already holds a table lettered Z, so no next letter exists.
    aggiungi(QStringLiteral("X = Z"), query::TestataLeft);
    aggiungi(QStringLiteral("Z.F"), query::Collegamento, QStringLiteral("ID"));
    const auto prima = righe();
    // RiportaTabella must throw before writing anything; the rows read before and after are
    // compared whole.
    EXPECT_THROW(query::RiportaTabella(definizione, conti()), db::Error);
    EXPECT_EQ(righe(), prima);
}

// A name cut to the row's 31 characters would name another table or
// field: nothing at all is written.
TEST_F(JoinedTablesTest, NamesThatDoNotFitARowAreRefusedWhole)
{
    // Lengths at the edge of the 31-character row: a 27-character table name plus " = A" makes 31,
    // and a 29-character field plus "A." makes 31. One character more in either goes over.
    const QString tabella27 = QStringLiteral("T").repeated(27);
    const QString tabella28 = QStringLiteral("T").repeated(28);
    const QString campo29 = QStringLiteral("F").repeated(29);
    const QString campo30 = QStringLiteral("F").repeated(30);
    struct Caso {
        query::TabellaDaCollegare tabella;
        bool accettata;
    };
    // Only the first case fits. The others exceed by one character in the table name, in a link
    // field, or in the last shown field, so the check covers every row before any of them is
    // written.
    const Caso casi[] = {
        {{tabella27, QString(), query::ModoJoin::Left, {{"CONTO", campo29}}, {campo29}}, true},
        {{tabella28, QString(), query::ModoJoin::Left, {{"CONTO", "CODICE"}}, {"CODICE"}}, false},
        {{tabella27, QString(), query::ModoJoin::Left, {{"CONTO", campo30}}, {"CODICE"}}, false},
        {{tabella27, QString(), query::ModoJoin::Left, {{"CONTO", "CODICE"}}, {"CODICE", campo30}}, false},
    };
    for (const Caso& caso : casi) {
        // Only the name length is traced, so the three cases with a 27-character name share the
        // same trace text.
        SCOPED_TRACE(caso.tabella.nome.size());
        TTabIntTmp tabella;
        tabella.open();
        tabella.CreaRigheIniziali({"ID", "CONTO"});
        if (caso.accettata) {
            EXPECT_NO_THROW(query::RiportaTabella(tabella, caso.tabella));
            // The last row is the last shown field, which must carry its full 29-character name
            // with the "A." prefix.
            tabella.last();
            EXPECT_EQ(tabella.Nome()->asString(), QStringLiteral("A.") + caso.tabella.campiDaMostrare.last());
            continue;
        }
        // A try/catch instead of EXPECT_THROW, so the message can also be checked for "troppo
        // lungo".
        try {
            query::RiportaTabella(tabella, caso.tabella);
            ADD_FAILURE() << "accepted";
        } catch (const db::Error& errore) {
            EXPECT_TRUE(errore.message().contains(QStringLiteral("troppo lungo"))) << errore.message().toStdString();
        }
        tabella.fetchAll();
        // A count of 2 means only the two seeded main fields remain, so no part of the refused
        // table was written.
        EXPECT_EQ(tabella.recordCount(), 2);
        EXPECT_FALSE(tabella.InScrittura);
    }
}

TEST_F(JoinedTablesTest, ChecksOfAChosenTable)
{
    aggiungi(QStringLiteral("VRUNCONTI = A"), query::TestataLeft);
    aggiungi(QStringLiteral("A.CODICE"), query::Collegamento, QStringLiteral("CONTO"));
    aggiungi(QStringLiteral("TABX = B"), query::TestataRight);
    aggiungi(QStringLiteral("B.CODICE"), query::Collegamento, QStringLiteral("ID"));
    // C is a left join whose header row carries the condition "ALTRO:", which the check compares
    // with the percorso it is given.
    aggiungi(QStringLiteral("STOPOS1 = C"), query::TestataLeft, QStringLiteral("ALTRO:"));
    aggiungi(QStringLiteral("C.POSX"), query::Collegamento, QStringLiteral("ID"));

    using query::EsitoNomeTabella;
    struct Caso {
        const char* nome;
        const char* percorso;
        EsitoNomeTabella esito;
    };
    // Empty names and "*.db" count as no table. The main table's name in any case is
    // TabellaPrincipale, and a left-joined table already present is GiaPresente, also without
    // regard to case. Of the last two names, 28 characters are too long and 27 fit, as in the
    // 31-character header row.
    const Caso casi[] = {
        {"", "", EsitoNomeTabella::NessunaTabella},
        {"*.db", "", EsitoNomeTabella::NessunaTabella},
        {"VRUNPNOTA", "", EsitoNomeTabella::TabellaPrincipale},
        {"vrunpnota", "", EsitoNomeTabella::TabellaPrincipale},
        {"VRUNCONTI", "", EsitoNomeTabella::GiaPresente},
        {"VrunConti", "", EsitoNomeTabella::GiaPresente},
        // Only left joins are looked at, and only with the same path.
        {"TABX", "", EsitoNomeTabella::Valida},
        {"STOPOS1", "", EsitoNomeTabella::Valida},
        {"STOPOS1", "ALTRO:", EsitoNomeTabella::GiaPresente},
        {"STOASP1", "", EsitoNomeTabella::Valida},
        {"TABELLA_CON_UN_NOME_DI_27_CA", "", EsitoNomeTabella::NomeTroppoLungo},
        {"TABELLA_CON_UN_NOME_DI_27_C", "", EsitoNomeTabella::Valida},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(query::ControllaNomeTabella(definizione, QLatin1String(caso.nome), QLatin1String(caso.percorso),
                                              QStringLiteral("VRUNPNOTA")),
                  caso.esito);
    }
}

TEST(JoinedTablePieces, PathAndHeaderText)
{
    EXPECT_EQ(query::PercorsoTabella(QString(), QString()), QString());
    EXPECT_EQ(query::PercorsoTabella(QStringLiteral("DATI\\"), QStringLiteral("C:\\")), QStringLiteral("C:\\DATI\\"));
    EXPECT_EQ(query::PercorsoTabella(QStringLiteral("D:\\DATI\\"), QStringLiteral("C:\\")), QStringLiteral("D:\\DATI\\"));
    EXPECT_EQ(query::NomeTestata(QStringLiteral("CLIENTI"), QLatin1Char('B')), QStringLiteral("CLIENTI = B"));
    EXPECT_EQ(query::TabellaDiTestata(QStringLiteral("CLIENTI = B")), QStringLiteral("CLIENTI"));
    EXPECT_EQ(query::LetteraDiTestata(QStringLiteral("CLIENTI = B")), QLatin1Char('B'));
}

TEST_F(JoinedTablesTest, ListsReadWithoutMovingTheCursor)
{
    query::RiportaTabella(definizione, conti());
    query::RiportaTabella(definizione, {QStringLiteral("TABX"), QString(), query::ModoJoin::Right,
                                        {{"A.DESCRIZIONE", "NOME"}}, {"NOME"}});
    {
        // The edit is made while the Scrittura object is alive, and the block closes before the
        // lists are read.
        TTabIntTmp::Scrittura scrittura(definizione);
        definizione.locate(QStringLiteral("Nome"), {QStringLiteral("CONTO")});
        definizione.edit();
        definizione.Mostra()->setAsInteger(query::CampoNascosto);
        definizione.post();
    }
    // The cursor is parked on row 2, so that the last check can prove that neither list moved it.
    definizione.setRecNo(2);

    // Hiding CONTO does not drop it from the list of main fields. The link rows (A.CODICE, B.NOME
    // as a link) are left out, and only the shown fields of the joined tables follow.
    EXPECT_EQ(query::CampiDellaQuery(definizione), QStringList({"ID", "CONTO", "DESCRIZIONE", "A.DESCRIZIONE", "B.NOME"}));
    EXPECT_EQ(query::TabelleCollegate(definizione), QStringList({"VRUNCONTI = A"})) << "left joins only";
    EXPECT_EQ(definizione.recNo(), 2);
}

TEST_F(JoinedTablesTest, ATableIsLinkedThroughOnlyByAnotherTablesLink)
{
    query::RiportaTabella(definizione, conti());
    // TABX links through A.DESCRIZIONE, so its link row's condition names table A.
    query::RiportaTabella(definizione, {QStringLiteral("TABX"), QString(), query::ModoJoin::Left,
                                        {{"A.DESCRIZIONE", "NOME"}}, {"NOME"}});
    // STOPOS1 links only to the main field ID, so no other table's link names C.
    query::RiportaTabella(definizione, {QStringLiteral("STOPOS1"), QString(), query::ModoJoin::Left,
                                        {{"ID", "POSX"}}, {"POSY"}});
    // A value looked for in a main field may begin like a joined field.
    definizione.locate(QStringLiteral("Nome"), {QStringLiteral("DESCRIZIONE")});
    // ASSERT, since a failed edit would leave the condition unset and the last check would pass
    // for the wrong reason.
    ASSERT_TRUE(definizione.edit());
    definizione.Condizione()->setAsString(QStringLiteral("C.SNC"));
    definizione.post();

    // A is named in B's link condition. Nothing names B. C's only mention is in a main field's
    // condition, which is not a table link.
    EXPECT_TRUE(query::CollegataTramite(definizione, QStringLiteral("VRUNCONTI = A")));
    EXPECT_FALSE(query::CollegataTramite(definizione, QStringLiteral("TABX = B")));
    EXPECT_FALSE(query::CollegataTramite(definizione, QStringLiteral("STOPOS1 = C")));
}

TEST_F(JoinedTablesTest, RemovalTakesTheTablesRowsAndNumbersTheRestAgain)
{
    query::RiportaTabella(definizione, conti());
    query::RiportaTabella(definizione, {QStringLiteral("TABX"), QString(), query::ModoJoin::Right,
                                        {{"ID", "CODICE"}}, {"NOME", "TESTO"}});
    // Table A had three rows: its header, one link and one shown field.
    EXPECT_EQ(query::EliminaRigheTabella(definizione, QStringLiteral("VRUNCONTI = A")), 3);
    const std::vector<Riga> attese = {
        {1, "ID", 1, ""},
        {2, "CONTO", 1, ""},
        {3, "DESCRIZIONE", 1, ""},
        {4, "TABX = B", query::TestataRight, ""},
        {5, "B.CODICE", query::Collegamento, "ID"},
        {6, "B.NOME", query::CampoMostrato, ""},
        {7, "B.TESTO", query::CampoMostrato, ""},
    };
    EXPECT_EQ(righe(), attese);
    // The next number follows the seven rows that remain, so removal resets the counter instead of
    // keeping it at 10.
    EXPECT_EQ(definizione.ProssimoNumero(), 8);
    EXPECT_FALSE(definizione.InScrittura);

    // The last table's rows, last in the definition.
    EXPECT_EQ(query::EliminaRigheTabella(definizione, QStringLiteral("TABX = B")), 4);
    EXPECT_EQ(righe(), std::vector<Riga>(attese.begin(), attese.begin() + 3));
    // With no header left, the next letter is A again; B's letter does not linger once its rows
    // are gone.
    EXPECT_EQ(query::LetteraNuovaTabella(definizione), QLatin1Char('A'));
}

TEST(JoinedTablePieces, ALinkPairIsListedOnce)
{
    db::MemoryData collegamenti;
    // Two string columns of 31 characters, the width of the definition rows.
    collegamenti.fieldDefs() = {{QStringLiteral("NomeCampo1"), db::FieldType::String, 31},
                                {QStringLiteral("NomeCampo2"), db::FieldType::String, 31}};
    collegamenti.open();
    EXPECT_TRUE(query::AggiungiCoppia(collegamenti, {"CONTO", "CODICE"}));
    EXPECT_FALSE(query::AggiungiCoppia(collegamenti, {"CONTO", "CODICE"}));
    // The order inside a pair matters: {CODICE, CONTO} is not a repeat of {CONTO, CODICE}.
    EXPECT_TRUE(query::AggiungiCoppia(collegamenti, {"CODICE", "CONTO"}));
    EXPECT_TRUE(query::AggiungiCoppia(collegamenti, {"CONTO", "DESCRIZIONE"}));
    collegamenti.fetchAll();
    // Three rows: the repeated pair was refused and every other pair was added.
    EXPECT_EQ(collegamenti.recordCount(), 3);
}

} // namespace
