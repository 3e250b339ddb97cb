/*
 * Drives the cash journal window end to end through its exported entry point. Two users get
 * separate windows with their own captions and log handles. The module's date and number parsing
 * holds whatever the process locale. A stored grid order and the opening-mode option decide the
 * journal's sort and its starting row. Tab clicks are refused and the window's bounds survive a
 * close. A missing archive still gives an empty window, and function keys reach the focused grid.
 * The helpers below repeat the fixture's before/after window lookup, but let the caller pick the
 * window id and choose the account separately.
 */
#include "cash_journal_fixture.h"

#include "cashbook/vrunpnota_form.h"
#include "cashbook/vrunpnota_frames.h"
#include "db/query.h"
#include "grid/zevazaz.h"
#include "os/format_settings.h"

#include <QLabel>
#include <QPushButton>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <clocale>

using cashbook::TVrunPNotaForm;

namespace {

// Leaves the new window on the accounts tab; nullptr when the call opened no new visible journal
// window.
TVrunPNotaForm* openJournal(int user, int windowId)
{
    const auto before = CashJournalTest::windows<TVrunPNotaForm>(QStringLiteral("VrunPNotaForm"));
    EXPECT_EQ(ShowVrunPNotaFormX(user, windowId), 0);
    for (TVrunPNotaForm* form : CashJournalTest::windows<TVrunPNotaForm>(QStringLiteral("VrunPNotaForm")))
        if (!before.contains(form))
            return form;
    return nullptr;
}

void chooseAccount(TVrunPNotaForm& form, const QString& code)
{
    // An ASSERT inside a void helper returns only from this helper, so the calling test goes on
    // after a failed lookup.
    ASSERT_TRUE(form.QueryConti.locate(QStringLiteral("CODICE"), {code}));
    form.ButtonGestisciConto->click();
}

} // namespace

using CashJournal = CashJournalTest;

TEST_F(CashJournal, TwoUsersGetTwoIndependentWindows)
{
    TVrunPNotaForm* mario = openJournal(1, 1);
    ASSERT_NE(mario, nullptr);
    TVrunPNotaForm* anna = openJournal(2, 2);
    ASSERT_NE(anna, nullptr);
    // Distinct pointers show the second call created its own window instead of reusing the first.
    ASSERT_NE(mario, anna);
    EXPECT_EQ(mario->caption(), QStringLiteral("Vrunda - Utente: Mario - Ditta: Alfa"));
    EXPECT_EQ(anna->caption(), QStringLiteral("Vrunda - Utente: Anna - Ditta: Beta"));
    EXPECT_TRUE(mario->PossiedeAmbiente);
    EXPECT_EQ(mario->PageControlmain->currentWidget(), mario->TabSheetConti);
    EXPECT_EQ(mario->formWidth(), 910);
    EXPECT_EQ(mario->formHeight(), 734);

    // One DELVOLOGFUNZ row per window id, the two rows SetUp added; the first must hold a handle,
    // and the two handles must differ.
    const auto log = host.userDatabase().rows(QStringLiteral("SELECT HANDLEFINESTRA FROM DELVOLOGFUNZ ORDER BY IDFINESTRA"));
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[0][0].isValid());
    EXPECT_NE(log[0][0], log[1][0]) << "each window logs its own handle";

    ASSERT_TRUE(mario->QueryConti.locate(QStringLiteral("CODICE"), {QStringLiteral("CASSA")}));
    EXPECT_EQ(mario->QueryConti.fieldByName(QStringLiteral("DESCRIZIONE"))->asString(), QStringLiteral("Cassa Alfa"));

    // QPointer turns null once the deferred delete has run, which is how the test sees the window
    // free itself.
    QPointer<TVrunPNotaForm> closed = mario;
    mario->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull()) << "the window that owns its environment frees itself";

    // Anna's window still works after Mario's has been destroyed, and it reads Beta's archive, as
    // its label "Cassa Beta" shows.
    chooseAccount(*anna, QStringLiteral("CASSA"));
    EXPECT_EQ(anna->PageControlmain->currentWidget(), anna->TabSheetPNota);
    EXPECT_EQ(anna->ContoCorrente, QStringLiteral("CASSA"));
    EXPECT_EQ(anna->LabelCurrConto->text(), QStringLiteral("Conto correntemente selezionato:  CASSA Cassa Beta"));
    anna->QueryPNota.fetchAll();
    // All five movements seeded into Beta's CASSA.
    EXPECT_EQ(anna->QueryPNota.recordCount(), 5);
}

TEST_F(CashJournal, ModuleFormatsHoldWhateverTheLocale)
{
    // Process locale and host format settings are set to a dot decimal and month-first dates; once
    // the module is open, "05/03/2024" must still read as 5 March and "12,5" as 12.5.
    std::setlocale(LC_ALL, "C");
    os::formatSettings().decimalSeparator = QLatin1Char('.');
    os::formatSettings().shortDateFormat = QStringLiteral("MM/dd/yyyy");
    ASSERT_NE(openJournal(1, 1), nullptr);
    QDate date;
    ASSERT_TRUE(os::textToDate(QStringLiteral("05/03/2024"), date));
    EXPECT_EQ(date, QDate(2024, 3, 5));
    double value = 0;
    ASSERT_TRUE(os::textToFloat(QStringLiteral("12,5"), value));
    EXPECT_EQ(value, 12.5);
}

TEST_F(CashJournal, OpeningModeOnePresetsDateThenIdAndGoesToTheLast)
{
    auto archivio = archive();
    const char* columns[] = {"ID", "CONTO", "DATA", "DESCRIZIONE", "ENTRATA", "USCITA", "PROGRESSIVO"};
    // Seven stored grid-column rows for project 508, one per VRUNPNOTA field; only DESCRIZIONE (i
    // == 3) gets a sort value, 2, and the others get NULL.
    for (int i = 0; i < 7; ++i)
        archivio.execute(QStringLiteral("INSERT INTO STOASP1 VALUES (4, 1, 508, 'VRUNPNOTA.%1', '%1', '%1', %2, 80, %3, 0, 1)")
                             .arg(QLatin1String(columns[i]))
                             .arg(i)
                             .arg(i == 3 ? QStringLiteral("2") : QStringLiteral("NULL")));

    {
        TVrunPNotaForm* form = openJournal(1, 1);
        ASSERT_NE(form, nullptr);
        chooseAccount(*form, QStringLiteral("CASSA"));
        // Descending descriptions put "Movimento 5" first, so the first row holds ID 5.
        EXPECT_EQ(form->QueryPNota.fieldByName(QStringLiteral("ID"))->asInteger(), 5)
            << "stored order: DESCRIZIONE descending, on the first movement";
        form->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Sets ModoAperturaGrigliaVrunda to "1" for user 1; the next opening must rewrite the stored
    // order to DATA (10) then ID (20), with DESCRIZIONE no longer ordered.
    archivio.execute(QStringLiteral("INSERT INTO TABX (CODICE, NOME, TESTO, UTENTE) VALUES (GEN_ID(CODICETABXCOUNTER,1), 'ModoAperturaGrigliaVrunda', '1', 1)"));
    TVrunPNotaForm* form = openJournal(1, 1);
    ASSERT_NE(form, nullptr);
    const auto order = archivio.rows(QStringLiteral("SELECT NomeCampo, Ordinamento FROM STOASP1 WHERE Ordinamento IS NOT NULL ORDER BY Ordinamento"));
    ASSERT_EQ(order.size(), 2);
    EXPECT_EQ(order[0][0].toString(), QStringLiteral("DATA"));
    EXPECT_EQ(order[0][1].toInt(), 10);
    EXPECT_EQ(order[1][0].toString(), QStringLiteral("ID"));
    EXPECT_EQ(order[1][1].toInt(), 20);

    chooseAccount(*form, QStringLiteral("CASSA"));
    EXPECT_TRUE(form->QueryPNota.sql().contains(QStringLiteral("ORDER BY VRUNPNOTA.DATA")));
    // Sorted by ascending date, the fifth and last row is ID 1, dated 2024-03-10.
    EXPECT_EQ(form->QueryPNota.recNo(), 5) << "on the last movement";
    EXPECT_EQ(form->QueryPNota.fieldByName(QStringLiteral("ID"))->asInteger(), 1) << "the latest date";
}

TEST_F(CashJournal, TabsCannotBeClickedAndPositionIsRestored)
{
    TVrunPNotaForm* form = openJournal(1, 1);
    ASSERT_NE(form, nullptr);
    QTabBar* tabs = form->PageControlmain->tabBar();
    // A mouse click on the journal's tab must not switch pages; that tab is reached only by
    // choosing an account.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_EQ(form->PageControlmain->currentWidget(), form->TabSheetConti);

    chooseAccount(*form, QStringLiteral("CASSA"));
    // Closing the journal frame goes back to the accounts tab.
    form->VrunPNotaEdit1Frame1->findChild<QPushButton*>(QStringLiteral("ButtonChiudi"))->click();
    EXPECT_EQ(form->PageControlmain->currentWidget(), form->TabSheetConti);

    // Bounds set before the close are stored on close and read back by the next window for the
    // same user and window id.
    form->setBounds(40, 50, 700, 520);
    form->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    form = openJournal(1, 1);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->left(), 40);
    EXPECT_EQ(form->top(), 50);
    EXPECT_EQ(form->formWidth(), 700);
    EXPECT_EQ(form->formHeight(), 520);
}

TEST_F(CashJournal, AnArchiveThatDoesNotOpenGivesAnEmptyWindow)
{
    // Points user 1's archive at a path that does not exist; the script then lists the messages
    // and the modal the failed opening raises, and cancels the modal.
    host.setParameter(1, QStringLiteral("Alfa"), QStringLiteral("Archivio"), host.filePath(QStringLiteral("manca/archivio.fdb")));
    script.expectMessage(QStringLiteral("Non trovato dati.ini"))
        .expectModal(QStringLiteral("TOrvIn2Form"), [](ui::Form& dialog) {
            dialog.findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
        })
        .expectMessage(QStringLiteral("Apertura / creazione del database non riuscita!"))
        .expectMessage(QStringLiteral("Errore apertura archivio"), ui::MessageKind::Error);
    TVrunPNotaForm* form = openJournal(1, 1);
    ASSERT_NE(form, nullptr) << "the window opens anyway";
    // Zero pending means every scripted message and modal did appear.
    EXPECT_EQ(script.pending(), 0);
    EXPECT_FALSE(form->QueryConti.active());
    EXPECT_EQ(form->caption(), QStringLiteral("Vrunda - Utente: Mario - Ditta: Alfa"));
    // With the accounts query inactive, managing an account leaves no current account.
    form->ButtonGestisciConto->click();
    EXPECT_TRUE(form->ContoCorrente.isEmpty());
    form->close(); // nothing to save where there is no archive, and no error
}

TEST_F(CashJournal, FunctionKeysReachTheFocusedGridsMenu)
{
    TVrunPNotaForm* form = openJournal(1, 1);
    ASSERT_NE(form, nullptr);
    // The window is made active first, so that setFocus takes effect, which the ASSERT checks
    // before any key is sent.
    QApplication::setActiveWindow(form);
    form->GridConti->setFocus();
    ASSERT_TRUE(form->GridConti->hasFocus());
    form->GridConti->setSelectedIndex(1);
    const int width = form->GridConti->column(1)->width();
    QTest::keyClick(form->GridConti, Qt::Key_F9);
    // Integer halving: a 121-pixel column is expected at 60.
    EXPECT_EQ(form->GridConti->column(1)->width(), width / 2) << "F9 halves the selected column";
    QTest::keyClick(form->GridConti, Qt::Key_F7);
    EXPECT_EQ(form->GridConti->column(1)->width(), width / 2) << "F7 is not forwarded";
}

TEST(CashJournalDates, ReturnSQLDate)
{
    EXPECT_EQ(TVrunPNotaForm::ReturnSQLDate(QStringLiteral("05/03/2024")), QStringLiteral("2024-03-05"));
    // Any four slash-separated parts come back reversed and joined by dashes, not only day, month
    // and year; the two-part case below gives an empty string.
    EXPECT_EQ(TVrunPNotaForm::ReturnSQLDate(QStringLiteral("1/2/3/4")), QStringLiteral("4-3-2-1"));
    EXPECT_TRUE(TVrunPNotaForm::ReturnSQLDate(QStringLiteral("05/03")).isEmpty());
}
