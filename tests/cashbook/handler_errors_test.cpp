// A database that fails under a click: the error reaches the standard error
// box, the host process goes on, and the window still answers and closes.
#include "served_journal_fixture.h"

#include "cashbook/vrunpnota_frames.h"
#include "grid/zevazaz.h"
#include "support/other_session.h"

#include <QLineEdit>
#include <QPointer>
#include <optional>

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
                                        "la connessione all'archivio si è interrotta. La finestra viene chiusa."),
                         ui::MessageKind::Warning);
    const std::size_t before = script.messages().size();
    EXPECT_TRUE(closes(form));
    EXPECT_EQ(script.messages().size(), before + 1);
}

// The window's position cannot be saved on close, the archive being
// otherwise well: its row held by another session, or its table gone. The
// window still closes, the user is told the real reason once, and the row
// the other session holds is left as it holds it.
TEST_F(HandlerErrors, APositionThatCannotBeSavedOnCloseIsToldWithItsReasonAndTheWindowCloses)
{
    const QString prefisso = QStringLiteral("Impossibile salvare la posizione e l'aspetto della finestra: ");
    const QString chiusa = QStringLiteral(" La finestra viene chiusa.");
    const struct {
        const char* nome;
        QString altrui; // run by another session that keeps it uncommitted
        QString ddl;    // committed before the close
        QString motivo;
    } casi[] = {
        {"row held by another session", QStringLiteral("UPDATE STOPOS1 SET PosX=1 WHERE CodiceUtente=1"), QString(),
         QStringLiteral("i dati sono in uso da parte di un altro utente o di un'altra sessione di lavoro.")},
        {"table gone", QString(), QStringLiteral("DROP TABLE STOPOS1"),
         QStringLiteral("la tabella STOPOS1 non esiste nell'archivio.")},
    };
    archive().execute(QStringLiteral("INSERT INTO STOPOS1 (CodiceSituazione, CodiceUtente, CodiceProgetto, PosX, PosY, "
                                     "DimX, DimY) VALUES (5, 1, 508, 30, 40, 700, 500)"));
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        TVrunPNotaForm* form = apriCassa(1);
        ASSERT_NE(form, nullptr);
        form->setBounds(60, 70, 720, 520);
        std::optional<test_support::OtherSession> altro;
        if (!caso.altrui.isEmpty()) {
            altro.emplace(host.filePath(kArchivioAlfa));
            altro->execute(caso.altrui);
        }
        if (!caso.ddl.isEmpty())
            archive().execute(caso.ddl);

        script.expectMessage(prefisso + caso.motivo + chiusa, ui::MessageKind::Warning);
        EXPECT_TRUE(closes(form));
        EXPECT_EQ(script.pending(), 0);
        EXPECT_TRUE(windows(QStringLiteral("VrunPNotaForm")).isEmpty());
        if (altro) {
            altro->rollback();
            EXPECT_EQ(archive().value(QStringLiteral("SELECT PosX FROM STOPOS1 WHERE CodiceSituazione=5 AND CodiceUtente=1")).toInt(),
                      30);
        }
    }
}
