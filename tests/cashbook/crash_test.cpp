// The host process killed in the middle of a store's recalculation and of an
// import: once the archive is opened again, the movements and their balances
// agree, because neither was committed without the other.
#include "balance_reference.h"
#include "cash_journal_fixture.h"

#include "cashbook/journal_writes.h"
#include "db/database.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

namespace {

// Adds 2000 CASSA movements and computes their balances once. It then installs a trigger that
// slows every movement write, so the host's work is still running when the kill lands. prima keeps
// the movement count to compare with after the kill.
class Crash : public CashJournalTest {
protected:
    void SetUp() override
    {
        CashJournalTest::SetUp();
        auto db = archive();
        // Ten blocks of 200 inserts each, with IDs 100 to 2099. Row i is dated 1 April 2024 plus i
        // mod 90 days and enters 1 + i mod 7; for example, i = 95 gives 6 April and 5.
        for (int inizio = 0; inizio < 2000; inizio += 200) {
            QString blocco = QStringLiteral("EXECUTE BLOCK AS BEGIN\n");
            for (int i = inizio; i < inizio + 200; ++i)
                blocco += QStringLiteral("INSERT INTO VRUNPNOTA VALUES (%1, 'CASSA', DATE '2024-04-01' + %2, 'M%1', %3, NULL, NULL);\n")
                              .arg(100 + i)
                              .arg(i % 90)
                              .arg(1 + i % 7);
            db.execute(blocco + QStringLiteral("END"));
        }
        // Moves the generator past the highest seeded ID, 2099, so the movement the host stores
        // gets a fresh ID.
        db.execute(QStringLiteral("SET GENERATOR IDVRUNPNOTACOUNTER TO 5000"));
        // Balances are computed before the slow trigger exists, so that setup does not pay its
        // delay on 2000 rows.
        cashbook::ricalcolaConto(db.database(), QStringLiteral("CASSA"));
        // Every write of a movement now takes a while: the kill lands in
        // the middle of the work.
        db.execute(QStringLiteral("CREATE TRIGGER VRUNPNOTA_LENTO FOR VRUNPNOTA BEFORE INSERT OR UPDATE AS "
                                  "DECLARE I INTEGER = 0; BEGIN WHILE (I < 200000) DO I = I + 1; END"));
        prima = conteggio();
    }

    int conteggio() { return archive().value(QStringLiteral("SELECT COUNT(*) FROM VRUNPNOTA")).toInt(); }

    // Runs the host with `righe` as its script, waits for the marker the
    // script writes just before its last click, lets the work start, and
    // kills the process; its last line waits for the work's end, so a host
    // still running at the kill had not finished it.
    void uccidiDurante(const QStringList& righe)
    {
        // The script's screenshot step writes this file just before the final click; its
        // appearance starts the countdown to the kill.
        const QString marcatore = host.filePath(QStringLiteral("marcatore.png"));
        const QString script = host.writeFile(QStringLiteral("crash.vscript"),
                                              (righe.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        QProcess processo;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        // Runs the host without a display, with the module's folder on the library path so the
        // host can load it.
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        ambiente.insert(QStringLiteral("LD_LIBRARY_PATH"), QFileInfo(QStringLiteral(VRUNDA_MODULE_FILE)).absolutePath());
        processo.setProcessEnvironment(ambiente);
        processo.setWorkingDirectory(host.path());
        processo.start(QStringLiteral(VRUNDA_HOST_FILE), {QStringLiteral("--script"), script, QStringLiteral("--timeout"),
                                                          QStringLiteral("60000")});
        ASSERT_TRUE(processo.waitForStarted(10000));
        QElapsedTimer attesa;
        attesa.start();
        // Polls every 100 ms until the marker appears, 60 s pass, or the host exits.
        while (!QFileInfo::exists(marcatore) && attesa.elapsed() < 60000 && processo.state() == QProcess::Running)
            processo.waitForFinished(100);
        ASSERT_TRUE(QFileInfo::exists(marcatore)) << processo.readAllStandardError().toStdString();
        // A 1.5 s grace lets the clicked work begin; a host that exits within it finished the
        // work, and the kill would prove nothing, so the test fails.
        processo.waitForFinished(1500);
        ASSERT_EQ(processo.state(), QProcess::Running) << "the work ended before the kill: "
                                                       << processo.readAllStandardOutput().toStdString();
        processo.kill();
        ASSERT_TRUE(processo.waitForFinished(10000));
    }

    void expectBalancesRight()
    {
        auto db = archive();
        int aperti = 0;
        // saldiSbagliati gives the movements whose balance is wrong and fills aperti with the
        // count printed beside them.
        const QStringList sbagliati = saldiSbagliati(db, QStringLiteral("CASSA"), aperti);
        EXPECT_TRUE(sbagliati.isEmpty()) << sbagliati.size() << " of " << aperti << " open movements";
    }

    int prima = 0;
    // Shared opening steps: wait for the journal, double-click the first account row, and check
    // that the edit frame shows ID 1.
    const QStringList apertura = {QStringLiteral("expect-window VrunPNotaForm"),
                                  QStringLiteral("dblclick VrunPNotaForm/GridConti 1 0"),
                                  QStringLiteral("expect-text VrunPNotaForm/VrunPNotaEdit1Frame1/EditID 1")};
};

} // namespace

TEST_F(Crash, KilledDuringAStoresRecalculation)
{
    // The new movement is dated 1 March 2024, before every seeded movement, so the store is
    // followed by work over the whole account, slowed by the trigger.
    uccidiDurante(apertura + QStringList{
        QStringLiteral("click VrunPNotaForm/VrunPNotaEdit1Frame1/ButtonNuovo"),
        QStringLiteral("settext VrunPNotaForm/VrunPNotaEdit2Frame1/EditData 01/03/2024"),
        QStringLiteral("settext VrunPNotaForm/VrunPNotaEdit2Frame1/EditDescrizione \"Prima di tutti\""),
        QStringLiteral("settext VrunPNotaForm/VrunPNotaEdit2Frame1/EditEntrata 1000"),
        QStringLiteral("screenshot VrunPNotaForm marcatore.png"),
        QStringLiteral("click VrunPNotaForm/VrunPNotaEdit2Frame1/ButtonMemorizza"),
        QStringLiteral("expect-state VrunPNotaForm/GridPNota enabled")});
    // An unchanged count means the stored movement was rolled back together with its balances.
    EXPECT_EQ(conteggio(), prima) << "the movement went with its unfinished balances";
    expectBalancesRight();
}

TEST_F(Crash, KilledDuringAnImport)
{
    // A header and 3000 data lines, each entering 100 on a March day from 1 to 9.
    QByteArray righe = "intestazione\n";
    for (int i = 0; i < 3000; ++i)
        righe += QStringLiteral("%1,0%2/03/2024,Riga %1,,100\n").arg(i).arg(1 + i % 9).toLatin1();
    const QString file = host.writeFile(QStringLiteral("estratto.csv"), righe);
    uccidiDurante(apertura + QStringList{
        QStringLiteral("click VrunPNotaForm/VrunPNotaEdit1Frame1/ButtonImportFile"),
        QStringLiteral("expect-window VrunPNotaImportFileForm"),
        QStringLiteral("settext VrunPNotaImportFileForm/EditFile \"%1\"").arg(file),
        QStringLiteral("screenshot VrunPNotaImportFileForm marcatore.png"),
        QStringLiteral("click VrunPNotaImportFileForm/BitBtnImporta"),
        QStringLiteral("expect-message \"Importazione completata\" Ok")});
    EXPECT_EQ(conteggio(), prima) << "no row of an import that did not commit";
    expectBalancesRight();
}
