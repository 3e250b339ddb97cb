// What testers found in the journal: keyboard routes past the page lock, a
// movement with both amounts, a closed movement's balance, the place in a
// long journal, and the amounts' format on the first opening.
#include "cash_journal_fixture.h"

#include "cashbook/vrunpnota_frames.h"
#include "db/query.h"
#include "grid/zevazaz.h"
#include "ui/db_edit.h"

#include <QLineEdit>
#include <QTabBar>
#include <QTest>

using cashbook::TVrunPNotaForm;

namespace {

// Tests must call apri before vaiA or idCorrente, because both dereference form, which stays null
// until a successful opening.
class JournalFaults : public CashJournalTest {
protected:
    // Sets edit only when the form opened, so after a failed opening edit stays null and the
    // caller's ASSERT_NE ends the test before edit is used.
    TVrunPNotaForm* apri()
    {
        form = apriCassa();
        if (form)
            edit = form->VrunPNotaEdit2Frame1;
        return form;
    }

    void vaiA(int id)
    {
        // A failed locate ends only this helper with a fatal failure, not the test that called it,
        // because ASSERT_TRUE returns from the function it is written in.
        ASSERT_TRUE(form->QueryPNota.locate(QStringLiteral("ID"), {id}));
    }

    // Reads the ID on the journal query's current row, so it shows where the cursor stands after a
    // store, a cancel or a delete.
    int idCorrente() { return form->QueryPNota.fieldByName(QStringLiteral("ID"))->asInteger(); }

    TVrunPNotaForm* form = nullptr;
    cashbook::TVrunPNotaEdit2Frame* edit = nullptr;
};

// Every key a page control knows for changing page.
void tentaCambioPagina(QWidget* target)
{
    // Tries Ctrl+Tab, Ctrl+Shift+Backtab, Ctrl+PageDown and Ctrl+PageUp in turn on whichever
    // widget is given.
    QTest::keyClick(target, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(target, Qt::Key_PageDown, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_PageUp, Qt::ControlModifier);
}

} // namespace

TEST_F(JournalFaults, NoKeyChangesThePageBehindTheForm)
{
    ASSERT_EQ(ShowVrunPNotaFormX(1, 1), 0);
    form = windows<TVrunPNotaForm>(QStringLiteral("VrunPNotaForm")).value(0);
    ASSERT_NE(form, nullptr);
    // The keys are tried on both the accounts grid and the close button, since they reach the page
    // control through whichever widget has focus. The page must still be the accounts page after
    // each widget.
    for (QWidget* target : {static_cast<QWidget*>(form->GridConti), static_cast<QWidget*>(form->ButtonClose)}) {
        tentaCambioPagina(target);
        EXPECT_EQ(form->PageControlmain->currentWidget(), form->TabSheetConti) << target->objectName().toStdString();
    }
    // Right arrow on the tab bar itself is a separate route from the Ctrl keys and must be blocked
    // too.
    QTest::keyClick(form->PageControlmain->tabBar(), Qt::Key_Right);
    EXPECT_EQ(form->PageControlmain->currentWidget(), form->TabSheetConti);

    // Managing the CASSA account is the form's own way to the journal page. The same keys must not
    // lead back from there.
    ASSERT_TRUE(form->QueryConti.locate(QStringLiteral("CODICE"), {QStringLiteral("CASSA")}));
    form->ButtonGestisciConto->click();
    tentaCambioPagina(form->GridPNota);
    EXPECT_EQ(form->PageControlmain->currentWidget(), form->TabSheetPNota);

    // During a new movement no route leads to the accounts, where managing
    // another account would commit the provisional row.
    form->VrunPNotaEdit1Frame1->ButtonNuovo->click();
    // ModoEdit is 1 right after ButtonNuovo. The checks below require it to still be 1 after every
    // attempt to leave.
    ASSERT_EQ(form->ModoEdit, 1);
    tentaCambioPagina(form->VrunPNotaEdit2Frame1->EditDescrizione);
    // Setting the tab bar's index from code is one more route, and it too must leave the journal
    // page in front.
    form->PageControlmain->tabBar()->setCurrentIndex(0);
    EXPECT_EQ(form->PageControlmain->currentWidget(), form->TabSheetPNota);
    EXPECT_EQ(form->ModoEdit, 1);
    // Cancels the new movement before closing, so closing runs from the normal state.
    form->VrunPNotaEdit2Frame1->ButtonAnnula->click();

    // The form's own way still works.
    form->VrunPNotaEdit1Frame1->ButtonChiudi->click();
    EXPECT_EQ(form->PageControlmain->currentWidget(), form->TabSheetConti);
    // Counts rows with no account or no date. Zero means ButtonNuovo left no provisional row
    // behind.
    EXPECT_EQ(archive().value(QStringLiteral("SELECT COUNT(*) FROM VRUNPNOTA WHERE CONTO IS NULL OR CONTO='' OR DATA IS NULL")).toInt(), 0);
}

TEST_F(JournalFaults, AMovementWithBothAmountsKeepsThemUntilOneIsTyped)
{
    // Writes both amounts straight into the archive, so the editor opens on a row that typing
    // alone would not produce.
    archive().execute(QStringLiteral("UPDATE VRUNPNOTA SET ENTRATA=100, USCITA=40 WHERE ID=3"));
    ASSERT_NE(apri(), nullptr);
    vaiA(3);
    form->VrunPNotaEdit1Frame1->ButtonEditX->click();
    EXPECT_EQ(edit->EditEntrata->text(), QStringLiteral("100"));
    EXPECT_EQ(edit->EditUscita->text(), QStringLiteral("40"));
    EXPECT_TRUE(edit->EditEntrata->isEnabled());
    EXPECT_TRUE(edit->EditUscita->isEnabled());
    // Tab lands in the field and releases there: nothing typed, nothing lost.
    QTest::keyRelease(edit->EditEntrata, Qt::Key_Tab);
    QTest::keyRelease(edit->EditUscita, Qt::Key_Left);
    EXPECT_EQ(edit->EditUscita->text(), QStringLiteral("40"));
    // Storing the untouched amounts writes 100 and 40 back and leaves the cursor on ID 3.
    edit->ButtonMemorizza->click();
    EXPECT_EQ(form->ModoEdit, 0);
    const auto riga = archive().rows(QStringLiteral("SELECT ENTRATA, USCITA FROM VRUNPNOTA WHERE ID=3"));
    ASSERT_EQ(riga.size(), 1);
    EXPECT_DOUBLE_EQ(riga[0][0].toDouble(), 100);
    EXPECT_DOUBLE_EQ(riga[0][1].toDouble(), 40);
    EXPECT_EQ(idCorrente(), 3);

    // Typing into one amount makes it the only one.
    form->VrunPNotaEdit1Frame1->ButtonEditX->click();
    // keyClicks appends at the cursor, so "40" becomes "405". Typing into the expense empties the
    // income and disables it.
    QTest::keyClicks(edit->EditUscita, QStringLiteral("5"));
    EXPECT_EQ(edit->EditUscita->text(), QStringLiteral("405"));
    EXPECT_TRUE(edit->EditEntrata->text().isEmpty());
    EXPECT_FALSE(edit->EditEntrata->isEnabled());
    // Cancels, so 405 never reaches the archive.
    edit->ButtonAnnula->click();
}

TEST_F(JournalFaults, EditingAClosedMovementKeepsItsBalance)
{
    // The block date of CASSA is 31/12/2023.
    archive().execute(QStringLiteral("INSERT INTO VRUNPNOTA VALUES (6, 'CASSA', '2023-12-15', 'Chiuso', 7, NULL, 77)"));
    ASSERT_NE(apri(), nullptr);
    vaiA(6);
    form->VrunPNotaEdit1Frame1->ButtonEditX->click();
    edit->EditDescrizione->setText(QStringLiteral("Chiuso, corretto"));
    edit->ButtonMemorizza->click();
    EXPECT_EQ(form->ModoEdit, 0);
    const auto chiuso = archive().rows(QStringLiteral("SELECT DESCRIZIONE, PROGRESSIVO FROM VRUNPNOTA WHERE ID=6"));
    ASSERT_EQ(chiuso.size(), 1);
    EXPECT_EQ(chiuso[0][0].toString(), QStringLiteral("Chiuso, corretto"));
    // A movement up to the block date keeps its balance on store, because it is not recalculated
    // afterwards.
    EXPECT_DOUBLE_EQ(chiuso[0][1].toDouble(), 77) << "no recalculation will write it again";
    // An open movement is still recalculated as before.
    EXPECT_DOUBLE_EQ(archive().value(QStringLiteral("SELECT PROGRESSIVO FROM VRUNPNOTA WHERE ID=1")).toDouble(), 50);
}

TEST_F(JournalFaults, StoreCancelAndDeleteKeepThePlaceBeyondTheFirstRows)
{
    // Adds IDs 6 to 600, each one day later than the one before: ID 6 falls on 7 April 2024. Date
    // order and ID order therefore match.
    archive().execute(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 6; BEGIN WHILE (I <= 600) DO BEGIN "
        "INSERT INTO VRUNPNOTA VALUES (:I, 'CASSA', DATEADD(:I DAY TO DATE '2024-04-01'), 'Movimento ' || :I, 1, NULL, NULL); "
        "I = I + 1; END END"));
    // Moves the ID generator past 600 so that a new movement gets an ID no inserted row already
    // uses.
    archive().execute(QStringLiteral("SET GENERATOR IDVRUNPNOTACOUNTER TO 600"));
    ASSERT_NE(apri(), nullptr);
    // Requires part of the journal to be still unread, so the place has to be found beyond the
    // rows already fetched.
    ASSERT_FALSE(form->QueryPNota.allFetched()) << "a journal longer than one batch";

    vaiA(450);
    const int riga = form->QueryPNota.recNo();
    form->VrunPNotaEdit1Frame1->ButtonEditX->click();
    edit->EditDescrizione->setText(QStringLiteral("Corretto"));
    edit->ButtonMemorizza->click();
    EXPECT_EQ(idCorrente(), 450) << "back on the stored movement";

    vaiA(520);
    form->VrunPNotaEdit1Frame1->ButtonEditX->click();
    edit->ButtonAnnula->click();
    EXPECT_EQ(idCorrente(), 520);

    vaiA(450);
    script.expectMessage(QStringLiteral("Eliminare il record selezionato?"), ui::mrYes);
    form->VrunPNotaEdit1Frame1->ButtonElimina->click();
    // With dates rising by ID, movement 451 moves into row number riga when 450 is deleted.
    EXPECT_EQ(form->QueryPNota.recNo(), riga) << "on the movement that took the deleted one's place";
    EXPECT_EQ(idCorrente(), 451);
    EXPECT_EQ(archive().value(QStringLiteral("SELECT COUNT(*) FROM VRUNPNOTA WHERE ID=450")).toInt(), 0);
}

TEST_F(JournalFaults, TheFirstOpeningShowsFormattedAmounts)
{
    // 1234.5 must show as "1.234,50": a dot for thousands, a comma for decimals, and two decimal
    // places.
    archive().execute(QStringLiteral("UPDATE VRUNPNOTA SET ENTRATA=1234.5 WHERE ID=1"));
    ASSERT_NE(apri(), nullptr);
    // Straight after the opening, on the first movement, before any move.
    ASSERT_EQ(idCorrente(), 1);
    EXPECT_EQ(form->VrunPNotaEdit1Frame1->EditEntrata->text(), QStringLiteral("1.234,50"));
    // Column 4 is ENTRATA in the order ID, CONTO, DATA, DESCRIZIONE, ENTRATA, so the grid must be
    // formatted from the first display too.
    EXPECT_EQ(form->GridPNota->model()->index(0, 4).data().toString(), QStringLiteral("1.234,50"));
}
