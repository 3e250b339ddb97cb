// The export dialog: targets and their controls, the separator rule, what
// it remembers and where, the folder and program choosers, and "Apri
// Excel" starting the spreadsheet program on the exported file.
#include "export_fixture.h"

#include "environment/tabx_form.h"
#include "os/ini_file.h"
#include "ui/file_dialog.h"
#include "ui/radio_group.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QThread>
#include <QTemporaryDir>

namespace {

// Fixture for the export dialog: its two fields are handed to each dialog it builds, and the
// dialog writes the confirmed separator and file name back into them (see the OK test), so each
// test starts from ";" and "PICCOLA.TXT".
class ExportDialogTest : public ExportTest {
protected:
    // The chooser answers are lambdas that capture a test's locals, so they are cleared before the
    // base teardown, before any later chooser could call into a finished test's stack.
    void TearDown() override
    {
        ui::testing::setFolderAnswer({});
        ui::testing::setOpenFileAnswer({});
        ExportTest::TearDown();
    }

    // A new IniFile on each call, so every read goes to the file rather than to a value kept from
    // an earlier handle.
    os::IniFile ini() const { return os::IniFile(QStringLiteral("c:\\windows\\trevkan.ini")); }

    QString separatore = QStringLiteral(";");
    QString nomeFile = QStringLiteral("PICCOLA.TXT");
};

// The company's INI keys fill the dialog on opening, and each export target then shows, hides or
// renames its own controls.
TEST_F(ExportDialogTest, TargetsSwitchTheirControls)
{
    // This folder key is what EditPercorso shows below.
    ini().writeString(QStringLiteral("DITTA"), QStringLiteral("Directory tabelle temporanee"), QStringLiteral("C:\\TEMP\\"));
    // "Si" is what turns the extended-memo check on.
    ini().writeString(QStringLiteral("DITTA"), QStringLiteral("StampaMemoEstesi"), QStringLiteral("Si"));
    output::TQIBEspForm f(nullptr, nullptr, QStringLiteral("DITTA"), separatore, nomeFile);
    EXPECT_EQ(f.caption(), QStringLiteral("Esporta - Ditta: DITTA"));
    EXPECT_TRUE(f.font().bold());
    EXPECT_EQ(f.EditNomeFile->text(), QStringLiteral("PICCOLA.TXT"));
    // File names are typed up to 12 characters and the separator is a single character.
    EXPECT_EQ(f.EditNomeFile->maxLength(), 12);
    EXPECT_EQ(f.EditSeparatore->maxLength(), 1);
    EXPECT_EQ(f.EditPercorso->text(), QStringLiteral("C:\\TEMP\\"));
    EXPECT_TRUE(f.CheckStampaMemoEstesi->isChecked());
    // Target 0, the text file, is the default.
    EXPECT_EQ(f.EditTipoExport->itemIndex(), 0);

    // Clicks the group's "ItemN" button as a user would, rather than setting itemIndex directly.
    const auto scegli = [&](int voce) {
        f.EditTipoExport->findChild<QAbstractButton*>(QStringLiteral("Item%1").arg(voce))->click();
    };
    // Target 1 replaces the name with "EXPORT" and relabels the name button, and every file-only
    // control listed below is hidden.
    scegli(1);
    EXPECT_EQ(f.EditNomeFile->text(), QStringLiteral("EXPORT"));
    EXPECT_EQ(f.ButtonNomeFile->text(), QStringLiteral("Nome Tabella"));
    for (QWidget* nascosto : std::initializer_list<QWidget*>{f.EditSeparatore, f.ButtonLunghezzaFissa,
                                                             f.CheckStampaMemoEstesi, f.EditPercorso, f.ButtonPercorso})
        EXPECT_TRUE(nascosto->isHidden()) << nascosto->objectName().toStdString();
    // The folder field is disabled as well as hidden.
    EXPECT_FALSE(f.EditPercorso->isEnabled());
    // Target 3 turns "PICCOLA.TXT" into "PICCOLA.xlsx": the base comes from the name the dialog
    // was given, not from the "EXPORT" shown for target 1.
    scegli(3);
    EXPECT_EQ(f.EditNomeFile->text(), QStringLiteral("PICCOLA.xlsx"));
    EXPECT_EQ(f.ButtonNomeFile->text(), QStringLiteral("Nome del File"));
    EXPECT_FALSE(f.EditPercorso->isHidden());
    EXPECT_TRUE(f.EditPercorso->isEnabled());
    EXPECT_TRUE(f.EditSeparatore->isHidden());
    // Target 2 gives "PICCOLA.xls", and target 0 brings back the original "PICCOLA.TXT" together
    // with the separator field.
    scegli(2);
    EXPECT_EQ(f.EditNomeFile->text(), QStringLiteral("PICCOLA.xls"));
    scegli(0);
    EXPECT_EQ(f.EditNomeFile->text(), QStringLiteral("PICCOLA.TXT"));
    EXPECT_FALSE(f.EditSeparatore->isHidden());

    // The fixed-width button switches ";" to "|" and back again, but once the user has typed "," a
    // further click leaves that separator alone.
    f.ButtonLunghezzaFissa->click();
    EXPECT_EQ(f.EditSeparatore->text(), QStringLiteral("|"));
    f.ButtonLunghezzaFissa->click();
    EXPECT_EQ(f.EditSeparatore->text(), QStringLiteral(";"));
    f.EditSeparatore->setText(QStringLiteral(","));
    f.ButtonLunghezzaFissa->click();
    EXPECT_EQ(f.EditSeparatore->text(), QStringLiteral(","));
}

TEST_F(ExportDialogTest, LongNamesOfTheDialogStayWholeTypedOnesStopAtTwelve)
{
    // Thirteen characters, one more than the typing limit of 12.
    nomeFile = QStringLiteral("VRUNPNOTA.TXT");
    output::TQIBEspForm f(nullptr, nullptr, QStringLiteral("DITTA"), separatore, nomeFile);
    // No folder anywhere: the host folder, not wherever the host was started.
    EXPECT_EQ(f.EditPercorso->text(), host.path());
    EXPECT_EQ(f.EditNomeFile->text(), QStringLiteral("VRUNPNOTA.TXT"));
    // The long name keeps its base whole when the extension changes: "VRUNPNOTA.xlsx" has 14
    // characters.
    f.EditTipoExport->findChild<QAbstractButton*>(QStringLiteral("Item3"))->click();
    EXPECT_EQ(f.EditNomeFile->text(), QStringLiteral("VRUNPNOTA.xlsx"));

    f.EditNomeFile->clear();
    // With the xlsx name shown, typing 19 characters stops at 14, the length of "VRUNPNOTA.xlsx",
    // not at 12.
    QTest::keyClicks(f.EditNomeFile, QStringLiteral("ABCDEFGHIJKLMNOPQRS"));
    EXPECT_EQ(f.EditNomeFile->text().size(), 14);
    // Going back to target 0 drops the typed text and restores the original long name.
    f.EditTipoExport->findChild<QAbstractButton*>(QStringLiteral("Item0"))->click();
    EXPECT_EQ(f.EditNomeFile->text(), QStringLiteral("VRUNPNOTA.TXT"));
    // Under the table target, typing stops at the plain limit of 12 characters.
    f.EditTipoExport->findChild<QAbstractButton*>(QStringLiteral("Item1"))->click();
    f.EditNomeFile->clear();
    QTest::keyClicks(f.EditNomeFile, QStringLiteral("ABCDEFGHIJKLMNOPQRS"));
    EXPECT_EQ(f.EditNomeFile->text(), QStringLiteral("ABCDEFGHIJKL"));
}

TEST_F(ExportDialogTest, OkWritesBackAndStoresCancelStoresNothing)
{
    // With no temporary-tables folder set, this folder is the one the dialog opens on.
    ini().writeString(QStringLiteral("DITTA"), QStringLiteral("Directory bin"), QStringLiteral("C:\\BIN\\"));
    // The INI bytes before Cancel; leggi returns a fixed marker for a missing file, so the
    // comparison also holds when the file was never created.
    const QByteArray prima = leggi(trevkan());
    {
        output::TQIBEspForm f(nullptr, nullptr, QStringLiteral("DITTA"), separatore, nomeFile);
        EXPECT_EQ(f.EditPercorso->text(), QStringLiteral("C:\\BIN\\"));
        // The script runs this lambda once the dialog named "QIBEspForm" is shown modally; the
        // lambda edits a field and then presses Cancel.
        script.expectModal(QStringLiteral("QIBEspForm"), [](ui::Form& d) {
            auto& dialogo = static_cast<output::TQIBEspForm&>(d);
            dialogo.EditEseguibileExcel->setText(QStringLiteral("/usr/bin/foglio"));
            dialogo.CancelBtn->click();
        });
        EXPECT_EQ(f.ShowModal(), ui::mrCancel);
    }
    // Cancel stores nothing, not even the program field edited in the dialog, and leaves nomeFile
    // unchanged.
    EXPECT_EQ(leggi(trevkan()), prima);
    EXPECT_EQ(nomeFile, QStringLiteral("PICCOLA.TXT"));

    output::TQIBEspForm f(nullptr, nullptr, QStringLiteral("DITTA"), separatore, nomeFile);
    script.expectModal(QStringLiteral("QIBEspForm"), [](ui::Form& d) {
        auto& dialogo = static_cast<output::TQIBEspForm&>(d);
        dialogo.EditEseguibileExcel->setText(QStringLiteral("/usr/bin/foglio"));
        dialogo.EditExcelPreimpostato->setText(QStringLiteral("C:\\MODELLI\\BASE.XLSX"));
        dialogo.EditSeparatore->setText(QStringLiteral("#"));
        dialogo.EditTipoExport->findChild<QAbstractButton*>(QStringLiteral("Item3"))->click();
        dialogo.OKBtn->click();
    });
    // OK reports target 3 as "ExcelX" and writes back folder plus name, "C:\BIN\" +
    // "PICCOLA.xlsx", along with the typed "#".
    EXPECT_EQ(f.ShowModal(), ui::mrOk);
    EXPECT_EQ(f.TipoExport, QStringLiteral("ExcelX"));
    EXPECT_EQ(nomeFile, QStringLiteral("C:\\BIN\\PICCOLA.xlsx"));
    EXPECT_EQ(separatore, QStringLiteral("#"));
    // The memo check was never set in this test, so OK stores "No".
    EXPECT_EQ(ini().readString(QStringLiteral("DITTA"), QStringLiteral("StampaMemoEstesi")), QStringLiteral("No"));
    EXPECT_EQ(ini().readString(QStringLiteral("DITTA"), QStringLiteral("Programma riferimento Excel")),
              QStringLiteral("/usr/bin/foglio"));
    EXPECT_EQ(ini().readString(QStringLiteral("DITTA"), QStringLiteral("Excel Preimpostato")),
              QStringLiteral("C:\\MODELLI\\BASE.XLSX"));
}

TEST_F(ExportDialogTest, ApriExcelWithoutAProgramExportsNothing)
{
    // The query must run first so that there is an answer to export.
    ASSERT_TRUE(esegui());
    QTemporaryDir cartella;
    ui::ModalResult risultato = ui::mrOk;
    script.expectModal(QStringLiteral("QIBEspForm"), [&](ui::Form& d) {
        auto& dialogo = static_cast<output::TQIBEspForm&>(d);
        dialogo.EditPercorso->setText(cartella.path());
        dialogo.BitBtnApriExcel->click();
        // Read inside the lambda, while the dialog is still shown and just after the click.
        risultato = dialogo.modalResult();
    });
    script.expectMessage(QStringLiteral("Impostare prima l'eseguibile Excel"), ui::MessageKind::Warning);
    form->ButtonEsporta->click();
    // A missing program leaves the dialog open (mrNone) and writes neither the export nor the INI.
    EXPECT_EQ(risultato, ui::mrNone);
    EXPECT_FALSE(QFile::exists(cartella.filePath(QStringLiteral("PICCOLA.TXT"))));
    EXPECT_FALSE(QFile::exists(trevkan()));
}

TEST_F(ExportDialogTest, FolderChosenOrCreatedAndStoredAtOnce)
{
    QTemporaryDir radice;
    const QString nuova = radice.filePath(QStringLiteral("esportazioni/2024"));
    QString risposta = nuova;
    // The chooser returns risposta by reference, so the clear further down changes later answers.
    ui::testing::setFolderAnswer([&](const QString& titolo, const QString&) { return risposta; });
    output::TQIBEspForm f(nullptr, nullptr, QStringLiteral("DITTA"), separatore, nomeFile);

    // A folder that does not exist is offered for creation; "No" leaves both the disk and the
    // field unchanged.
    script.expectMessage(QStringLiteral("La cartella \"%1\" non esiste. Crearla?").arg(nuova),
                         ui::MessageKind::Confirmation, ui::mrNo);
    f.ButtonPercorso->click();
    EXPECT_FALSE(QFileInfo::exists(nuova));
    EXPECT_EQ(f.EditPercorso->text(), host.path());

    // "Yes" creates both levels of the path, adds a trailing '/', and stores the folder in the INI
    // at once, without waiting for OK.
    script.expectMessage(QStringLiteral("La cartella \"%1\" non esiste. Crearla?").arg(nuova),
                         ui::MessageKind::Confirmation, ui::mrYes);
    f.ButtonPercorso->click();
    EXPECT_TRUE(QFileInfo(nuova).isDir());
    EXPECT_EQ(f.EditPercorso->text(), nuova + QLatin1Char('/'));
    EXPECT_EQ(ini().readString(QStringLiteral("DITTA"), QStringLiteral("Directory export Query")),
              nuova + QLatin1Char('/'));

    // An empty answer stands for a cancelled chooser and keeps the folder already shown.
    risposta.clear();
    f.ButtonPercorso->click();
    EXPECT_EQ(f.EditPercorso->text(), nuova + QLatin1Char('/'));
}

TEST_F(ExportDialogTest, TheProgramMustBeAnExecutableFile)
{
    QTemporaryDir cartella;
    const QString testo = cartella.filePath(QStringLiteral("leggimi.txt"));
    const QString programma = cartella.filePath(QStringLiteral("foglio"));
    // Both files get the same content, so only the permission set below separates the program from
    // the text file.
    for (const QString& percorso : {testo, programma}) {
        QFile file(percorso);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
    }
    QFile::setPermissions(programma, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QString scelto = testo;
    // Also checks the chooser's title and filter.
    ui::testing::setOpenFileAnswer([&](const QString& titolo, const QString& filtro) {
        EXPECT_EQ(titolo, QStringLiteral("Eseguibile Excel"));
        EXPECT_EQ(filtro, QStringLiteral("File eseguibili (*)"));
        return scelto;
    });
    output::TQIBEspForm f(nullptr, nullptr, QStringLiteral("DITTA"), separatore, nomeFile);
    // A file without execute permission is refused with a warning, and the field stays empty.
    script.expectMessage(QStringLiteral("\"%1\" non è un programma eseguibile").arg(testo), ui::MessageKind::Warning);
    f.ButtonEsegExcel->click();
    EXPECT_EQ(f.EditEseguibileExcel->text(), QString());
    scelto = programma;
    f.ButtonEsegExcel->click();
    EXPECT_EQ(f.EditEseguibileExcel->text(), programma);
}

TEST_F(ExportDialogTest, ApriExcelOpensTheProgramOnTheTextFile)
{
    ASSERT_TRUE(esegui());
    QTemporaryDir cartella;
    // The program writes its first argument into this file.
    const QString registro = cartella.filePath(QStringLiteral("argomenti"));
    const QString programma = cartella.filePath(QStringLiteral("foglio.sh"));
    QFile script_(programma);
    ASSERT_TRUE(script_.open(QIODevice::WriteOnly));
    // Writing to ".tmp" and then renaming makes the file appear whole, so the polling below never
    // reads a partly written argument.
    script_.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > \"%1.tmp\" && mv \"%1.tmp\" \"%1\"\n")
                      .arg(registro).toUtf8());
    script_.close();
    QFile::setPermissions(programma, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    esporta([&](output::TQIBEspForm& f) {
        f.EditPercorso->setText(cartella.path());
        f.EditEseguibileExcel->setText(programma);
        f.BitBtnApriExcel->click();
    });
    // No success message with "Apri Excel": the program is the answer.
    const QString esportato = cartella.path() + QStringLiteral("/PICCOLA.TXT");
    EXPECT_TRUE(QFile::exists(esportato));
    // The program runs apart from the test, so the check polls for up to ten seconds, every 20 ms.
    const QDeadlineTimer limite(10000);
    while (!QFile::exists(registro) && !limite.hasExpired())
        QThread::msleep(20);
    // The program receives the full path of the exported text file.
    EXPECT_EQ(leggi(registro), esportato.toUtf8());
}

TEST_F(ExportDialogTest, AUserKeepsTheParametersInTheUserDatabase)
{
    // User 4, whose parameters live in the host's user database.
    host.addUser(4, QStringLiteral("Lia"), QString(), QStringLiteral("DITTA"));
    host.setParameter(4, QStringLiteral("DITTA"), QStringLiteral("Directory export Query"), QStringLiteral("C:\\ESP\\"));
    query::TIBLQueryForm utente(nullptr, 4, &database, QStringLiteral("DITTA"), QStringLiteral("C:\\LAVORO\\"),
                                host.path(), &principale);
    ASSERT_NE(utente.AmbientePrivato(), nullptr);
    {
        // Given the user's private environment, the dialog reads the folder from the user's
        // parameters rather than from the INI.
        output::TQIBEspForm f(nullptr, utente.AmbientePrivato(), QStringLiteral("DITTA"), separatore, nomeFile);
        EXPECT_EQ(f.EditPercorso->text(), QStringLiteral("C:\\ESP\\"));
        script.expectModal(QStringLiteral("QIBEspForm"), [](ui::Form& d) {
            auto& dialogo = static_cast<output::TQIBEspForm&>(d);
            dialogo.CheckStampaMemoEstesi->setChecked(true);
            dialogo.OKBtn->click();
        });
        EXPECT_EQ(f.ShowModal(), ui::mrOk);
    }
    // OK saves into the user's parameters, and the INI file is never created.
    EXPECT_EQ(utente.AmbientePrivato()->CaricaParametro(QStringLiteral("StampaMemoEstesi")), QStringLiteral("Si"));
    EXPECT_FALSE(QFile::exists(trevkan()));
}

} // namespace
