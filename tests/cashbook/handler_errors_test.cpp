// A database that fails under a click: the error reaches the standard error
// box, the host process goes on, and the window still answers and closes.
#include "served_journal_fixture.h"

#include "cashbook/vrunpnota_frames.h"
#include "grid/zevazaz.h"

#include <QLineEdit>
#include <QPointer>

using cashbook::TVrunPNotaForm;

namespace {

TVrunPNotaForm* journalWindow()
{
    return CashJournalTest::windows<TVrunPNotaForm>(QStringLiteral("VrunPNotaForm")).value(0);
}

bool closes(TVrunPNotaForm* form)
{
    QPointer<TVrunPNotaForm> window = form;
    window->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return window.isNull();
}

} // namespace

using HandlerErrors = CashJournalTest;

TEST_F(HandlerErrors, AMissingJournalTableIsToldAndTheWindowGoesOn)
{
    archive().execute(QStringLiteral("DROP TABLE VRUNPNOTA"));
    ASSERT_EQ(ShowVrunPNotaFormX(1, 1), 0);
    TVrunPNotaForm* form = journalWindow();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->QueryConti.locate(QStringLiteral("CODICE"), {QStringLiteral("CASSA")}));

    script.expectMessageContaining(QStringLiteral("VRUNPNOTA"), ui::MessageKind::Error)
        .expectMessageContaining(QStringLiteral("VRUNPNOTA"), ui::MessageKind::Error);
    form->ButtonGestisciConto->click();
    EXPECT_FALSE(form->QueryPNota.active());
    // Back to the accounts, and the double click takes the same way.
    form->VrunPNotaEdit1Frame1->ButtonChiudi->click();
    EXPECT_EQ(form->PageControlmain->currentWidget(), form->TabSheetConti);
    emit form->GridConti->cellDoubleClicked({1, 1});
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(form->ContoCorrente, QStringLiteral("CASSA"));
    EXPECT_TRUE(closes(form));
}

// The archive on a private server that stops while the journal is open.
using ServerGoneTest = ServedJournalTest;

TEST_F(ServerGoneTest, ClicksAfterTheServerStoppedAreToldAndTheWindowCloses)
{
    TVrunPNotaForm* form = apriCassa();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->QueryPNota.active());
    form->VrunPNotaEdit1Frame1->ButtonChiudi->click();

    server.reset();
    // Each click meets the lost connection once, in one box that says so in
    // Italian, and the window stays where it was.
    const QString persa = QStringLiteral("La connessione all'archivio si è interrotta.");
    script.expectMessage(persa, ui::MessageKind::Error).expectMessage(persa, ui::MessageKind::Error);
    form->ButtonGestisciConto->click();
    EXPECT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(form->PageControlmain->currentWidget(), form->TabSheetPNota);
    form->VrunPNotaEdit1Frame1->ButtonNuovo->click();
    EXPECT_EQ(script.messages().size(), 2u);
    EXPECT_EQ(form->ModoEdit, 0);

    // Every other button of the journal meets the same lost connection:
    // told, and the window answers the next click.
    script.expectMessage(QStringLiteral("Eliminare il record selezionato?"), ui::mrYes)
        .expectMessage(QStringLiteral("Errore interno: impossibile eliminare il record selezionato\n") + persa,
                       ui::MessageKind::Error);
    form->VrunPNotaEdit1Frame1->ButtonElimina->click();
    form->VrunPNotaEdit1Frame1->ButtonEditX->click();
    ASSERT_EQ(form->ModoEdit, 2);
    form->VrunPNotaEdit2Frame1->EditDescrizione->setText(QStringLiteral("Modificato"));
    script.expectMessage(QStringLiteral("Errore interno: impossibile salvare il record\n") + persa, ui::MessageKind::Error);
    form->VrunPNotaEdit2Frame1->ButtonMemorizza->click();
    EXPECT_EQ(form->ModoEdit, 2) << "a failed store keeps the edit frame";
    script.expectMessage(persa, ui::MessageKind::Error);
    form->VrunPNotaEdit2Frame1->ButtonAnnula->click();
    EXPECT_EQ(form->ModoEdit, 0);
    EXPECT_TRUE(form->GridPNota->isEnabled());
    // The accounts for the dialog, then the balances and the refresh.
    script.expectMessage(persa, ui::MessageKind::Error).expectMessage(persa, ui::MessageKind::Error);
    form->VrunPNotaEdit1Frame1->ButtonImportFile->click();
    EXPECT_EQ(script.pending(), 0);
    form->VrunPNotaEdit1Frame1->ButtonChiudi->click();

    // Closing cannot save the layout: said once, in Italian, and closed.
    script.expectMessage(QStringLiteral("Impossibile salvare la posizione e l'aspetto della finestra: "
                                        "la connessione all'archivio non risponde. La finestra viene chiusa."),
                         ui::MessageKind::Warning);
    const std::size_t before = script.messages().size();
    EXPECT_TRUE(closes(form));
    EXPECT_EQ(script.messages().size(), before + 1);
}
