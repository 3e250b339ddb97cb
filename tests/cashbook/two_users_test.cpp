// Two users on one account of an archive on a server: each sees what the
// other stored, each can store after the other, and a movement held by
// someone else is told as such with nothing lost.
#include "served_journal_fixture.h"

#include "cashbook/vrunpnota_frames.h"
#include "support/other_session.h"
#include "ui/guard.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QLineEdit>

using cashbook::TVrunPNotaForm;

namespace {

// User 3 of company Alfa shares user 1's archive on the server.
class TwoUsers : public ServedJournalTest {
protected:
    void SetUp() override
    {
        ServedJournalTest::SetUp();
        host.addUser(3, QStringLiteral("Luca"), QString(), QStringLiteral("Alfa"));
        host.setParameter(3, QStringLiteral("Alfa"), QStringLiteral("Archivio"), archivioServito);
        host.addWindowLogRow(3);
    }

    QVariant valore(const QString& sql) { return test_support::TestConnection(archivioServito).value(sql); }
};

} // namespace

TEST_F(TwoUsers, EachStoresAfterTheOthersStoreAndSeesIt)
{
    TVrunPNotaForm* a = apriCassa(1);
    TVrunPNotaForm* b = apriCassa(3);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);

    // A's movement comes before every other: every balance changes.
    a->VrunPNotaEdit1Frame1->ButtonNuovo->click();
    a->VrunPNotaEdit2Frame1->EditData->setText(QStringLiteral("01/03/2024"));
    a->VrunPNotaEdit2Frame1->EditDescrizione->setText(QStringLiteral("Di A"));
    a->VrunPNotaEdit2Frame1->EditEntrata->setText(QStringLiteral("100"));
    a->VrunPNotaEdit2Frame1->ButtonMemorizza->click();
    ASSERT_EQ(a->ModoEdit, 0);

    // B, who opened before A's store, changes another movement.
    ASSERT_TRUE(b->QueryPNota.locate(QStringLiteral("ID"), {3}));
    b->VrunPNotaEdit1Frame1->ButtonEditX->click();
    b->VrunPNotaEdit2Frame1->EditEntrata->setText(QStringLiteral("25"));
    b->VrunPNotaEdit2Frame1->ButtonMemorizza->click();
    EXPECT_EQ(b->ModoEdit, 0) << "stored, no error";
    b->QueryPNota.fetchAll();
    EXPECT_EQ(b->QueryPNota.recordCount(), 6) << "B's journal shows A's movement";

    // Dates 10, 9, 8, 7, 6 March for IDs 1..5, each 10, ID 3 now 25; A's
    // 100 on 1 March first.
    EXPECT_DOUBLE_EQ(valore(QStringLiteral("SELECT PROGRESSIVO FROM VRUNPNOTA WHERE ID=5")).toDouble(), 110);
    EXPECT_DOUBLE_EQ(valore(QStringLiteral("SELECT PROGRESSIVO FROM VRUNPNOTA WHERE ID=3")).toDouble(), 145);
    EXPECT_DOUBLE_EQ(valore(QStringLiteral("SELECT PROGRESSIVO FROM VRUNPNOTA WHERE ID=1")).toDouble(), 165);

    // A stores again after B: A's journal shows B's change.
    ASSERT_TRUE(a->QueryPNota.locate(QStringLiteral("ID"), {1}));
    a->VrunPNotaEdit1Frame1->ButtonEditX->click();
    a->VrunPNotaEdit2Frame1->EditDescrizione->setText(QStringLiteral("Ultimo"));
    a->VrunPNotaEdit2Frame1->ButtonMemorizza->click();
    EXPECT_EQ(a->ModoEdit, 0);
    ASSERT_TRUE(a->QueryPNota.locate(QStringLiteral("ID"), {3}));
    EXPECT_DOUBLE_EQ(a->QueryPNota.fieldByName(QStringLiteral("ENTRATA"))->asFloat(), 25);
}

TEST_F(TwoUsers, AMovementHeldByAnotherUserIsToldAndNothingIsLost)
{
    TVrunPNotaForm* b = apriCassa(3);
    ASSERT_NE(b, nullptr);
    // Someone else's change of movement 3, not yet committed.
    test_support::OtherSession altro(archivioServito);
    altro.execute(QStringLiteral("UPDATE VRUNPNOTA SET DESCRIZIONE='Altrui' WHERE ID=3"));

    ASSERT_TRUE(b->QueryPNota.locate(QStringLiteral("ID"), {3}));
    b->VrunPNotaEdit1Frame1->ButtonEditX->click();
    b->VrunPNotaEdit2Frame1->EditDescrizione->setText(QStringLiteral("Mia"));
    script.expectMessage(ui::kMessaggioBlocco, ui::MessageKind::Warning);
    QElapsedTimer attesa;
    attesa.start();
    b->VrunPNotaEdit2Frame1->ButtonMemorizza->click();
    EXPECT_LT(attesa.elapsed(), 30000) << "a bounded wait";
    EXPECT_EQ(b->ModoEdit, 2) << "the edit frame keeps what B typed";
    EXPECT_EQ(b->VrunPNotaEdit2Frame1->EditDescrizione->text(), QStringLiteral("Mia"));
    altro.rollback();

    // Once the other lets go, the same store goes through.
    b->VrunPNotaEdit2Frame1->ButtonMemorizza->click();
    EXPECT_EQ(b->ModoEdit, 0);
    EXPECT_EQ(valore(QStringLiteral("SELECT DESCRIZIONE FROM VRUNPNOTA WHERE ID=3")).toString(), QStringLiteral("Mia"));
    EXPECT_EQ(script.pending(), 0);
}

// A movement another user deleted while this one was changing it: the store
// is refused with the reason, nothing of it reaches the archive, and the
// balances are those of the journal without the movement.
TEST_F(TwoUsers, StoringAMovementAnotherUserDeletedIsRefusedAndTheBalancesStayRight)
{
    TVrunPNotaForm* a = apriCassa(1);
    TVrunPNotaForm* b = apriCassa(3);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);

    ASSERT_TRUE(b->QueryPNota.locate(QStringLiteral("ID"), {3}));
    b->VrunPNotaEdit1Frame1->ButtonEditX->click();
    b->VrunPNotaEdit2Frame1->EditData->setText(QStringLiteral("01/03/2024"));
    b->VrunPNotaEdit2Frame1->EditEntrata->setText(QStringLiteral("99"));

    ASSERT_TRUE(a->QueryPNota.locate(QStringLiteral("ID"), {3}));
    script.expectMessage(QStringLiteral("Eliminare il record selezionato?"), ui::mrYes);
    a->VrunPNotaEdit1Frame1->ButtonElimina->click();
    ASSERT_EQ(valore(QStringLiteral("SELECT COUNT(*) FROM VRUNPNOTA WHERE ID=3")).toInt(), 0);

    script.expectMessageContaining(QStringLiteral("Il movimento con ID 3 non è più nell'archivio"), ui::MessageKind::Error);
    b->VrunPNotaEdit2Frame1->ButtonMemorizza->click();
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(b->ModoEdit, 2) << "the edit frame keeps what B typed";
    EXPECT_EQ(valore(QStringLiteral("SELECT COUNT(*) FROM VRUNPNOTA WHERE ID=3 OR ENTRATA=99")).toInt(), 0);

    // Dates 10, 9, 7, 6 March for IDs 1, 2, 4, 5, each 10.
    const struct {
        int id;
        double progressivo;
    } attesi[] = {{5, 10}, {4, 20}, {2, 30}, {1, 40}};
    for (const auto& atteso : attesi)
        EXPECT_DOUBLE_EQ(valore(QStringLiteral("SELECT PROGRESSIVO FROM VRUNPNOTA WHERE ID=%1").arg(atteso.id)).toDouble(),
                         atteso.progressivo)
            << "ID " << atteso.id;

    // Leaving the edit shows B the journal as it now is.
    b->VrunPNotaEdit2Frame1->ButtonAnnula->click();
    EXPECT_EQ(b->ModoEdit, 0);
    b->QueryPNota.fetchAll();
    EXPECT_EQ(b->QueryPNota.recordCount(), 4);
    EXPECT_FALSE(b->QueryPNota.locate(QStringLiteral("ID"), {3}));
    ASSERT_TRUE(b->QueryPNota.locate(QStringLiteral("ID"), {1}));
    EXPECT_DOUBLE_EQ(b->QueryPNota.fieldByName(QStringLiteral("PROGRESSIVO"))->asFloat(), 40);
}

// Two hosts, each with its own user database, import into the same account
// of the server's archive at the same time: their rows go in side by side,
// the second recalculation waits for the first, both succeed, and the
// balances count every row of both.
TEST_F(TwoUsers, TwoHostsImportIntoOneAccountAtOnce)
{
    test_support::TempHost altro;
    altro.addUser(1, QStringLiteral("Luca"), QString(), QStringLiteral("Alfa"));
    altro.setParameter(1, QStringLiteral("Alfa"), QStringLiteral("Archivio"), archivioServito);
    altro.addWindowLogRow(1);
    {
        test_support::TestConnection archivio(archivioServito);
        // Each row takes a moment, so the two imports overlap.
        archivio.execute(QStringLiteral("CREATE TRIGGER VRUNPNOTA_LENTO FOR VRUNPNOTA BEFORE INSERT AS "
                                        "DECLARE I INTEGER = 0; BEGIN WHILE (I < 20000) DO I = I + 1; END"));
    }
    QList<QProcess*> processi;
    for (test_support::TempHost* cartella : {&host, &altro}) {
        QByteArray righe = "intestazione\n";
        for (int i = 0; i < 400; ++i)
            righe += QStringLiteral("%1,%2/04/2024,%3 %1,,100\n")
                         .arg(i)
                         .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                         .arg(cartella == &host ? QStringLiteral("Mario") : QStringLiteral("Luca"))
                         .toLatin1();
        const QString file = cartella->writeFile(QStringLiteral("estratto.csv"), righe);
        const QString script = cartella->writeFile(
            QStringLiteral("importa.vscript"),
            QStringLiteral("expect-window VrunPNotaForm\n"
                           "dblclick VrunPNotaForm/GridConti 1 0\n"
                           "click VrunPNotaForm/VrunPNotaEdit1Frame1/ButtonImportFile\n"
                           "settext VrunPNotaImportFileForm/EditFile \"%1\"\n"
                           "click VrunPNotaImportFileForm/BitBtnImporta\n"
                           "expect-message \"Importazione completata\" Ok\n")
                .arg(file)
                .toUtf8());
        auto* processo = new QProcess;
        processi << processo;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        ambiente.insert(QStringLiteral("VRUNDA_HOST_DIR"), cartella->path());
        ambiente.insert(QStringLiteral("LD_LIBRARY_PATH"), QFileInfo(QStringLiteral(VRUNDA_MODULE_FILE)).absolutePath());
        processo->setProcessEnvironment(ambiente);
        processo->start(QStringLiteral(VRUNDA_HOST_FILE),
                        {QStringLiteral("--script"), script, QStringLiteral("--timeout"), QStringLiteral("60000")});
    }
    for (QProcess* processo : processi) {
        EXPECT_TRUE(processo->waitForFinished(120000));
        EXPECT_EQ(processo->exitCode(), 0) << processo->readAllStandardError().toStdString()
                                           << processo->readAllStandardOutput().toStdString();
        delete processo;
    }
    EXPECT_EQ(valore(QStringLiteral("SELECT COUNT(*) FROM VRUNPNOTA WHERE DESCRIZIONE STARTING WITH 'Mario'")).toInt(), 400);
    EXPECT_EQ(valore(QStringLiteral("SELECT COUNT(*) FROM VRUNPNOTA WHERE DESCRIZIONE STARTING WITH 'Luca'")).toInt(), 400);
    // 5 movements of 10 in March, then 800 of 1.00 in April.
    EXPECT_DOUBLE_EQ(valore(QStringLiteral("SELECT MAX(PROGRESSIVO) FROM VRUNPNOTA WHERE CONTO='CASSA'")).toDouble(), 850);
    EXPECT_EQ(valore(QStringLiteral("SELECT COUNT(*) FROM VRUNPNOTA WHERE CONTO='CASSA' AND PROGRESSIVO IS NULL")).toInt(), 0);
}
