// The print dialog (its settings per company, the report kinds, the report
// folder) and "&Stampa" with the quick text report: pages of the answer in
// the template engine's window, saved as PDF.
#include "../query/query_fixture.h"
#include "report_templates.h"

#include "os/ini_file.h"
#include "os/native_path.h"
#include "output/export_flow.h"
#include "output/titst_form.h"
#include "printengine/print_window.h"
#include "printengine/text_window.h"
#include "query/iblquery_form.h"
#include "query/output_hook.h"
#include "reportengine/preview_window.h"
#include "support/pdf_text.h"
#include "ui/file_dialog.h"
#include "ui/radio_group.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

class PrintFlowTest : public QueryTest {
protected:
    void SetUp() override
    {
        QueryTest::SetUp();
        copiaModelli(host);
        // The list-report engine's language files, beside the host program.
        const QDir lingue(QStringLiteral(VRUNDA_SOURCE_DIR "/resources/reportengine"));
        QDir().mkpath(host.filePath(QStringLiteral("reportengine")));
        for (const QString& nome : lingue.entryList(QDir::Files))
            QFile::copy(lingue.filePath(nome), host.filePath(QStringLiteral("reportengine/") + nome));
        form = std::make_unique<query::TIBLQueryForm>(nullptr, 0, &database, QStringLiteral("DITTA"),
                                                      QStringLiteral("C:\\LAVORO\\"), host.path(), &principale);
        output::InstallaUscite();
    }

    void TearDown() override
    {
        ui::testing::setOpenFileAnswer({});
        for (printengine::PrintWindow* finestra : printengine::openWindows())
            delete finestra;
        form.reset();
        query::ImpostaUscite({});
        QueryTest::TearDown();
    }

    // The generated project, where the module writes it: "Report" matches
    // the templates' "report" folder, as names do on Windows.
    QString progettoGenerato() const { return os::NativePath(host.path() + QStringLiteral("Report\\KVXTemp.lst")).path(); }

    // The answer without its 255-character description, so that every other
    // column fits the page.
    void senzaDescrizione()
    {
        query::TTabIntTmp::Scrittura scrittura(form->TabIntTmp);
        ASSERT_TRUE(form->TabIntTmp.locate(QStringLiteral("Nome"), {QStringLiteral("DESCRIZIONE")}));
        form->TabIntTmp.edit();
        form->TabIntTmp.Mostra()->setAsInteger(0);
        form->TabIntTmp.post();
    }

    static os::IniFile ini() { return os::IniFile(QStringLiteral("c:\\windows\\trevkan.ini")); }
    static void scegli(ui::RadioGroup* gruppo, int voce)
    {
        gruppo->findChild<QAbstractButton*>(QStringLiteral("Item%1").arg(voce))->click();
    }

    QString note;
    bool numera = false;
    QString titolo = QStringLiteral("Titolo dato");
    std::unique_ptr<query::TIBLQueryForm> form;
};

TEST_F(PrintFlowTest, TheDialogKeepsItsSettingsPerCompany)
{
    {
        output::TTitStForm f(nullptr, note, QStringLiteral("DITTA"), numera, titolo);
        EXPECT_EQ(f.caption(), QStringLiteral("Dialog"));
        EXPECT_EQ(f.EditTitolo->text(), QStringLiteral("Titolo dato"));
        EXPECT_EQ(f.EditNumeroRigheStQuery->text(), QStringLiteral("50"));
        EXPECT_EQ(f.TipoReport(), 0);
        EXPECT_TRUE(f.CheckNumeraPagine->isChecked());
        EXPECT_FALSE(f.CheckStampaMemoEstesi->isChecked());
        // Cancel writes nothing.
        script.expectModal(QStringLiteral("TitStForm"), [](ui::Form& d) {
            static_cast<output::TTitStForm&>(d).CancelBtn->click();
        });
        EXPECT_EQ(f.ShowModal(), ui::mrCancel);
    }
    EXPECT_TRUE(ini().sections().isEmpty());

    {
        output::TTitStForm f(nullptr, note, QStringLiteral("DITTA"), numera, titolo);
        script.expectModal(QStringLiteral("TitStForm"), [](ui::Form& d) {
            auto& dialogo = static_cast<output::TTitStForm&>(d);
            scegli(dialogo.RadioGroup1, 2);
            scegli(dialogo.RadioGroup2, 1);
            dialogo.EditNumeroRigheStQuery->setText(QStringLiteral("60"));
            dialogo.EditNoteDefault->setText(QStringLiteral("Solo cassa"));
            dialogo.EditTitolo->setText(QStringLiteral("Il mio titolo"));
            dialogo.CheckStampaMemoEstesi->setChecked(true);
            dialogo.CheckNumeraPagine->setChecked(false);
            dialogo.OKBtn->click();
        });
        EXPECT_EQ(f.ShowModal(), ui::mrOk);
    }
    EXPECT_EQ(note, QStringLiteral("Solo cassa"));
    EXPECT_EQ(titolo, QStringLiteral("Il mio titolo"));
    EXPECT_FALSE(numera);
    const QStringList chiavi = {"RigheStampaQuery", "ReportQuery", "NoteStampaDefault", "StampaMemoEstesi", "TipoStampa",
                                "OrientamentoStampa"};
    QStringList valori;
    for (const QString& chiave : chiavi)
        valori << ini().readString(QStringLiteral("DITTA"), chiave);
    EXPECT_EQ(valori, QStringList({"60", "TEXT", "Solo cassa", "Si", "2", "1"}));

    output::TTitStForm di_nuovo(nullptr, note, QStringLiteral("DITTA"), numera, titolo);
    EXPECT_EQ(di_nuovo.TipoReport(), 2);
    EXPECT_EQ(di_nuovo.RadioGroup2->itemIndex(), 1);
    EXPECT_EQ(di_nuovo.EditNumeroRigheStQuery->text(), QStringLiteral("60"));
    EXPECT_EQ(di_nuovo.EditNoteDefault->text(), QStringLiteral("Solo cassa"));
    EXPECT_TRUE(di_nuovo.CheckStampaMemoEstesi->isChecked());
    EXPECT_EQ(di_nuovo.EditNomeReport->text(), QStringLiteral("TEXT"));
}

TEST_F(PrintFlowTest, ReportKindsShowTheirControls)
{
    output::TTitStForm f(nullptr, note, QStringLiteral("DITTA"), numera, titolo);
    f.EditNomeReport->setText(QStringLiteral("MIO"));
    scegli(f.RadioGroup1, 1);
    EXPECT_FALSE(f.ButtonFontStampa->isHidden());
    EXPECT_TRUE(f.ButtonEditReport->isHidden());
    EXPECT_TRUE(f.RadioGroup2->isHidden());
    EXPECT_FALSE(f.EditNumeroRigheStQuery->isHidden());
    EXPECT_EQ(f.EditNomeReport->text(), QString());
    EXPECT_EQ(f.FontDialog1.family(), QStringLiteral("Courier New"));
    EXPECT_EQ(f.FontDialog1.pointSize(), 8);
    scegli(f.RadioGroup1, 2);
    EXPECT_TRUE(f.ButtonFontStampa->isHidden());
    EXPECT_EQ(f.EditNomeReport->text(), QStringLiteral("TEXT"));
    EXPECT_TRUE(f.RadioGroup2->isHidden());
    scegli(f.RadioGroup1, 0);
    EXPECT_FALSE(f.ButtonFontStampa->isHidden());
    EXPECT_FALSE(f.ButtonEditReport->isHidden());
    EXPECT_FALSE(f.RadioGroup2->isHidden());
    EXPECT_TRUE(f.EditNumeroRigheStQuery->isHidden());
    EXPECT_EQ(f.EditNomeReport->text(), QString());
    EXPECT_EQ(f.FontDialog1.family(), QStringLiteral("Arial"));
    EXPECT_EQ(f.FontDialog1.pointSize(), 8);
}

TEST_F(PrintFlowTest, ReportsComeFromTheReportFolderOnly)
{
    output::TTitStForm f(nullptr, note, QStringLiteral("DITTA"), numera, titolo);
    f.InitialDir = host.path() + QStringLiteral("Report");
    scegli(f.RadioGroup1, 2);
    QString scelto = host.filePath(QStringLiteral("altro/MIO.rpt"));
    QString filtro;
    ui::testing::setOpenFileAnswer([&](const QString&, const QString& f) {
        filtro = f;
        return scelto;
    });
    script.expectMessage(QStringLiteral("Attenzione: Sono ammessi report presenti nella directory ") + f.InitialDir,
                         ui::MessageKind::Warning);
    f.ButtonSfoglia->click();
    EXPECT_EQ(filtro, QStringLiteral("File report Crystal Report (*.rpt);;Tutti i file (*.*)"));
    EXPECT_EQ(f.EditNomeReport->text(), QStringLiteral("TEXT"));
    // The folder matches without regard to letter case, as Windows does.
    scelto = host.filePath(QStringLiteral("report/MIO.rpt"));
    f.ButtonSfoglia->click();
    EXPECT_EQ(f.EditNomeReport->text(), QStringLiteral("MIO"));
}

TEST_F(PrintFlowTest, TheQuickReportShowsThePagesOfTheAnswer)
{
    ASSERT_TRUE(form->EseguiInterrogazione());
    os::IniFile(QStringLiteral("c:\\windows\\trevkan.ini"))
        .writeString(QStringLiteral("DITTA"), QStringLiteral("RigheStampaQuery"), QStringLiteral("12"));
    script.expectModal(QStringLiteral("TitStForm"), [](ui::Form& d) {
        auto& dialogo = static_cast<output::TTitStForm&>(d);
        scegli(dialogo.RadioGroup1, 2);
        dialogo.OKBtn->click();
    });
    form->ButtonStampa->click();
    EXPECT_EQ(form->TipoReportLST, 2);

    const QList<printengine::PrintWindow*> finestre = printengine::openWindows();
    ASSERT_EQ(finestre.size(), 1);
    auto* finestra = qobject_cast<printengine::TextWindow*>(finestre.front());
    ASSERT_NE(finestra, nullptr);
    EXPECT_EQ(finestra->caption(), QStringLiteral("STAMPA QUERY"));
    // 12 lines a page: 5 header lines, 5 movements, the footer.
    EXPECT_EQ(finestra->pageCount(), 1);
    const QStringList righe = finestra->pageLines();
    ASSERT_EQ(righe.size(), 12);
    const QString titolo = QStringLiteral("Ditta: DITTA Tabella: VRUNPNOTA  Data: ")
                           + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(righe[0], titolo);
    EXPECT_TRUE(righe[3].startsWith(QStringLiteral("|ID         |CONTO               |DATA      |")))
        << righe[3].toStdString();
    EXPECT_TRUE(righe[5].startsWith(QStringLiteral("|1          |CASSA               |15/01/2024|Affitto Rossi")))
        << righe[5].toStdString();
    EXPECT_EQ(righe[11], QStringLiteral("Pagina N° 1"));

    QTemporaryDir cartella;
    const QString pdf = cartella.filePath(QStringLiteral("stampa.pdf"));
    finestra->savePdf(pdf);
    // pdftotext lays words out by their place: blanks between them vary.
    const QString letto = test_support::pdfText(pdf).simplified();
    ASSERT_FALSE(letto.isEmpty());
    EXPECT_TRUE(letto.contains(titolo.simplified())) << letto.toStdString();
    EXPECT_TRUE(letto.contains(QStringLiteral("Affitto Rossi"))) << letto.toStdString();
    EXPECT_TRUE(letto.contains(QStringLiteral("Pagina N° 1"))) << letto.toStdString();
}

// The journal's answer, its 255-character description included: every
// column the grid shows is printed, the description as wide as the grid
// shows it, and the amounts totalled to the cent, grouped or not.
TEST_F(PrintFlowTest, TheQuickReportOfTheJournalShowsEveryColumnAndTotalsToTheCent)
{
    ASSERT_TRUE(form->EseguiInterrogazione());
    const auto codice = [&](const char* campo, int valore) {
        form->Generatore->Codici.SettaCodice(form->Risposta()->fieldByName(QString::fromLatin1(campo))->fieldNo(),
                                             valore);
    };
    codice("ENTRATA", 10); // totalled as the grid shows it
    codice("USCITA", 11);  // totalled, grouped with two decimals
    script.expectModal(QStringLiteral("TitStForm"), [](ui::Form& d) {
        auto& dialogo = static_cast<output::TTitStForm&>(d);
        scegli(dialogo.RadioGroup1, 2);
        dialogo.OKBtn->click();
    });
    form->ButtonStampa->click();
    const QList<printengine::PrintWindow*> finestre = printengine::openWindows();
    ASSERT_EQ(finestre.size(), 1);
    auto* finestra = qobject_cast<printengine::TextWindow*>(finestre.front());
    ASSERT_NE(finestra, nullptr);
    const QStringList righe = finestra->pageLines();
    ASSERT_GE(righe.size(), 13);
    EXPECT_EQ(righe[3], QStringLiteral("|ID         |CONTO               |DATA      |DESCRIZIONE") + QString(29, QLatin1Char(' '))
                            + QStringLiteral("|ENTRATA   |USCITA    |PROGRESSIVO|"));
    EXPECT_EQ(righe[9], QStringLiteral("|5          |BANCA               |10/01/2024|Verdi") + QString(35, QLatin1Char(' '))
                            + QStringLiteral("|10        |      5,00|           |"));
    EXPECT_EQ(righe[10], QString(righe[3].size(), QLatin1Char('-')));
    // 100 + 50,5 + 200,25 - 2,75 + 10 and 5.
    EXPECT_EQ(righe[11], QStringLiteral("|           |                    |          |") + QString(40, QLatin1Char(' '))
                             + QStringLiteral("|358,00    |      5,00|           |"));
}

// The engine's options dialog answered with OK: the pages go to the preview.
void accettaOpzioni(ui::testing::Script& script)
{
    script.expectModal(QStringLiteral("ReportPrintOptionsDialog"), [](ui::Form& d) {
        d.findChild<QPushButton*>(QStringLiteral("ButtonOk"))->click();
    });
}

// Runs "&Stampa" with the report kind chosen in the dialog (and, when
// given, a report name), OK in the engine's options dialog, and the preview
// saved as PDF; returns the PDF's text.
QString stampaInAnteprima(query::TIBLQueryForm& form, ui::testing::Script& script, int tipo,
                          const QString& nome, int* pagine)
{
    QTemporaryDir cartella;
    const QString pdf = cartella.filePath(QStringLiteral("anteprima.pdf"));
    script.expectModal(QStringLiteral("TitStForm"), [tipo, nome](ui::Form& d) {
        auto& dialogo = static_cast<output::TTitStForm&>(d);
        dialogo.RadioGroup1->findChild<QAbstractButton*>(QStringLiteral("Item%1").arg(tipo))->click();
        dialogo.EditNomeReport->setText(nome);
        dialogo.OKBtn->click();
    });
    accettaOpzioni(script);
    script.expectModal(QStringLiteral("ReportPreviewWindow"), [&](ui::Form& d) {
        auto& anteprima = static_cast<reportengine::PreviewWindow&>(d);
        *pagine = anteprima.pageCount();
        anteprima.savePdf(pdf);
        anteprima.close();
    });
    form.ButtonStampa->click();
    return test_support::pdfText(pdf).simplified();
}

TEST_F(PrintFlowTest, TheAdvancedReportOfTheAnswerWithItsTotals)
{
    senzaDescrizione();
    ASSERT_TRUE(form->EseguiInterrogazione());
    db::Field* entrata = form->Risposta()->fieldByName(QStringLiteral("ENTRATA"));
    form->Generatore->Codici.SettaCodice(entrata->fieldNo(), 11);
    int pagine = 0;
    const QString testo = stampaInAnteprima(*form, script, 0, QString(), &pagine);
    EXPECT_EQ(pagine, 1);
    EXPECT_TRUE(testo.contains(QStringLiteral("Ditta: DITTA Tabella: VRUNPNOTA"))) << testo.toStdString();
    EXPECT_FALSE(testo.contains(QStringLiteral("Affitto Rossi"))) << testo.toStdString();
    EXPECT_TRUE(testo.contains(QStringLiteral("1 CASSA 15/01/2024 100,00"))) << testo.toStdString();
    // 100 + 50,5 + 200,25 - 2,75 + 10
    EXPECT_TRUE(testo.contains(QStringLiteral("358,00"))) << testo.toStdString();
    EXPECT_TRUE(testo.contains(QStringLiteral("Pagina n° 1"))) << testo.toStdString();
    EXPECT_TRUE(QFile::exists(progettoGenerato()));
    EXPECT_EQ(form->TipoReportLST, 0);
    EXPECT_FALSE(form->StampaAggiornata);
}

TEST_F(PrintFlowTest, TheSimpleReportPrintsTheTextPages)
{
    ASSERT_TRUE(form->EseguiInterrogazione());
    int pagine = 0;
    const QString testo = stampaInAnteprima(*form, script, 1, QString(), &pagine);
    EXPECT_EQ(pagine, 1);
    EXPECT_TRUE(testo.contains(QStringLiteral("|1 |CASSA |15/01/2024|Affitto Rossi"))) << testo.toStdString();
    EXPECT_TRUE(testo.contains(QStringLiteral("Pagina N° 1"))) << testo.toStdString();
    EXPECT_EQ(form->TipoReportLST, 1);
}

TEST_F(PrintFlowTest, AMissingNamedReportPrintsTheGeneratedOneOnlyAfterYes)
{
    ASSERT_TRUE(form->EseguiInterrogazione());
    script.expectModal(QStringLiteral("TitStForm"), [](ui::Form& d) {
        auto& dialogo = static_cast<output::TTitStForm&>(d);
        scegli(dialogo.RadioGroup1, 0);
        dialogo.EditNomeReport->setText(QStringLiteral("MIO"));
        dialogo.OKBtn->click();
    });
    script.expectMessage(QStringLiteral("Report di tipo LST non trovato. Stampo con tracciati standard?"),
                         ui::MessageKind::Information, ui::mrNo);
    form->ButtonStampa->click();
    EXPECT_EQ(script.pending(), 0);
    EXPECT_FALSE(QFile::exists(progettoGenerato()));

    script.expectModal(QStringLiteral("TitStForm"), [](ui::Form& d) {
        auto& dialogo = static_cast<output::TTitStForm&>(d);
        scegli(dialogo.RadioGroup1, 0);
        dialogo.EditNomeReport->setText(QStringLiteral("MIO"));
        dialogo.OKBtn->click();
    });
    script.expectMessage(QStringLiteral("Report di tipo LST non trovato. Stampo con tracciati standard?"),
                         ui::MessageKind::Information, ui::mrYes);
    accettaOpzioni(script);
    int pagine = 0;
    script.expectModal(QStringLiteral("ReportPreviewWindow"), [&](ui::Form& d) {
        pagine = static_cast<reportengine::PreviewWindow&>(d).pageCount();
        d.close();
    });
    form->ButtonStampa->click();
    EXPECT_EQ(pagine, 1);
    EXPECT_TRUE(QFile::exists(progettoGenerato()));
}

TEST_F(PrintFlowTest, TheDesignerOpensOnTheGeneratedProject)
{
    ASSERT_TRUE(form->EseguiInterrogazione());
    bool disegnato = false;
    script.expectModal(QStringLiteral("TitStForm"), [](ui::Form& d) {
        auto& dialogo = static_cast<output::TTitStForm&>(d);
        scegli(dialogo.RadioGroup1, 0);
        dialogo.ButtonEditReport->click();
        dialogo.CancelBtn->click();
    });
    script.expectModal(QStringLiteral("ReportDesignerWindow"), [&](ui::Form& d) {
        disegnato = true;
        d.close();
    });
    form->ButtonStampa->click();
    EXPECT_TRUE(disegnato);
    EXPECT_TRUE(QFile::exists(progettoGenerato()));
    EXPECT_TRUE(form->StampaAggiornata);
}

} // namespace
