// The sort-and-totals dialog: its four lists from the column codes, the
// moves between them and the key limit, the codes it writes back; and the
// whole "&Ord./Tot." flow on the query tool window of a real archive.
#include "query/answer_sort.h"
#include "query/ordetot_form.h"
#include "query_fixture.h"

#include "db/memory_data.h"
#include "query/iblquery_form.h"
#include "ui/data_source.h"
#include "ui/db_grid.h"

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <array>

namespace {

// Collects the items' texts from top to bottom, so that a whole list, order included, can be
// compared with one QStringList.
QStringList testi(const QListWidget& lista)
{
    QStringList voci;
    for (int i = 0; i < lista.count(); ++i)
        voci << lista.item(i)->text();
    return voci;
}

// A double click on a list item, through the list's own signal.
void doppioClic(QListWidget* lista, const QString& voce)
{
    // An exact match must hit exactly one item. A missing or repeated name stops this helper
    // instead of moving the wrong item, though the calling test goes on.
    const auto trovate = lista->findItems(voce, Qt::MatchExactly);
    ASSERT_EQ(trovate.size(), 1) << voce.toStdString();
    // The item is made current before the signal is emitted, because the dialog acts on the
    // selection. With nothing selected it moves nothing, as
    // ADoubleClickWithoutASelectionMovesNothing checks.
    lista->setCurrentItem(trovate.first());
    emit lista->itemDoubleClicked(trovate.first());
}

// Seven fields of different types, so the tests see which types may become keys and which may be
// totalled. The Memo field NOTE is never offered as a key, and only the Integer, Float and
// Largeint fields are offered for totals.
class SortDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order of these definitions gives the field indexes the column codes use: ID is 0,
        // CONTO is 1 and so on up to GRANDE at 6.
        risposta.fieldDefs() = {{"ID", db::FieldType::Integer, 0},     {"CONTO", db::FieldType::String, 20},
                                {"NOTE", db::FieldType::Memo, 0},      {"ENTRATA", db::FieldType::Float, 0},
                                {"USCITA", db::FieldType::Float, 0},   {"DATA", db::FieldType::Date, 0},
                                {"GRANDE", db::FieldType::Largeint, 0}};
        risposta.open();
    }

    // Answers the messages and modal forms that the code under test raises. Tests queue what they
    // expect on it and check pending() to see that each expectation was met.
    ui::testing::Script script;
    db::MemoryData risposta;
    // Starts with every code at zero: no keys, no totals and ascending order.
    query::CodiciColonna codici;
};

// Worked out from the expectations of these tests, a column code packs several digits. The
// hundreds hold the key position, 10000 marks a descending key, the tens mark a total, and the
// units are kept as they are.
TEST_F(SortDialogTest, OpensWithTheListsTheCodesDescribe)
{
    codici.SettaCodice(5, 201);   // DATA second key, grouping kept aside
    codici.SettaCodice(1, 10100); // CONTO first key, descending
    codici.SettaCodice(4, 11);    // USCITA totalled
    query::TOrdETotForm dialogo(nullptr, &risposta, &codici, QStringLiteral("DITTA"));
    EXPECT_EQ(dialogo.caption(), QStringLiteral("Ordinamento e Totali"));
    // ListBox1 holds the fields that may still become keys, in field order, without NOTE and the
    // current keys. ListBox2 holds the keys by position, so CONTO (100) comes before DATA (200).
    // ListBox3 holds the numeric fields not yet totalled, and ListBox4 the totalled ones.
    EXPECT_EQ(testi(*dialogo.ListBox1), QStringList({"ID", "ENTRATA", "USCITA", "GRANDE"}));
    EXPECT_EQ(testi(*dialogo.ListBox2), QStringList({"CONTO", "DATA"}));
    EXPECT_EQ(testi(*dialogo.ListBox3), QStringList({"ID", "ENTRATA", "GRANDE"}));
    EXPECT_EQ(testi(*dialogo.ListBox4), QStringList({"USCITA"}));
    // The direction is read from the keys' codes: the 10000 digit in CONTO's 10100 selects
    // DECRESCENTE.
    EXPECT_EQ(dialogo.Criterio, QStringLiteral("DECRESCENTE"));
    EXPECT_TRUE(dialogo.RadioDecrescente->isChecked());
}

TEST_F(SortDialogTest, AggiornaRewritesTheDigitsOfEveryFieldAndKeepsTheGrouping)
{
    // Before the dialog opens: CONTO is key 1, descending, with units digit 1. ENTRATA has code 2
    // and USCITA is totalled with 12.
    codici.SettaCodice(1, 10101);
    codici.SettaCodice(3, 2);
    codici.SettaCodice(4, 12);
    query::TOrdETotForm dialogo(nullptr, &risposta, &codici, QStringLiteral("DITTA"));
    doppioClic(dialogo.ListBox1, QStringLiteral("DATA"));
    doppioClic(dialogo.ListBox1, QStringLiteral("ID"));
    doppioClic(dialogo.ListBox2, QStringLiteral("CONTO")); // back to the available fields
    doppioClic(dialogo.ListBox3, QStringLiteral("ENTRATA"));
    doppioClic(dialogo.ListBox4, QStringLiteral("USCITA"));
    // A field taken out of the keys goes to the end of the available list, not back to its field
    // position.
    EXPECT_EQ(testi(*dialogo.ListBox1).last(), QStringLiteral("CONTO"));
    dialogo.RadioCrescente->setChecked(true);
    dialogo.ButtonAggiorna->click();

    // Scelta 1 records that Aggiorna closed the dialog.
    EXPECT_EQ(dialogo.Scelta, 1);
    EXPECT_EQ(dialogo.Criterio, QStringLiteral("CRESCENTE"));
    // The expected codes, traced: DATA becomes key 1 (100) and ID key 2 (200). CONTO's 10101 loses
    // its key and direction but keeps its units, leaving 1. ENTRATA's 2 gains the total tens and
    // becomes 12, while USCITA's 12 loses them and becomes 2. NOTE and GRANDE stay 0.
    const int attesi[] = {200, 1, 0, 12, 2, 100, 0};
    for (int campo = 0; campo < 7; ++campo)
        EXPECT_EQ(codici.Codice(campo), attesi[campo]) << campo;
}

TEST_F(SortDialogTest, DecrescenteMarksEveryKeyDescending)
{
    query::TOrdETotForm dialogo(nullptr, &risposta, &codici, QStringLiteral("DITTA"));
    // With no codes set, the dialog starts ascending.
    EXPECT_TRUE(dialogo.RadioCrescente->isChecked());
    doppioClic(dialogo.ListBox1, QStringLiteral("CONTO"));
    doppioClic(dialogo.ListBox1, QStringLiteral("ID"));
    dialogo.RadioDecrescente->setChecked(true);
    dialogo.ButtonAggiorna->click();
    // On Aggiorna the chosen direction goes onto every key: CONTO as key 1 gives 10100, and ID as
    // key 2 gives 10200.
    EXPECT_EQ(codici.Codice(1), 10100);
    EXPECT_EQ(codici.Codice(0), 10200);
    EXPECT_EQ(codici.Codice(3), 0); // not a key: no direction
    // ChiaviDaCodici reads the codes of the seven fields. RigheOrderBy writes one line per key, in
    // key order, using 1-based column numbers. CONTO is column 2 and comes first, ID is column 1,
    // and every line but the last ends with ", ".
    EXPECT_EQ(query::RigheOrderBy(query::ChiaviDaCodici(codici, 7)),
              QStringList({"ORDER BY", "2 DESCENDING, ", "1 DESCENDING"}));
}

TEST_F(SortDialogTest, ChiudiLeavesTheCodesAlone)
{
    codici.SettaCodice(1, 10112);
    query::TOrdETotForm dialogo(nullptr, &risposta, &codici, QStringLiteral("DITTA"));
    doppioClic(dialogo.ListBox2, QStringLiteral("CONTO"));
    dialogo.ButtonChiudi->click();
    // Scelta 2 records Chiudi. CONTO's code stays 10112 although CONTO was moved in the lists,
    // because the lists are written back only by Aggiorna.
    EXPECT_EQ(dialogo.Scelta, 2);
    EXPECT_EQ(codici.Codice(1), 10112);
}

TEST_F(SortDialogTest, ADoubleClickWithoutASelectionMovesNothing)
{
    query::TOrdETotForm dialogo(nullptr, &risposta, &codici, QStringLiteral("DITTA"));
    const QStringList prima = testi(*dialogo.ListBox1);
    dialogo.ListBox1->clearSelection();
    // Calls the handlers directly, without the list's signal, while nothing is selected in the
    // list.
    dialogo.ListBox1DblClick();
    dialogo.ListBox3->clearSelection();
    dialogo.ListBox3DblClick();
    EXPECT_EQ(testi(*dialogo.ListBox1), prima);
    EXPECT_EQ(dialogo.ListBox2->count(), 0);
    EXPECT_EQ(dialogo.ListBox4->count(), 0);
}

TEST_F(SortDialogTest, AComputedColumnOfAWorkTableIsNoKeyButCanBeTotalled)
{
    // The extra argument 4 leaves fields from index 4 on (USCITA, DATA, GRANDE) out of the key
    // list. The numeric ones among them are still offered for totals, which is how the running-sum
    // column of a work table is treated in the flow tests.
    query::TOrdETotForm dialogo(nullptr, &risposta, &codici, QStringLiteral("DITTA"), 4);
    EXPECT_EQ(testi(*dialogo.ListBox1), QStringList({"ID", "CONTO", "ENTRATA"}));
    EXPECT_EQ(testi(*dialogo.ListBox3), QStringList({"ID", "ENTRATA", "USCITA", "GRANDE"}));
}

// Thirty-one integer fields, one more than the thirty keys the dialog accepts, so the last double
// click goes past the limit.
TEST(SortDialogLimit, TheThirtyFirstKeyIsRefusedWithTheMessage)
{
    ui::testing::Script script;
    db::MemoryData risposta;
    for (int i = 1; i <= 31; ++i)
        risposta.fieldDefs().push_back({QStringLiteral("C%1").arg(i), db::FieldType::Integer, 0});
    risposta.open();
    query::CodiciColonna codici;
    query::TOrdETotForm dialogo(nullptr, &risposta, &codici, QStringLiteral("DITTA"));
    for (int i = 1; i <= 30; ++i)
        doppioClic(dialogo.ListBox1, QStringLiteral("C%1").arg(i));
    // ASSERT, because the rest of the test needs the key list to be full.
    ASSERT_EQ(dialogo.ListBox2->count(), query::MassimoChiavi);

    // The message is queued before the thirty-first double click. pending() at zero afterwards
    // shows that it was raised.
    script.expectMessage(QStringLiteral("Attenzione: Troppi campi in Chiave di ordinamento"));
    doppioClic(dialogo.ListBox1, QStringLiteral("C31"));
    EXPECT_EQ(script.pending(), 0);
    // The refused field stays among the available ones.
    EXPECT_EQ(testi(*dialogo.ListBox1), QStringList({"C31"}));
    EXPECT_EQ(dialogo.ListBox2->count(), query::MassimoChiavi);

    dialogo.ButtonAggiorna->click();
    // The thirtieth key, C30 at index 29, gets 3000 (key position 30 in the hundreds), while the
    // refused C31 keeps 0.
    EXPECT_EQ(codici.Codice(29), 3000);
    EXPECT_EQ(codici.Codice(30), 0);
}

// --- the flow on the query tool window -------------------------------------------------------

class SortFlowTest : public QueryTest {
protected:
    void SetUp() override
    {
        QueryTest::SetUp();
        // Each flow test gets a new query window on the fixture's database, with the company name,
        // a work folder, the host path and the main window.
        form = std::make_unique<query::TIBLQueryForm>(nullptr, 0, &database, QStringLiteral("DITTA"),
                                                      QStringLiteral("C:\\LAVORO\\"), host.path(), &principale);
    }

    void TearDown() override
    {
        // The form is released before the base fixture's own tear-down runs on the database and
        // window it was built on.
        form.reset();
        QueryTest::TearDown();
    }

    // Selects only the named fields in the definition table TabIntTmp. It can write a condition
    // text into one field's row, then runs the query. A failed ASSERT ends only this helper, not
    // the test.
    void esegui(std::initializer_list<const char*> campi, const QString& campoCondizione = QString(),
                const QString& testo = QString())
    {
        // Clears every selection first, so shown fields of an earlier run do not carry over.
        form->SelezionaTutto(false);
        for (const char* nome : campi) {
            ASSERT_TRUE(form->TabIntTmp.locate(QStringLiteral("Nome"), {QLatin1String(nome)}));
            form->SelezionaRigaInt();
        }
        if (!campoCondizione.isEmpty()) {
            ASSERT_TRUE(form->TabIntTmp.locate(QStringLiteral("Nome"), {campoCondizione}));
            // The row must be in edit state for the condition to be set, and post stores it.
            ASSERT_TRUE(form->TabIntTmp.edit());
            form->TabIntTmp.Condizione()->setAsString(testo);
            form->TabIntTmp.post();
        }
        ASSERT_TRUE(form->EseguiInterrogazione());
    }

    // Answers the dialog: the fields double-clicked into the key list, the
    // direction, and the button pressed.
    void rispondi(QStringList chiavi, bool decrescente, bool aggiorna)
    {
        // Queued before OrdinaETotali opens the dialog. The script runs the handler when a modal
        // form named OrdETotForm is shown, so the arguments are captured by value.
        script.expectModal(QStringLiteral("OrdETotForm"), [=](ui::Form& f) {
            auto& dialogo = static_cast<query::TOrdETotForm&>(f);
            for (const QString& chiave : chiavi)
                doppioClic(dialogo.ListBox1, chiave);
            (decrescente ? dialogo.RadioDecrescente : dialogo.RadioCrescente)->setChecked(true);
            (aggiorna ? dialogo.ButtonAggiorna : dialogo.ButtonChiudi)->click();
        });
    }

    // Looks up a grid column by field name. The test checks it against nullptr before reading it.
    ui::GridColumn* colonnaGriglia(const QString& campo) { return form->DBGrid2->findColumn(campo); }

    std::unique_ptr<query::TIBLQueryForm> form;
};

TEST_F(SortFlowTest, ChiudiStillGivesBackTheLayoutWithALongNameCutToItsWidth)
{
    esegui({"ID", "DESCRIZIONE", "ENTRATA"});
    db::DataSet* risposta = form->Risposta();
    // The layout is changed after the run: DESCRIZIONE is given a width of 6 and ID is hidden.
    // These changes must be given back even when nothing is sorted.
    risposta->fieldByName(QStringLiteral("DESCRIZIONE"))->setDisplayWidth(6);
    risposta->fieldByName(QStringLiteral("ID"))->setVisible(false);
    // The statement is kept, so the test can show that Chiudi neither reruns nor rewrites it.
    const QStringList sql = form->TabRispTmp.sql();
    form->StampaAggiornata = true;

    rispondi({}, false, false);
    // With Chiudi, OrdinaETotali returns false, yet the layout is still rebuilt. The label is cut
    // to the width of 6, giving DESCRI, both on the field and on the grid column.
    EXPECT_FALSE(query::OrdinaETotali(*form, QStringLiteral("VRUNPNOTA")));
    EXPECT_EQ(script.pending(), 0);

    EXPECT_EQ(form->TabRispTmp.sql(), sql);
    EXPECT_TRUE(form->StampaAggiornata);
    const db::Field* descrizione = risposta->fieldByName(QStringLiteral("DESCRIZIONE"));
    EXPECT_EQ(descrizione->displayLabel(), QStringLiteral("DESCRI"));
    EXPECT_EQ(descrizione->displayWidth(), 6);
    ASSERT_NE(colonnaGriglia(QStringLiteral("DESCRIZIONE")), nullptr);
    EXPECT_EQ(colonnaGriglia(QStringLiteral("DESCRIZIONE"))->title(), QStringLiteral("DESCRI"));
    EXPECT_FALSE(colonnaGriglia(QStringLiteral("ID"))->visible());
    // The layout table holds what was given back.
    EXPECT_EQ(form->TabAspRTmp.recordCount(), 3);
}

TEST_F(SortFlowTest, AggiornaSortsTheAnswerOnTheWindowAndKeepsItsLayout)
{
    esegui({"ID", "CONTO", "DATA"});
    db::DataSet* risposta = form->Risposta();
    // DATA is moved to the front and ID is hidden before sorting. Both must survive the new
    // statement.
    risposta->moveField(risposta->fieldByName(QStringLiteral("DATA")), 0);
    risposta->fieldByName(QStringLiteral("ID"))->setVisible(false);
    form->StampaAggiornata = true;

    rispondi({"CONTO", "DATA"}, true, true);
    // Sorting clears StampaAggiornata and sets the generator's Ordinata flag.
    EXPECT_TRUE(query::OrdinaETotali(*form, QStringLiteral("VRUNPNOTA")));
    EXPECT_FALSE(form->StampaAggiornata);
    EXPECT_TRUE(form->Generatore->Ordinata);
    // Rows ordered by CONTO, then DATA, both descending.
    EXPECT_EQ(colonna(*form->Risposta(), QStringLiteral("ID")), QStringList({"4", "2", "1", "3", "5"}));
    EXPECT_EQ(form->Risposta()->fieldNames(), QStringList({"DATA", "ID", "CONTO"}));
    EXPECT_FALSE(form->Risposta()->fieldByName(QStringLiteral("ID"))->visible());
    EXPECT_FALSE(colonnaGriglia(QStringLiteral("ID"))->visible());
    // The answer's controls are enabled again once the sort is done.
    EXPECT_FALSE(form->Risposta()->controlsDisabled());

    // Every key taken away: the answer is back in the engine's order,
    // without an ORDER BY.
    script.expectModal(QStringLiteral("OrdETotForm"), [](ui::Form& f) {
        auto& dialogo = static_cast<query::TOrdETotForm&>(f);
        while (dialogo.ListBox2->count() > 0)
            doppioClic(dialogo.ListBox2, dialogo.ListBox2->item(0)->text());
        dialogo.ButtonAggiorna->click();
    });
    EXPECT_TRUE(query::OrdinaETotali(*form, QStringLiteral("VRUNPNOTA")));
    // With no keys left, Ordinata is cleared and the statement has no ORDER BY, while the moved
    // DATA column keeps its place.
    EXPECT_FALSE(form->Generatore->Ordinata);
    EXPECT_FALSE(form->TabRispTmp.sql().contains(QStringLiteral("ORDER BY")));
    EXPECT_EQ(form->Risposta()->fieldNames(), QStringList({"DATA", "ID", "CONTO"}));
}

TEST_F(SortFlowTest, AWorkTableAnswerIsSortedWithItsLayoutGivenBack)
{
    // A SOMMAPROG formula on USCITA's row makes the answer a work table instead of TabRispTmp, as
    // the next ASSERT confirms.
    esegui({"ID", "ENTRATA"}, QStringLiteral("USCITA"), QStringLiteral("(CALC (SOMMAPROG(ENTRATA)) AS PROG)"));
    db::DataSet* risposta = form->Risposta();
    ASSERT_NE(risposta, &form->TabRispTmp);
    risposta->moveField(risposta->fieldByName(QStringLiteral("PROG")), 0);
    risposta->fieldByName(QStringLiteral("ENTRATA"))->setVisible(false);
    // A width of 3 cuts the label of PROG to PRO after the sort.
    risposta->fieldByName(QStringLiteral("PROG"))->setDisplayWidth(3);

    script.expectModal(QStringLiteral("OrdETotForm"), [](ui::Form& f) {
        auto& dialogo = static_cast<query::TOrdETotForm&>(f);
        // The running sum is no key of the database's ORDER BY.
        EXPECT_EQ(testi(*dialogo.ListBox1), QStringList({"ID", "ENTRATA"}));
        doppioClic(dialogo.ListBox1, QStringLiteral("ID"));
        // PROG is totalled although it cannot be a key.
        doppioClic(dialogo.ListBox3, QStringLiteral("PROG"));
        dialogo.RadioDecrescente->setChecked(true);
        dialogo.ButtonAggiorna->click();
    });
    EXPECT_TRUE(query::OrdinaETotali(*form, QStringLiteral("VRUNPNOTA")));
    db::DataSet* dopo = form->Risposta();
    EXPECT_EQ(colonna(*dopo, QStringLiteral("ID")), QStringList({"5", "4", "3", "2", "1"}));
    // The running sum follows the new order, by ID descending: 10, 10 − 2,75 = 7,25, + 200,25 =
    // 207,5, + 50,5 = 258, + 100 = 358.
    EXPECT_EQ(colonna(*dopo, QStringLiteral("PROG")), QStringList({"10", "7,25", "207,5", "258", "358"}));
    EXPECT_EQ(dopo->fieldNames(), QStringList({"PROG", "ID", "ENTRATA"}));
    EXPECT_FALSE(dopo->fieldByName(QStringLiteral("ENTRATA"))->visible());
    EXPECT_EQ(dopo->fieldByName(QStringLiteral("PROG"))->displayLabel(), QStringLiteral("PRO"));
    EXPECT_EQ(colonnaGriglia(QStringLiteral("PROG"))->title(), QStringLiteral("PRO"));
    // PROG is field 2 of the work table, and its code now carries the total mark.
    EXPECT_TRUE(form->Generatore->Codici.Totale(2));
}

// A running sum with an order list of its own keeps its rows in that
// order: a key that cannot change it is told, not silently ignored. Without
// such a list the sum runs in the keys' order.
TEST_F(SortFlowTest, ASortARunningSumKeepsInItsOwnOrderIsTold)
{
    // Each case holds the formula, the information message it must raise (empty when none), and
    // the expected IDs and running sums.
    const struct {
        const char* formula;
        QString avviso;
        QStringList ids;
        QStringList progressivi;
    } casi[] = {
        {"(CALC (SOMMAPROG(ENTRATA, ID)) AS PROG)",
         QStringLiteral("Le righe restano nell'ordine della somma progressiva (ID): la chiave di ordinamento ordina "
                        "solo le righe con lo stesso valore di ID."),
         {"1", "2", "3", "4", "5"},
         {"100", "150,5", "350,75", "348", "358"}},
        {"(CALC (SOMMAPROG(ENTRATA)) AS PROG)", QString(), {"3", "1", "2", "5", "4"},
         {"200,25", "300,25", "350,75", "360,75", "358"}},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.formula);
        form->RitornaQuery();
        esegui({"ID", "ENTRATA"}, QStringLiteral("USCITA"), QLatin1String(caso.formula));
        // ENTRATA becomes the only key, descending.
        rispondi({"ENTRATA"}, true, true);
        if (!caso.avviso.isEmpty())
            script.expectMessage(caso.avviso, ui::MessageKind::Information);
        EXPECT_TRUE(query::OrdinaETotali(*form, QStringLiteral("VRUNPNOTA")));
        EXPECT_EQ(script.pending(), 0);
        EXPECT_EQ(colonna(*form->Risposta(), QStringLiteral("ID")), caso.ids);
        // Case one sums in ID order and keeps that row order: 100, 150,5, 350,75, 348, 358. In
        // case two the rows follow ENTRATA descending (200,25, 100, 50,5, 10, −2,75), so the sums
        // run 200,25, 300,25, 350,75, 360,75, 358.
        EXPECT_EQ(colonna(*form->Risposta(), QStringLiteral("PROG")), caso.progressivi);
        // The next case starts without keys.
        for (int campo = 0; campo < 3; ++campo)
            form->Generatore->Codici.SettaCodice(campo, 0);
    }
}

} // namespace

// The archive refuses the sorted answer because the connection is gone: the
// user is told why, and the answer keeps the statement, sorted flag and
// column codes it had, so nothing claims a sort that was not made.
TEST_F(SortFlowTest, ASortTheArchiveRefusesLeavesTheAnswerAndItsCodesAsTheyWere)
{
    esegui({"ID", "CONTO", "DATA", "ENTRATA"});
    // ENTRATA (field 3) is totalled beforehand, so the codes that must be kept are not all zero.
    form->Generatore->Codici.SettaCodice(3, 10);
    const QStringList sql = form->TabRispTmp.sql();
    // The codes are copied before the dialog, to be compared after the failed sort.
    std::array<int, 4> codici{};
    for (int campo = 0; campo < 4; ++campo)
        codici[campo] = form->Generatore->Codici.Codice(campo);

    const QVariant connessione = test_support::value(database, QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
    // Ends the test's own connection through the Firebird monitoring table MON$ATTACHMENTS, so the
    // sorted statement fails when it reaches the archive.
    host.archive().execute(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID=%1").arg(connessione.toLongLong()));

    rispondi({"CONTO", "DATA"}, true, true);
    script.expectMessage(QStringLiteral("Impossibile ordinare la risposta: La connessione all'archivio si è interrotta."),
                         ui::MessageKind::Error);
    // The dialog was answered with Aggiorna, so OrdinaETotali still reports true. The failure
    // reaches the user only through the Error message.
    EXPECT_TRUE(query::OrdinaETotali(*form, QStringLiteral("VRUNPNOTA")));
    EXPECT_EQ(script.pending(), 0);

    EXPECT_EQ(form->TabRispTmp.sql(), sql);
    EXPECT_FALSE(form->Generatore->Ordinata);
    for (int campo = 0; campo < 4; ++campo)
        EXPECT_EQ(form->Generatore->Codici.Codice(campo), codici[campo]) << campo;
    // The answer's controls are enabled again after the failure too.
    EXPECT_FALSE(form->Risposta()->controlsDisabled());
}
