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
#include "ui/db_grid.h"
#include "ui/grid_column.h"
#include "ui/file_dialog.h"
#include "ui/radio_group.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

namespace {

// Builds on the query fixture. Each test starts with the report templates and every language file
// of the engine copied into the host folder, a query form on company "DITTA", and the output hooks
// installed.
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
        // The form is built only after the files are in place. TearDown clears the hooks with
        // ImpostaUscite({}) once the form is gone.
        nuovoForm();
        output::InstallaUscite();
    }

    void nuovoForm()
    {
        // The form works on the fixture's database, with a work folder and the host path. It is
        // held in a unique_ptr so that nuovaFinestraSu can destroy it and build another.
        form = std::make_unique<query::TIBLQueryForm>(nullptr, 0, &database, QStringLiteral("DITTA"),
                                                      QStringLiteral("C:\\LAVORO\\"), host.path(), &principale);
    }

    // A query window on `tabella` that sees what was written to the archive
    // since the fixture's snapshot began.
    void nuovaFinestraSu(const QString& tabella)
    {
        // The old form goes first, then the commit makes the test's writes visible to the table
        // reopened below and to the form built after it.
        form.reset();
        transaction.commit();
        apriTabellaPrincipale(tabella);
        nuovoForm();
    }

    void TearDown() override
    {
        ui::testing::setOpenFileAnswer({});
        // Text print windows a test opened stay listed by openWindows. Deleting them here keeps
        // later tests' count of open windows at the one they create.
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
        // The Scrittura object stays alive across edit and post. The row that describes
        // DESCRIZIONE in the form's field table gets Mostra 0, so the answer leaves that column
        // out.
        query::TTabIntTmp::Scrittura scrittura(form->TabIntTmp);
        ASSERT_TRUE(form->TabIntTmp.locate(QStringLiteral("Nome"), {QStringLiteral("DESCRIZIONE")}));
        form->TabIntTmp.edit();
        form->TabIntTmp.Mostra()->setAsInteger(0);
        form->TabIntTmp.post();
    }

    // The dialog's settings file, with one section per company, as the first test reads it back.
    static os::IniFile ini() { return os::IniFile(QStringLiteral("c:\\windows\\trevkan.ini")); }
    static void scegli(ui::RadioGroup* gruppo, int voce)
    {
        // Radio items are found by their object names "Item0", "Item1" and so on. Clicking one
        // runs the group's handlers as a user's click would, showing and hiding the dialog's
        // controls.
        gruppo->findChild<QAbstractButton*>(QStringLiteral("Item%1").arg(voce))->click();
    }

    // Passed by reference into each TTitStForm. On OK the dialog writes the notes, the title and
    // the page numbering back into these fields.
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
            // Item 2 is the text report, which puts "TEXT" in the report name; item 1 of
            // RadioGroup2 is stored as OrientamentoStampa "1".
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
    // Read from the "DITTA" section. The memo check is stored as "Si", the kind as "2", and the
    // report name as the "TEXT" that choosing kind 2 filled in.
    const QStringList chiavi = {"RigheStampaQuery", "ReportQuery", "NoteStampaDefault", "StampaMemoEstesi", "TipoStampa",
                                "OrientamentoStampa"};
    QStringList valori;
    for (const QString& chiave : chiavi)
        valori << ini().readString(QStringLiteral("DITTA"), chiave);
    EXPECT_EQ(valori, QStringList({"60", "TEXT", "Solo cassa", "Si", "2", "1"}));

    // A new dialog on the same company starts from the stored values instead of the defaults.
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
    // A name is set first, so the checks below show that choosing a kind clears it or replaces it.
    f.EditNomeReport->setText(QStringLiteral("MIO"));
    // Kind 1 shows the font button and the line count and uses Courier New 8. Kind 2 hides the
    // font button and names the report TEXT. Kind 0 shows the edit button and the orientation
    // group and uses Arial 8.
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
    // Only files from this folder are taken as reports. A file from another folder is refused with
    // a warning naming the folder, and the name stays "TEXT".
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
    // The filter handed to the file question is checked word for word.
    EXPECT_EQ(filtro, QStringLiteral("File report Crystal Report (*.rpt);;Tutti i file (*.*)"));
    EXPECT_EQ(f.EditNomeReport->text(), QStringLiteral("TEXT"));
    // The folder matches without regard to letter case, as Windows does.
    scelto = host.filePath(QStringLiteral("report/MIO.rpt"));
    f.ButtonSfoglia->click();
    // The chosen file's base name, without its folder and extension, becomes the report name.
    EXPECT_EQ(f.EditNomeReport->text(), QStringLiteral("MIO"));
}

TEST_F(PrintFlowTest, TheQuickReportShowsThePagesOfTheAnswer)
{
    // The query runs first, because the report is made from its answer.
    ASSERT_TRUE(form->EseguiInterrogazione());
    // Twelve lines a page, written before the click so that the dialog opens with it as its line
    // count.
    os::IniFile(QStringLiteral("c:\\windows\\trevkan.ini"))
        .writeString(QStringLiteral("DITTA"), QStringLiteral("RigheStampaQuery"), QStringLiteral("12"));
    script.expectModal(QStringLiteral("TitStForm"), [](ui::Form& d) {
        auto& dialogo = static_cast<output::TTitStForm&>(d);
        scegli(dialogo.RadioGroup1, 2);
        dialogo.OKBtn->click();
    });
    // The click opens the dialog, which the script answers, and then the text window.
    // TipoReportLST records the kind chosen there.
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
    // Built with today's date in dd/MM/yyyy, so the check holds on any day.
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
    // The title is simplified too: its double blank before "Data:" comes out of the PDF as one.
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
    // Sets the display code of an answer field, looked up by its field number in the answer.
    const auto codice = [&](const char* campo, int valore) {
        form->Generatore->Codici.SettaCodice(form->Risposta()->fieldByName(QString::fromLatin1(campo))->fieldNo(),
                                             valore);
    };
    codice("ENTRATA", 10); // totalled as the grid shows it: with its scale's two decimals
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
    // "DESCRIZIONE" is 11 characters plus 29 blanks, making the 40 columns the grid gives the
    // description.
    EXPECT_EQ(righe[3], QStringLiteral("|ID         |CONTO               |DATA      |DESCRIZIONE") + QString(29, QLatin1Char(' '))
                            + QStringLiteral("|ENTRATA   |USCITA    |PROGRESSIVO|"));
    // "Verdi" plus 35 blanks is also 40 wide. Entrata's "10,00" is left-aligned and Uscita's
    // "5,00" right-aligned, each in 10 characters.
    EXPECT_EQ(righe[9], QStringLiteral("|5          |BANCA               |10/01/2024|Verdi") + QString(35, QLatin1Char(' '))
                            + QStringLiteral("|10,00     |      5,00|           |"))
        << righe[9].toStdString();
    // A dash line as wide as the header closes the rows before the total line.
    EXPECT_EQ(righe[10], QString(righe[3].size(), QLatin1Char('-')));
    // 100 + 50,5 + 200,25 - 2,75 + 10 and 5.
    EXPECT_EQ(righe[11], QStringLiteral("|           |                    |          |") + QString(40, QLatin1Char(' '))
                             + QStringLiteral("|358,00    |      5,00|           |"));
}

// The engine's options dialog answered with OK: the pages go to the preview.
void accettaOpzioni(ui::testing::Script& script)
{
    // Only queues the answer; it takes effect when a later print reaches the engine's options
    // dialog.
    script.expectModal(QStringLiteral("ReportPrintOptionsDialog"), [](ui::Form& d) {
        d.findChild<QPushButton*>(QStringLiteral("ButtonOk"))->click();
    });
}

// Runs "&Stampa" with the report kind chosen in the dialog (and, when
// given, a report name; whole memos when asked), OK in the engine's options
// dialog, and the preview saved as PDF.
void anteprimaInPdf(query::TIBLQueryForm& form, ui::testing::Script& script, int tipo, const QString& nome,
                    const QString& pdf, int* pagine, bool memoEstesi = false)
{
    // The values are copied because the lambda runs later, during the click at the end of this
    // function.
    script.expectModal(QStringLiteral("TitStForm"), [tipo, nome, memoEstesi](ui::Form& d) {
        auto& dialogo = static_cast<output::TTitStForm&>(d);
        // findChild is used directly, since scegli is a protected member of the fixture and cannot
        // be reached from this free function.
        dialogo.RadioGroup1->findChild<QAbstractButton*>(QStringLiteral("Item%1").arg(tipo))->click();
        dialogo.EditNomeReport->setText(nome);
        dialogo.CheckStampaMemoEstesi->setChecked(memoEstesi);
        dialogo.OKBtn->click();
    });
    accettaOpzioni(script);
    // Captured by reference: the preview opens during the click below, while pdf and pagine are
    // still alive. The PDF is saved before the window closes.
    script.expectModal(QStringLiteral("ReportPreviewWindow"), [&](ui::Form& d) {
        auto& anteprima = static_cast<reportengine::PreviewWindow&>(d);
        *pagine = anteprima.pageCount();
        anteprima.savePdf(pdf);
        anteprima.close();
    });
    form.ButtonStampa->click();
}

// The same, returning the PDF's text.
QString stampaInAnteprima(query::TIBLQueryForm& form, ui::testing::Script& script, int tipo,
                          const QString& nome, int* pagine)
{
    // The temporary folder and its PDF are removed when this returns, so only the extracted text
    // leaves the function.
    QTemporaryDir cartella;
    const QString pdf = cartella.filePath(QStringLiteral("anteprima.pdf"));
    anteprimaInPdf(form, script, tipo, nome, pdf, pagine);
    return test_support::pdfText(pdf).simplified();
}

// A word of a PDF and where it lies on its page, in points from the top
// left corner.
struct ParolaPdf {
    QString testo;
    // Pages count from 1, because paroleDelPdf raises the count before the first page's words.
    int pagina = 0;
    // sinistra, alto and destra are the word box's xMin, yMin and xMax; its bottom is not kept.
    double sinistra = 0;
    double alto = 0;
    double destra = 0;
};

struct TestoPdf {
    // Holds the size of the last page read, since each page element overwrites it.
    double larghezza = 0;
    double altezza = 0;
    QList<ParolaPdf> parole;

    const ParolaPdf* trova(const QString& testo, int pagina = 1) const
    {
        // Returns the first word on the page whose text matches exactly, or null when there is
        // none.
        for (const ParolaPdf& parola : parole) {
            if (parola.pagina == pagina && parola.testo == testo)
                return &parola;
        }
        return nullptr;
    }

    // The words on the same line as `chiave`.
    QList<ParolaPdf> riga(const ParolaPdf& chiave) const
    {
        QList<ParolaPdf> stessa;
        for (const ParolaPdf& parola : parole) {
            // A word belongs to the line if its top lies within 1.5 points of the key's, the key
            // included. For a key at 100.0, a word at 101.2 is taken and one at 101.6 is not.
            if (parola.pagina == chiave.pagina && std::abs(parola.alto - chiave.alto) < 1.5)
                stessa << parola;
        }
        return stessa;
    }
};

TestoPdf paroleDelPdf(const QString& pdf)
{
    // One pattern with two alternatives: a page element fills groups 1 and 2, a word element fills
    // groups 3 to 6.
    static const QRegularExpression elemento(QStringLiteral(
        "<page width=\"([\\d.]+)\" height=\"([\\d.]+)\"|<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
        "xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">([^<]*)</word>"));
    // pdftotext -bbox writes to standard output ("-"), giving every word with its box.
    const QString html = test_support::popplerOutput(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    TestoPdf letto;
    int pagina = 0;
    for (auto trovati = elemento.globalMatch(html); trovati.hasNext();) {
        const QRegularExpressionMatch m = trovati.next();
        // Group 1 is filled only by the page alternative: a new page number and that page's size.
        if (!m.captured(1).isEmpty()) {
            ++pagina;
            letto.larghezza = m.captured(1).toDouble();
            letto.altezza = m.captured(2).toDouble();
            continue;
        }
        QString testo = m.captured(6);
        // &amp; is replaced last, so "&amp;lt;" becomes "&lt;" and is not turned into "<".
        testo.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&apos;"), QStringLiteral("'")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        letto.parole.append({testo, pagina, m.captured(3).toDouble(), m.captured(4).toDouble(), m.captured(5).toDouble()});
    }
    return letto;
}

TEST_F(PrintFlowTest, TheAdvancedReportOfTheAnswerWithItsTotals)
{
    // The description is hidden before the query runs, so the answer leaves it out.
    senzaDescrizione();
    ASSERT_TRUE(form->EseguiInterrogazione());
    db::Field* entrata = form->Risposta()->fieldByName(QStringLiteral("ENTRATA"));
    form->Generatore->Codici.SettaCodice(entrata->fieldNo(), 11);
    int pagine = 0;
    // Kind 0 is the advanced list report, printed through the engine's preview.
    const QString testo = stampaInAnteprima(*form, script, 0, QString(), &pagine);
    EXPECT_EQ(pagine, 1);
    EXPECT_TRUE(testo.contains(QStringLiteral("Ditta: DITTA Tabella: VRUNPNOTA"))) << testo.toStdString();
    // The description is absent while the same row's ID, account, date and amount are printed.
    EXPECT_FALSE(testo.contains(QStringLiteral("Affitto Rossi"))) << testo.toStdString();
    EXPECT_TRUE(testo.contains(QStringLiteral("1 CASSA 15/01/2024 100,00"))) << testo.toStdString();
    // 100 + 50,5 + 200,25 - 2,75 + 10
    EXPECT_TRUE(testo.contains(QStringLiteral("358,00"))) << testo.toStdString();
    EXPECT_TRUE(testo.contains(QStringLiteral("Pagina n° 1"))) << testo.toStdString();
    // The generated project is written to the report folder. The kind is recorded as 0, and
    // StampaAggiornata stays false on a plain print.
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
    // simplified() turns the padding into single blanks, hence "|1 |CASSA |" for the padded text
    // row.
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
    // Answered No: the print stops, every queued answer was used, and no project is generated.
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
    // Answered Yes: the options dialog and the preview follow, and the generated project is
    // written.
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
        // Edit report followed by Cancel still opens the designer on the generated project once
        // the dialog has closed, and sets StampaAggiornata.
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

// The journal's answer through the two list report kinds, whole and with
// columns hidden by F3: every shown column is printed with its title over
// it, amounts and totals to the cent (the column without grouping with the
// project's two decimals), a long description wrapped inside its column,
// nothing past the edge of the A4 portrait page.
TEST_F(PrintFlowTest, TheJournalPrintsEveryShownColumnUnderItsTitle)
{
    const QString lunga = QStringLiteral(
        "Acquisto di cancelleria per l'ufficio amministrativo: risme di carta, buste commerciali, penne, "
        "raccoglitori ad anelli e cartelline colorate per l'archivio del secondo semestre");
    // A copy, because replace changes the string in place, and lunga is split word by word further
    // on.
    QString valore = lunga;
    // Quotes are doubled for SQL. Raising Entrata of row 3 to 35191220.61 makes the total 358,00 -
    // 200,25 + 35.191.220,61 = 35.191.378,36.
    host.archive().execute(QStringLiteral("UPDATE VRUNPNOTA SET DESCRIZIONE = '%1', ENTRATA = 35191220.61 WHERE ID = 3")
                               .arg(valore.replace(QLatin1Char('\''), QStringLiteral("''"))));
    // A new window, so the form sees the row just updated.
    nuovaFinestraSu(QStringLiteral("VRUNPNOTA"));

    const QStringList titoli = {"ID", "CONTO", "DATA", "DESCRIZIONE", "ENTRATA", "USCITA", "PROGRESSIVO"};
    // Two movements as printed, column by column, and the totals.
    const QStringList verdi = {"5", "BANCA", "10/01/2024", "Verdi", "10,00", "5,00", ""};
    const QStringList affitto = {"1", "CASSA", "15/01/2024", "Affitto", "100,00", "", ""};
    const QStringList totali = {"", "", "", "", "35.191.378,36", "5,00", ""};
    const struct {
        int tipo;
        QStringList nascoste;
    } casi[] = {
        {0, {}}, {0, {"DESCRIZIONE"}}, {0, {"CONTO", "DESCRIZIONE"}}, {1, {}}, {1, {"DESCRIZIONE"}},
    };
    for (const auto& caso : casi) {
        const std::string nome = QStringLiteral("tipo %1, nascoste: %2").arg(caso.tipo).arg(caso.nascoste.join(QLatin1Char(' '))).toStdString();
        SCOPED_TRACE(nome);
        ASSERT_TRUE(form->EseguiInterrogazione());
        db::DataSet& risposta = *form->Risposta();
        // ENTRATA totalled with two decimals, USCITA totalled without grouping.
        form->Generatore->Codici.SettaCodice(risposta.fieldByName(QStringLiteral("ENTRATA"))->fieldNo(), 11);
        form->Generatore->Codici.SettaCodice(risposta.fieldByName(QStringLiteral("USCITA"))->fieldNo(), 10);
        // Each hidden column is selected in DBGrid2 by its field name and hidden with
        // NascondiColonna, as F3 does.
        for (const QString& nascosta : caso.nascoste) {
            for (int i = 0; i < form->DBGrid2->columnCount(); ++i) {
                if (form->DBGrid2->column(i)->fieldName() == nascosta)
                    form->DBGrid2->setSelectedIndex(i);
            }
            form->NascondiColonna();
        }

        QTemporaryDir cartella;
        const QString pdf = cartella.filePath(QStringLiteral("giornale.pdf"));
        int pagine = 0;
        anteprimaInPdf(*form, script, caso.tipo, QString(), pdf, &pagine);
        const TestoPdf letto = paroleDelPdf(pdf);
        ASSERT_FALSE(letto.parole.isEmpty());
        // A4 portrait in points: 595.3 by 841.9.
        EXPECT_NEAR(letto.larghezza, 595.3, 1.0);
        EXPECT_NEAR(letto.altezza, 841.9, 1.0);
        // No word may start before the left edge or end past the right one.
        for (const ParolaPdf& parola : letto.parole)
            EXPECT_TRUE(parola.sinistra >= 0 && parola.destra <= letto.larghezza) << parola.testo.toStdString();

        if (caso.tipo == 1) {
            // The longest text line (the long description's) prints to its
            // end, as far as the dashes under the header; which columns the
            // lines hold is the tabular print's business.
            const QString testo = test_support::pdfText(pdf);
            const auto trattini = std::find_if(letto.parole.cbegin(), letto.parole.cend(), [](const ParolaPdf& p) {
                return p.testo.startsWith(QStringLiteral("-----"));
            });
            // "|3" opens the row with the long description. That row's rightmost word must end
            // within 6 points of the end of the dash line.
            const ParolaPdf* terza = letto.trova(QStringLiteral("|3"));
            ASSERT_NE(trattini, letto.parole.cend());
            ASSERT_NE(terza, nullptr);
            double fineTerza = 0;
            for (const ParolaPdf& parola : letto.riga(*terza))
                fineTerza = std::max(fineTerza, parola.destra);
            EXPECT_NEAR(fineTerza, trattini->destra, 6.0);
            // With the description hidden, every title left is printed after a "|", and both
            // amounts are printed followed by one.
            if (caso.nascoste.contains(QStringLiteral("DESCRIZIONE"))) {
                for (const QString& titolo : titoli) {
                    if (!caso.nascoste.contains(titolo)) {
                        EXPECT_TRUE(testo.contains(QLatin1Char('|') + titolo)) << titolo.toStdString();
                    }
                }
                EXPECT_TRUE(testo.contains(QStringLiteral("100,00|"))) << testo.toStdString();
                EXPECT_TRUE(testo.contains(QStringLiteral("10,00|"))) << testo.toStdString();
            }
            continue;
        }

        // Each shown title once, left to right in the grid's order.
        QList<const ParolaPdf*> intestazioni;
        double fineTitoloPrecedente = 0;
        for (const QString& titolo : titoli) {
            const ParolaPdf* parola = letto.trova(titolo);
            intestazioni << parola;
            if (caso.nascoste.contains(titolo)) {
                EXPECT_EQ(parola, nullptr) << titolo.toStdString();
                continue;
            }
            ASSERT_NE(parola, nullptr) << titolo.toStdString();
            // Each title starts to the right of the previous title's end, which checks both their
            // order and that they do not overlap.
            EXPECT_GT(parola->sinistra, fineTitoloPrecedente) << titolo.toStdString();
            fineTitoloPrecedente = parola->destra;
        }
        // Every value of a row stands under its own title.
        const auto sottoITitoli = [&](const QString& chiave, const QStringList& valori) {
            const ParolaPdf* ancora = letto.trova(chiave);
            ASSERT_NE(ancora, nullptr) << chiave.toStdString();
            const QList<ParolaPdf> riga = letto.riga(*ancora);
            for (qsizetype c = 0; c < titoli.size(); ++c) {
                // Empty expected values and hidden columns are skipped.
                if (valori[c].isEmpty() || !intestazioni[c])
                    continue;
                const auto sotto = std::find_if(riga.cbegin(), riga.cend(), [&](const ParolaPdf& p) {
                    // "Under" means the value's span overlaps its title's span horizontally.
                    return p.testo == valori[c] && p.sinistra < intestazioni[c]->destra
                           && p.destra > intestazioni[c]->sinistra;
                });
                EXPECT_NE(sotto, riga.cend()) << valori[c].toStdString() << " sotto " << titoli[c].toStdString();
            }
            for (const QString& nascosta : caso.nascoste) {
                // A hidden column's value must not show anywhere on the row.
                const QString& assente = valori[titoli.indexOf(nascosta)];
                EXPECT_TRUE(assente.isEmpty() || std::none_of(riga.cbegin(), riga.cend(), [&](const ParolaPdf& p) {
                                return p.testo == assente;
                            })) << assente.toStdString();
            }
        };
        sottoITitoli(QStringLiteral("10/01/2024"), verdi);
        sottoITitoli(QStringLiteral("15/01/2024"), affitto);
        sottoITitoli(QStringLiteral("35.191.378,36"), totali);
        // A value wider than its column is printed whole.
        const ParolaPdf* grande = letto.trova(QStringLiteral("35.191.220,61"));
        ASSERT_NE(grande, nullptr);
        if (!caso.nascoste.contains(QStringLiteral("DESCRIZIONE"))) {
            // The long description wraps inside its own column.
            const ParolaPdf& titolo = *intestazioni[titoli.indexOf(QStringLiteral("DESCRIZIONE"))];
            QSet<int> righe;
            // Each word must start at most 1 point left of the description's title and end before
            // the large amount. More than one distinct rounded top means the text wrapped.
            for (const QString& parola : lunga.split(QLatin1Char(' '))) {
                const auto trovata = std::find_if(letto.parole.cbegin(), letto.parole.cend(),
                                                  [&](const ParolaPdf& p) { return p.testo == parola; });
                ASSERT_NE(trovata, letto.parole.cend()) << parola.toStdString();
                EXPECT_GE(trovata->sinistra, titolo.sinistra - 1) << parola.toStdString();
                EXPECT_LT(trovata->destra, grande->sinistra) << parola.toStdString();
                righe << qRound(trovata->alto);
            }
            EXPECT_GT(righe.size(), 1);
        }
    }
}

// "Edita report" on a project that is missing, empty or not a project says
// so; with no language file the engine's one message is all the user gets.
TEST_F(PrintFlowTest, ProjectsTheDesignerCannotOpenAreNamed)
{
    ASSERT_TRUE(form->EseguiInterrogazione());
    // Written with backslashes, as the paths appear in the messages. The folder itself is made
    // through host.filePath.
    const QString cartella = host.path() + QStringLiteral("Report\\");
    QDir().mkpath(host.filePath(QStringLiteral("Report")));
    const auto scrivi = [&](const char* nome, const QByteArray& contenuto) {
        QFile file(host.filePath(QStringLiteral("Report/%1.lst").arg(QLatin1String(nome))));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contenuto);
    };
    scrivi("VUOTO", QByteArray());
    // A file with sections that is still not a readable project.
    scrivi("ROTTO", "[Object]\r\n [Columns]\r\n non una graffa\r\n");
    const struct {
        const char* nome;
        QString messaggio;
    } casi[] = {
        {"NONCE", QStringLiteral("Attenzione: file ") + cartella + QStringLiteral("NONCE.lst non trovato, impossibile continuare")},
        {"VUOTO", QStringLiteral("Attenzione: il file ") + cartella
                      + QStringLiteral("VUOTO.lst non è un report leggibile, impossibile modificarlo")},
        {"ROTTO", QStringLiteral("Attenzione: il file ") + cartella
                      + QStringLiteral("ROTTO.lst non è un report leggibile, impossibile modificarlo")},
    };
    // Each case takes the kind 0 dialog, asks to edit the named project and cancels. Only the
    // expected error follows, with no designer.
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const QString nome = QLatin1String(caso.nome);
        script.expectModal(QStringLiteral("TitStForm"), [nome](ui::Form& d) {
            auto& dialogo = static_cast<output::TTitStForm&>(d);
            scegli(dialogo.RadioGroup1, 0);
            dialogo.EditNomeReport->setText(nome);
            dialogo.ButtonEditReport->click();
            dialogo.CancelBtn->click();
        });
        script.expectMessage(caso.messaggio, ui::MessageKind::Error);
        form->ButtonStampa->click();
        EXPECT_EQ(script.pending(), 0);
    }

    // Printed, the empty project is refused with the module's message, and
    // no blank page reaches the preview.
    script.expectModal(QStringLiteral("TitStForm"), [](ui::Form& d) {
        auto& dialogo = static_cast<output::TTitStForm&>(d);
        scegli(dialogo.RadioGroup1, 0);
        dialogo.EditNomeReport->setText(QStringLiteral("VUOTO"));
        dialogo.OKBtn->click();
    });
    script.expectMessage(QStringLiteral("Attenzione: il file ") + cartella
                             + QStringLiteral("VUOTO.lst non è un report valido per questa query\r\nSugg.: controllare i "
                                              "campi con totali alla fine."),
                         ui::MessageKind::Error);
    form->ButtonStampa->click();
    EXPECT_EQ(script.pending(), 0);

    // Without the engine's language files: its message, and no other.
    QDir(host.filePath(QStringLiteral("reportengine"))).removeRecursively();
    script.expectModal(QStringLiteral("TitStForm"), [](ui::Form& d) {
        auto& dialogo = static_cast<output::TTitStForm&>(d);
        scegli(dialogo.RadioGroup1, 0);
        dialogo.OKBtn->click();
    });
    script.expectMessage(QStringLiteral("Can't find the List & Label default language file."),
                         ui::MessageKind::Information);
    form->ButtonStampa->click();
    EXPECT_EQ(script.pending(), 0);
}

// A named project the engine refuses at the start of the print is told in
// the module's words; the print ends there: no options dialog, no preview,
// no file written or left behind, and the project itself untouched.
TEST_F(PrintFlowTest, ANamedProjectTheEngineRefusesLeavesNothingBehind)
{
    ASSERT_TRUE(form->EseguiInterrogazione());
    // The generated project of this answer, as a user's named one would start.
    script.expectModal(QStringLiteral("TitStForm"), [](ui::Form& d) {
        auto& dialogo = static_cast<output::TTitStForm&>(d);
        scegli(dialogo.RadioGroup1, 0);
        dialogo.ButtonEditReport->click();
        dialogo.CancelBtn->click();
    });
    // The designer is closed at once; opening it writes the generated project that the cases below
    // start from.
    script.expectModal(QStringLiteral("ReportDesignerWindow"), [](ui::Form& d) { d.close(); });
    form->ButtonStampa->click();
    ASSERT_EQ(script.pending(), 0);
    QFile generato(progettoGenerato());
    ASSERT_TRUE(generato.open(QIODevice::ReadOnly));
    const QByteArray valido = generato.readAll();
    ASSERT_TRUE(valido.contains("ENTRATA"));
    QByteArray campoAltrui = valido;
    // Renaming ENTRATA gives a project that uses a field this answer does not have.
    campoAltrui.replace("ENTRATA", "INCASSO");

    const QString cartella = host.path() + QStringLiteral("Report\\");
    const struct {
        const char* nome;
        QByteArray contenuto;
    } casi[] = {
        {"CAMPOALTRUI", campoAltrui},
        {"TESTO", QByteArrayLiteral("Non un progetto\r\n")},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const QString nome = QLatin1String(caso.nome);
        const QString percorso = os::NativePath(cartella + nome + QStringLiteral(".lst")).path();
        {
            QFile file(percorso);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(caso.contenuto);
        }
        // Lists every file under the host, hidden ones included, recursively and sorted.
        // trevkan.ini is left out by its name, without regard to letter case.
        const auto fileDellaCartella = [&] {
            QStringList nomi;
            QDirIterator it(host.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            // The dialog's own settings file is written on OK, by design.
            while (it.hasNext())
                if (const QString nome = it.next(); it.fileName().compare(QStringLiteral("trevkan.ini"), Qt::CaseInsensitive) != 0)
                    nomi << nome;
            nomi.sort();
            return nomi;
        };
        const QStringList prima = fileDellaCartella();

        script.expectModal(QStringLiteral("TitStForm"), [nome](ui::Form& d) {
            auto& dialogo = static_cast<output::TTitStForm&>(d);
            scegli(dialogo.RadioGroup1, 0);
            dialogo.EditNomeReport->setText(nome);
            dialogo.OKBtn->click();
        });
        script.expectMessage(QStringLiteral("Attenzione: il file ") + cartella + nome
                                 + QStringLiteral(".lst non è un report valido per questa query\r\nSugg.: controllare i "
                                                  "campi con totali alla fine."),
                             ui::MessageKind::Error);
        form->ButtonStampa->click();
        EXPECT_EQ(script.pending(), 0);

        const QStringList dopo = fileDellaCartella();
        QStringList comparsi, spariti;
        // Files that appeared and files that vanished are compared separately, so either kind of
        // leftover is named.
        for (const QString& nome : dopo)
            if (!prima.contains(nome))
                comparsi << nome;
        for (const QString& nome : prima)
            if (!dopo.contains(nome))
                spariti << nome;
        EXPECT_TRUE(comparsi.isEmpty()) << comparsi.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(spariti.isEmpty()) << spariti.join(QLatin1Char(' ')).toStdString();
        QFile file(percorso);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), caso.contenuto);
        // No visible top-level window may be a preview.
        for (QWidget* finestra : QApplication::topLevelWidgets())
            EXPECT_FALSE(finestra->isVisible() && qobject_cast<reportengine::PreviewWindow*>(finestra));
        EXPECT_FALSE(form->StampaAggiornata);
        // The button is enabled again, so the refused print does not block the next one.
        EXPECT_TRUE(form->ButtonStampa->isEnabled());
    }
}

// "Stampa campi memo estesi" prints a memo of some three thousand
// characters whole, to its last word, in the advanced report.
TEST_F(PrintFlowTest, AWholeMemoIsPrintedToItsEnd)
{
    QStringList parole;
    // Words p0001 to p0502, each five characters long. Joined with blanks, that is 502 × 5 + 501 =
    // 3011 characters.
    for (int i = 1; i <= 502; ++i)
        parole << QStringLiteral("p%1").arg(i, 4, 10, QLatin1Char('0'));
    const QString memo = parole.join(QLatin1Char(' '));
    ASSERT_GT(memo.size(), 3000);
    host.archive().execute(QStringLiteral("INSERT INTO TABX (CODICE, NOME, MEMO) VALUES (1, 'nota', '%1')").arg(memo));
    nuovaFinestraSu(QStringLiteral("TABX"));
    {
        query::TTabIntTmp::Scrittura scrittura(form->TabIntTmp);
        // Only rows that describe a field pass RigaCampo. Of those, CODICE and MEMO stay shown, so
        // the memo gets the page's width.
        for (form->TabIntTmp.first(); !form->TabIntTmp.eof(); form->TabIntTmp.next()) {
            if (!query::RigaCampo(form->TabIntTmp.Mostra()->asInteger()))
                continue;
            const QString nome = form->TabIntTmp.Nome()->asString();
            form->TabIntTmp.edit();
            form->TabIntTmp.Mostra()->setAsInteger(nome == QLatin1String("CODICE") || nome == QLatin1String("MEMO") ? 1 : 0);
            form->TabIntTmp.post();
        }
    }
    ASSERT_TRUE(form->EseguiInterrogazione());
    QTemporaryDir cartella;
    const QString pdf = cartella.filePath(QStringLiteral("memo.pdf"));
    int pagine = 0;
    // The last argument ticks "Stampa campi memo estesi".
    anteprimaInPdf(*form, script, 0, QString(), pdf, &pagine, true);
    EXPECT_EQ(pagine, 1);
    const TestoPdf letto = paroleDelPdf(pdf);
    QStringList stampate;
    for (const ParolaPdf& parola : letto.parole) {
        // Keeps the five-character words starting with "p". Comparing the whole list in order
        // fails on any lost, repeated or reordered word.
        if (parola.testo.startsWith(QLatin1Char('p')) && parola.testo.size() == 5)
            stampate << parola.testo;
    }
    EXPECT_EQ(stampate, parole);
}

// An answer too wide for the page even with its texts narrowed: the user is
// told which columns are left out, and the others are printed.
TEST_F(PrintFlowTest, ColumnsThatDoNotFitAreNamedToTheUser)
{
    // A row of TABX for the answer to show.
    host.archive().execute(
        QStringLiteral("INSERT INTO TABX (CODICE, NOME, NUMERO, UTENTE) VALUES (7, 'impostazione', 123456, 3)"));
    nuovaFinestraSu(QStringLiteral("TABX"));
    ASSERT_TRUE(form->EseguiInterrogazione());
    script.expectModal(QStringLiteral("TitStForm"), [](ui::Form& d) {
        auto& dialogo = static_cast<output::TTitStForm&>(d);
        scegli(dialogo.RadioGroup1, 0);
        dialogo.OKBtn->click();
    });
    // The warning names the left-out columns in their order.
    script.expectMessage(QStringLiteral("Attenzione: le colonne DATA, MEMO, LIVELLO1, LIVELLO2, UTENTE non entrano nella "
                                        "larghezza della pagina e non saranno stampate. Per stamparle scegliere "
                                        "\"Stampa Orizzontale\" o nascondere altre colonne con F3."),
                         ui::MessageKind::Warning);
    accettaOpzioni(script);
    QTemporaryDir cartella;
    const QString pdf = cartella.filePath(QStringLiteral("larga.pdf"));
    script.expectModal(QStringLiteral("ReportPreviewWindow"), [&](ui::Form& d) {
        static_cast<reportengine::PreviewWindow&>(d).savePdf(pdf);
        d.close();
    });
    form->ButtonStampa->click();
    const QString testo = test_support::pdfText(pdf).simplified();
    EXPECT_TRUE(testo.contains(QStringLiteral("CODICE CODPROGETTO CODSITUAZIONE TIPO NOME NUMERO TESTO")))
        << testo.toStdString();
    EXPECT_TRUE(testo.contains(QStringLiteral("7 impostazione 123456"))) << testo.toStdString();
    // A left-out column's title is not printed.
    EXPECT_FALSE(testo.contains(QStringLiteral("UTENTE"))) << testo.toStdString();
}

} // namespace
