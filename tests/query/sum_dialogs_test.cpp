// The sum of one answer column ("Calcolo somma") and the grouped SUM
// written into a field's condition ("Inserimento somma"), on a real archive.
#include "query/calc_somma_form.h"
#include "query/somma_form.h"
#include "query_fixture.h"

#include "query/condition_write.h"

#include <QComboBox>
#include <QFont>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Drives the two sum dialogs on the fixture's archive. TSommaForm is built over an executed
// answer; it lists that answer's numeric columns and reports the chosen column's total as a
// message. InserisciSommaRaggruppamento opens TCalcSommaForm, which rispondiCalc answers, and
// writes a Calc/Sum clause into the chosen field's definition row. condizioni takes a snapshot of
// every row's name and condition before and after a refused insertion, to show that nothing was
// written. Each expected modal or message is queued on script before the click or call that raises
// it, and most tests then check that script.pending() is zero.
QStringList voci(const QComboBox& combo)
{
    QStringList testi;
    for (int i = 0; i < combo.count(); ++i)
        testi << combo.itemText(i);
    return testi;
}

class SumTest : public QueryTest {
protected:
    // Walks tabella from first to eof, so it leaves the cursor past the last row. Each entry reads
    // name=condition, so comparing two snapshots catches a changed condition and also an added or
    // lost row.
    QStringList condizioni()
    {
        QStringList testi;
        for (tabella.first(); !tabella.eof(); tabella.next())
            testi << tabella.Nome()->asString() + QLatin1Char('=') + tabella.Condizione()->asString();
        return testi;
    }

    // Answers "Inserimento somma" with a field and a title, then "Ok".
    void rispondiCalc(const QString& campo, const QString& titolo)
    {
        // Captures by value because the handler runs later, inside the
        // InserisciSommaRaggruppamento call, after this method and its reference parameters are
        // gone. The handler must therefore be queued before that call.
        script.expectModal(QStringLiteral("CalcSommaForm"), [=](ui::Form& f) {
            auto& dialogo = static_cast<query::TCalcSommaForm&>(f);
            dialogo.ComboCampo->setCurrentText(campo);
            dialogo.EditSomma->setText(titolo);
            dialogo.ButtonOk->click();
        });
    }
};

TEST_F(SumTest, TheSumDialogListsTheNumericFieldsAndShowsTheGroupedTotal)
{
    mostraSolo({"ID", "CONTO", "ENTRATA", "USCITA"});
    ASSERT_TRUE(esegui());
    query::TSommaForm dialogo(nullptr, QStringLiteral("DITTA"), QString(), QString(), &risposta);
    EXPECT_EQ(dialogo.caption(), QStringLiteral("Calcolo somma"));
    // CONTO is shown but left out, because it is not numeric. The three numeric columns stay in
    // the answer's order, and the first one is preselected.
    EXPECT_EQ(voci(*dialogo.EditCampi), QStringList({"ID", "ENTRATA", "USCITA"}));
    EXPECT_EQ(dialogo.EditCampi->currentText(), QStringLiteral("ID"));

    struct Caso {
        const char* campo;
        const char* messaggio;
    } casi[] = {{"ID", "15,00"}, {"ENTRATA", "358,00"}, {"USCITA", "5,00"}};
    for (const Caso& caso : casi) {
        dialogo.EditCampi->setCurrentText(QLatin1String(caso.campo));
        // Queued before each click, because clicking Calcola shows the total at once.
        script.expectMessage(QLatin1String(caso.messaggio));
        dialogo.ButtonCalcola->click();
    }
    EXPECT_EQ(script.pending(), 0);
}

// A SUM or COUNT of an integer answers a 64-bit integer: offered and summed
// like every number.
TEST_F(SumTest, SumsAndCountsOfIntegersCanBeSummed)
{
    mostraSolo({"CONTO"});
    condizione(QStringLiteral("ID"), QStringLiteral("(CALC (SUM(ID)) AS SOMMAID)"));
    condizione(QStringLiteral("ENTRATA"), QStringLiteral("(CALC (COUNT(ENTRATA)) AS QUANTI)"));
    ASSERT_TRUE(esegui());
    // SUM of the integer ID comes back as Largeint. The list below shows that such a column is
    // offered as numeric.
    ASSERT_EQ(risposta.fieldByName(QStringLiteral("SOMMAID"))->dataType(), db::FieldType::Largeint);
    query::TSommaForm dialogo(nullptr, QStringLiteral("DITTA"), QString(), QString(), &risposta);
    // Both computed columns are offered, and the shown text column CONTO is not.
    EXPECT_EQ(voci(*dialogo.EditCampi), QStringList({"SOMMAID", "QUANTI"}));
    const std::pair<const char*, const char*> casi[] = {{"SOMMAID", "15,00"}, {"QUANTI", "5,00"}};
    for (const auto& [campo, messaggio] : casi) {
        dialogo.EditCampi->setCurrentText(QLatin1String(campo));
        script.expectMessage(QLatin1String(messaggio));
        dialogo.ButtonCalcola->click();
    }
    EXPECT_EQ(script.pending(), 0);
}

TEST_F(SumTest, ATotalOfExactlyZeroShowsAnEmptyMessage)
{
    mostraSolo({"ID", "USCITA"});
    // The condition narrows the answer to the rows whose USCITA total is zero, the case this test
    // is about.
    condizione(QStringLiteral("CONTO"), QStringLiteral("cassa"));
    ASSERT_TRUE(esegui());
    script.expectModal(QStringLiteral("SommaForm"), [this](ui::Form& f) {
        auto& dialogo = static_cast<query::TSommaForm&>(f);
        dialogo.EditCampi->setCurrentText(QStringLiteral("USCITA"));
        // An exact zero gives an empty message, not 0,00.
        script.expectMessage(QString());
        dialogo.ButtonCalcola->click();
        dialogo.ButtonOk->click();
    });
    // CalcoloSomma creates and shows the SommaForm itself. The dialog is therefore driven only
    // from the handler queued above, which also presses Ok to close it.
    query::CalcoloSomma(nullptr, QFont(), QStringLiteral("DITTA"), QString(), QString(), risposta);
    EXPECT_EQ(script.pending(), 0);
}

TEST_F(SumTest, InserimentoSommaListsTheTablesNumericFieldsSortedWithTot)
{
    // Built over the table name with no answer, so the fields come from the archive's table rather
    // than from a query.
    query::TCalcSommaForm dialogo(nullptr, QStringLiteral("VRUNPNOTA"), &database);
    EXPECT_EQ(dialogo.caption(), QStringLiteral("Inserimento somma"));
    // Sorted alphabetically, unlike TSommaForm's list, which follows the answer's order.
    EXPECT_EQ(voci(*dialogo.ComboCampo), QStringList({"ENTRATA", "ID", "PROGRESSIVO", "USCITA"}));
    EXPECT_EQ(dialogo.EditSomma->text(), QStringLiteral("Tot"));
    // SpeedButton2 moves the focus to the title edit.
    dialogo.SpeedButton2->click();
    EXPECT_EQ(dialogo.focusWidget(), dialogo.EditSomma);
}

TEST_F(SumTest, TheSumIsWrittenIntoTheFieldsRowAndGivesOneSumPerGroup)
{
    mostraSolo({"CONTO"});
    rispondiCalc(QStringLiteral("ENTRATA"), QStringLiteral("Totale"));
    EXPECT_TRUE(query::InserisciSommaRaggruppamento(nullptr, QFont(), tabella, database, QStringLiteral("VRUNPNOTA")));
    vaiA(QStringLiteral("ENTRATA"));
    // The clause keeps the title as its alias. Browse state shows the edit was posted rather than
    // left open.
    EXPECT_EQ(tabella.Condizione()->asString(), QStringLiteral("(Calc (Sum(ENTRATA)) as Totale)"));
    EXPECT_EQ(tabella.state(), db::DataSet::State::Browse);

    ASSERT_TRUE(esegui());
    // One total per CONTO value: the written Sum is grouped by the shown column.
    EXPECT_EQ(righeTesto(risposta), QStringList({"BANCA|210,25", "CASSA|147,75"}));
}

TEST_F(SumTest, AFieldWithoutItsOwnRowChangesNothing)
{
    // The definition after its ENTRATA row was taken away; a joined
    // table's field of the same name is another field.
    tabella.close();
    tabella.open();
    // Recreates the rows without ENTRATA, so the field chosen below has no row of its own.
    tabella.CreaRigheIniziali({"ID", "CONTO", "USCITA"});
    // Same field name, but it belongs to the joined table A, so it must not be taken as the
    // journal's ENTRATA row.
    aggiungi(QStringLiteral("A.ENTRATA"), query::CampoMostrato);
    const QStringList prima = condizioni();
    rispondiCalc(QStringLiteral("ENTRATA"), QStringLiteral("Tot"));
    EXPECT_FALSE(query::InserisciSommaRaggruppamento(nullptr, QFont(), tabella, database, QStringLiteral("VRUNPNOTA")));
    EXPECT_EQ(condizioni(), prima);
}

TEST_F(SumTest, OkWithoutAFieldOrATitleIsRefusedAndTheDialogStays)
{
    script.expectModal(QStringLiteral("CalcSommaForm"), [this](ui::Form& f) {
        auto& dialogo = static_cast<query::TCalcSommaForm&>(f);
        script.expectMessage(query::kCampoETitoloRichiesti);
        // ComboCampo has no current field yet, so the first Ok is refused.
        dialogo.ButtonOk->click(); // no field chosen yet
        dialogo.ComboCampo->setCurrentText(QStringLiteral("USCITA"));
        // Clears the default Tot title, so the second Ok is refused even though a field is now
        // chosen.
        dialogo.EditSomma->clear();
        script.expectMessage(query::kCampoETitoloRichiesti);
        dialogo.ButtonOk->click();
        // Scelta is still 2 after both refusals. The dialog stays open, and only Cancel ends it.
        EXPECT_EQ(dialogo.Scelta, 2);
        dialogo.ButtonCancel->click();
    });
    const QStringList prima = condizioni();
    EXPECT_FALSE(query::InserisciSommaRaggruppamento(nullptr, QFont(), tabella, database, QStringLiteral("VRUNPNOTA")));
    EXPECT_EQ(condizioni(), prima);
    EXPECT_EQ(script.pending(), 0);
}

TEST_F(SumTest, ATitleTooLongForTheRowIsRefusedWithTheToolsMessage)
{
    // 250 characters of title plus the Calc/Sum wrapping go past the 255 named in the message.
    const QString titolo(250, QLatin1Char('T'));
    rispondiCalc(QStringLiteral("ENTRATA"), titolo);
    // The length message comes after the dialog's Ok, inside InserisciSommaRaggruppamento, so it
    // is queued before that call.
    script.expectMessage(query::kCondizioneTroppoLunga.arg(255));
    const QStringList prima = condizioni();
    EXPECT_FALSE(query::InserisciSommaRaggruppamento(nullptr, QFont(), tabella, database, QStringLiteral("VRUNPNOTA")));
    EXPECT_EQ(condizioni(), prima);
}

} // namespace
