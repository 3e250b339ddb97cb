// The module's print loops over the engine's calls, read back from the
// preview file with pdftotext.
#include "report_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QRegularExpression>
#include <cmath>

using namespace report_test;

namespace {

// Row codes ("C0001") in the order they appear in text.
QList<int> rowCodes(const QString& text)
{
    QList<int> codes;
    // The word boundaries keep a match to exactly four digits, so "C0012" yields 12 while "C00123"
    // yields nothing.
    static const QRegularExpression code(QStringLiteral("\\bC(\\d{4})\\b"));
    for (auto it = code.globalMatch(text); it.hasNext();)
        codes.append(it.next().captured(1).toInt());
    return codes;
}

} // namespace

TEST_F(ReportEngineTest, AdvancedPrintLaysOutPagesAsTheProjectSays)
{
    const int job = openJob();
    ASSERT_GE(job, 0);
    const QString project = writeProject(QStringLiteral("Report/KVXTemp.lst"), advancedProject());
    const int rows = 200;
    const PrintOutcome outcome = printAdvanced(job, project, rows);
    ASSERT_EQ(outcome.start, 0);
    ASSERT_EQ(outcome.options, 0);
    ASSERT_EQ(outcome.end, 0);
    // The preview path comes from the project path: Report/KVXTemp.lst gives
    // Report/KVXTemp.ll.pdf.
    EXPECT_EQ(outcome.preview, file(QStringLiteral("Report/KVXTemp.ll.pdf")));

    const int pages = pdfPages(outcome.preview);
    ASSERT_GT(pages, 1);
    // LlPrint opens the first page before any row is printed, and each kResultNeedsPage answer
    // adds one more page, so there is one new-page answer fewer than there are pages.
    EXPECT_EQ(outcome.newPages, pages - 1);
    // Rows per page are counted on page 1, which must be a full page because the run has more than
    // one page.
    const int perPage = static_cast<int>(rowCodes(pdfText(outcome.preview, 1)).size());
    // A 10-point line with half a millimetre above and below is about 5 mm;
    // the list is 242 mm high, less the header line.
    EXPECT_GE(perPage, 35);
    EXPECT_LE(perPage, 55);
    // Every full page holds as many lines; the totals line is one more.
    EXPECT_EQ(pages, (rows + 1 + perPage - 1) / perPage);

    QList<int> all;
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const QString text = pdfText(outcome.preview, page);
        // The title object sits on layer 1, whose condition is Page() = 1, so its text must appear
        // on page 1 and on no other page.
        EXPECT_EQ(text.contains(QStringLiteral("Ditta: Prova Srl Tabella: MOVIMENTI")), page == 1);
        EXPECT_TRUE(text.contains(QStringLiteral("Note di stampa")));
        // The trailing \b keeps page 1 from matching "Pagina n° 10".
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Pagina n\u00B0 %1\\b").arg(page))));
        const QRegularExpression header(QStringLiteral("CODICE\\s+DESCRIZIONE\\s+IMPORTO"));
        const QRegularExpressionMatch headerAt = header.match(text);
        ASSERT_TRUE(headerAt.hasMatch());
        // The last page may hold the totals line alone, when the rows
        // filled the page before.
        const qsizetype firstRow = text.indexOf(QRegularExpression(QStringLiteral("\\bC\\d{4}\\b")));
        // When the last page holds only the totals line there is no row code, and indexOf returns
        // -1. The header check is then skipped for that page alone.
        if (firstRow >= 0 || page < pages)
            EXPECT_LT(headerAt.capturedStart(), firstRow);
        // The grand total of 1.5 × (1 + … + 200) = 1.5 × 20100 = 30150 must appear only on the
        // last page, formatted by the mask as "30.150,00".
        EXPECT_EQ(text.contains(QStringLiteral("30.150,00")), page == pages);
        all += rowCodes(text);
    }
    QList<int> expected;
    for (int row = 1; row <= rows; ++row)
        expected.append(row);
    // The codes gathered page by page must run 1 to 200 exactly once, so no row is lost or
    // repeated at a page break.
    EXPECT_EQ(all, expected);
    // Numbers through the mask, right-aligned: "1.234,50" style.
    EXPECT_TRUE(pdfText(outcome.preview).contains(QRegularExpression(QStringLiteral("C0200\\s+Riga numero 200\\s+300,00"))));
}

TEST_F(ReportEngineTest, SimpleProjectPrintsTheTextLines)
{
    const int job = openJob();
    const QString project = writeProject(QStringLiteral("Report/KVXTemp.lst"), simpleProject());
    const QByteArray name = ansi(project);
    // Pagina is defined as a variable and Descrizione as a field before the print starts; the
    // field is defined again for each line below.
    reportengine::LlDefineVariableStart(job);
    defineText(job, true, QStringLiteral("Pagina"), QStringLiteral("1"));
    reportengine::LlDefineFieldStart(job);
    defineText(job, false, QStringLiteral("Descrizione"), QStringLiteral("Riga di prova"));
    ASSERT_EQ(reportengine::LlPrintWithBoxStartA(job, 2, name.constData(), 512, 2, nullptr, "Stampa in corso..."), 0);
    {
        ui::testing::Script script;
        acceptOptions(script);
        ASSERT_EQ(reportengine::LlPrintOptionsDialogA(job, nullptr, "Configurazione parametri di stampa"), 0);
    }
    // Each pass calls LlPrint before its three lines, and the checks below expect the second call
    // to start page 2, holding only its own lines.
    for (int page = 1; page <= 2; ++page) {
        ASSERT_EQ(reportengine::LlPrint(job), 0);
        for (int line = 1; line <= 3; ++line) {
            defineText(job, false, QStringLiteral("Descrizione"),
                       QStringLiteral("Pagina %1 riga %2   importo      1.234,50").arg(page).arg(line));
            EXPECT_EQ(reportengine::LlPrintFields(job), 0);
        }
    }
    // LlPrintFieldsEnd is called once here and expected to return 0, with no new page requested.
    EXPECT_EQ(reportengine::LlPrintFieldsEnd(job), 0);
    EXPECT_EQ(reportengine::LlPrintEnd(job, 0), 0);
    const QString preview = reportengine::previewFilePath(project, QString());
    ASSERT_EQ(pdfPages(preview), 2);
    const QString second = pdfText(preview, 2);
    EXPECT_TRUE(second.contains(QRegularExpression(QStringLiteral("Pagina 2 riga 3\\s+importo\\s+1\\.234,50"))))
        << second.toStdString();
    EXPECT_FALSE(second.contains(QStringLiteral("Pagina 1 riga")));
}

TEST_F(ReportEngineTest, ProjectsThatCannotBePrintedAreRefused)
{
    // Every case below except the missing file is built from this valid project by one textual
    // change to its bytes.
    const QByteArray valid = advancedProject();
    struct Case {
        const char* what;
        QByteArray project; // empty: no file at all, unless emptyFile
        bool defineTotals;
        int expected;
        bool emptyFile = false;
    };
    QByteArray badExpression = valid;
    // The ¨ quote is the single byte 0xA8 once encoded as Windows-1252. Adding " +" inside the
    // quotes leaves the Note expression with an operator and nothing after it.
    badExpression.replace("Text=\xA8Note\xA8", "Text=\xA8Note +\xA8");
    QByteArray unknownFunction = valid;
    // Renames the str$ call in the page-number text so that it names a function the expression
    // reader does not know.
    unknownFunction.replace("str$(Page(),2,0)", "Nstr$(Page(),2,0)");
    QByteArray unclosedBlock = valid;
    // Removes the IgnoreEmpty line and the closing brace of the Columns1 block, so the block never
    // ends.
    unclosedBlock.replace("  LCondition=TipoRiga='TOTALI'\r\n  IgnoreEmpty=1\r\n  }", "  LCondition=TipoRiga='TOTALI'");
    QByteArray badRect = valid;
    // Drops the fourth number from the list object's rectangle.
    badRect.replace("Rect=(11600,27400,193600,269400)", "Rect=(11600,27400,193600)");
    const QList<Case> cases{
        {"missing project", QByteArray(), true, reportengine::kResultFileMissing},
        {"project of 0 bytes", QByteArray(), true, reportengine::kResultProjectInvalid, true},
        {"field not defined (no totals defined)", valid, false, reportengine::kResultProjectInvalid},
        {"expression that does not end", badExpression, true, reportengine::kResultProjectInvalid},
        {"unknown function", unknownFunction, true, reportengine::kResultProjectInvalid},
        {"block never closed", unclosedBlock, true, reportengine::kResultProjectInvalid},
        {"rectangle of three numbers", badRect, true, reportengine::kResultProjectInvalid},
        {"the same project as written", valid, true, reportengine::kResultOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int job = openJob();
        QString path = file(QStringLiteral("Report/Missing.lst"));
        // An empty project with emptyFile false writes nothing, so the path stays at
        // Report/Missing.lst, which no case ever creates.
        if (!c.project.isEmpty() || c.emptyFile)
            path = writeProject(QStringLiteral("Report/Case.lst"), c.project);
        defineFirstRow(job);
        // defineFirstRow has already defined Totale.IMPORTO. After a fresh LlDefineFieldStart, the
        // four fields below leave it out, while the totals line's expression still uses it.
        if (!c.defineTotals) {
            reportengine::LlDefineFieldStart(job);
            defineText(job, false, QStringLiteral("CODICE"), QStringLiteral("x"));
            defineText(job, false, QStringLiteral("DESCRIZIONE"), QStringLiteral("x"));
            defineNumber(job, QStringLiteral("IMPORTO"), QStringLiteral("1"));
            defineText(job, false, QStringLiteral("TipoRiga"), QStringLiteral("DETTAGLI"));
        }
        EXPECT_EQ(reportengine::LlPrintWithBoxStartA(job, 2, ansi(path).constData(), 512, 2, nullptr, "Stampa"), c.expected);
        // After a refused start the job has no print running, so LlPrint answers kResultBadJob
        // rather than 0.
        EXPECT_EQ(reportengine::LlPrint(job), c.expected == 0 ? 0 : reportengine::kResultBadJob);
        // The print is ended in every case and its result is ignored, so the next case starts with
        // a fresh job.
        reportengine::LlPrintEnd(job, 0);
    }
}

TEST_F(ReportEngineTest, CancellingTheOptionsDialogEndsThePrintWithoutPages)
{
    const int job = openJob();
    const QString project = writeProject(QStringLiteral("Report/KVXTemp.lst"), advancedProject());
    defineFirstRow(job);
    ASSERT_EQ(reportengine::LlPrintWithBoxStartA(job, 2, ansi(project).constData(), 512, 2, nullptr, "Stampa"), 0);
    bool previewChosen = false;
    {
        ui::testing::Script script;
        script.expectModal(QStringLiteral("ReportPrintOptionsDialog"), [&](ui::Form& form) {
            // The preview radio button is read before cancelling, to check that preview is the
            // dialog's starting choice.
            previewChosen = form.findChild<QRadioButton*>(QStringLiteral("RadioPreview"))->isChecked();
            form.setModalResult(ui::mrCancel);
        });
        EXPECT_EQ(reportengine::LlPrintOptionsDialogA(job, nullptr, "Configurazione parametri di stampa"),
                  reportengine::kResultUserAbort);
    }
    EXPECT_TRUE(previewChosen);
    // Cancelling the options dialog still lets LlPrintEnd succeed, and no preview file may remain
    // afterwards.
    EXPECT_EQ(reportengine::LlPrintEnd(job, 0), 0);
    EXPECT_FALSE(QFile::exists(reportengine::previewFilePath(project, QString())));
    EXPECT_EQ(reportengine::LlPreviewDisplayA(job, ansi(project).constData(), "", nullptr), reportengine::kResultFileMissing);
}

namespace {

// One callback call: its code and the user parameter and value taken from the engine's parameter
// block.
struct Notification {
    unsigned code;
    std::intptr_t user;
    std::intptr_t value;
};
// The callback is a plain function with no context argument, so it stores what it receives in this
// namespace-level vector; the test clears it before use.
std::vector<Notification> g_notifications;

// Copies the two fields of the parameter block, then returns 0 for every notification.
int recordNotification(unsigned code, void* parameter)
{
    const auto* block = static_cast<const reportengine::LlCallbackParameter*>(parameter);
    g_notifications.push_back({code, block->userParameter, block->value});
    return 0;
}

} // namespace

TEST_F(ReportEngineTest, OptionsReadBackAndNotificationsCarryTheUserParameter)
{
    const int job = openJob();
    int owner = 0;
    // The EMF resolution option reads 0 until it is set.
    EXPECT_EQ(reportengine::LlGetOption(job, reportengine::kOptionEmfResolution), 0);
    reportengine::LlSetOption(job, reportengine::kOptionEmfResolution, 300);
    // The address of owner becomes the user parameter, and every notification must carry it back.
    reportengine::LlSetOption(job, reportengine::kOptionUserParameter, reinterpret_cast<std::intptr_t>(&owner));
    EXPECT_EQ(reportengine::LlGetOption(job, reportengine::kOptionEmfResolution), 300);
    EXPECT_EQ(reportengine::LlGetOption(job, 31), 0);
    // An option read on a job that was never opened answers 0.
    EXPECT_EQ(reportengine::LlGetOption(job + 100, reportengine::kOptionEmfResolution), 0);
    g_notifications.clear();
    // The call returns the callback set before this one, which is none on a fresh job.
    EXPECT_EQ(reportengine::LlSetNotificationCallback(job, recordNotification), nullptr);

    const QString project = writeProject(QStringLiteral("Report/KVXTemp.lst"), advancedProject());
    const PrintOutcome outcome = printAdvanced(job, project, 60);
    ASSERT_EQ(outcome.end, 0);
    std::vector<std::intptr_t> pages;
    int progress = 0;
    for (const Notification& n : g_notifications) {
        EXPECT_EQ(n.user, reinterpret_cast<std::intptr_t>(&owner));
        if (n.code == reportengine::kNotifyPage)
            pages.push_back(n.value);
        if (n.code == reportengine::kNotifyProgress)
            ++progress;
    }
    // The 60 matches the 60 LlPrintSetBoxTextA calls that printAdvanced makes, one per row, and
    // not the 61 LlPrintFields calls that include the totals line.
    EXPECT_EQ(progress, 60);
    ASSERT_EQ(static_cast<int>(pages.size()), pdfPages(outcome.preview));
    // Page notifications carry page numbers that must run 1, 2, 3, … in order, one per page of the
    // PDF.
    for (std::size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(pages[i], static_cast<std::intptr_t>(i + 1));
}

TEST_F(ReportEngineTest, ProgressBoxFollowsThePrintAndClosesWithIt)
{
    const QString project = writeProject(QStringLiteral("Report/KVXTemp.lst"), advancedProject());
    // Returns the last top-level widget named ReportProgressBox, or nullptr when none is open.
    auto openBox = [] {
        QWidget* found = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("ReportProgressBox"))
                found = widget;
        }
        return found;
    };
    // How a print ends: after its pages, after a cancelled options dialog,
    // or by closing the job without ending the print.
    struct Case {
        const char* what;
        bool cancel;
        bool closeJob;
    };
    // Three endings: after the pages are printed, after a cancelled options dialog, and by closing
    // the job without ending the print.
    for (const Case& c : {Case{"printed", false, false}, Case{"cancelled", true, false}, Case{"job closed", false, true}}) {
        SCOPED_TRACE(c.what);
        const int job = openJob();
        defineFirstRow(job);
        ASSERT_EQ(reportengine::LlPrintWithBoxStartA(job, 2, ansi(project).constData(), 512, 2, nullptr, "Stampa in corso..."), 0);
        // A QPointer turns null when its widget is deleted, which is how the test later tells that
        // the box was destroyed and not merely hidden.
        const QPointer<QWidget> box = openBox();
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Stampa in corso..."));
        auto* label = box->findChild<QLabel*>(QStringLiteral("LabelProgressText"));
        auto* bar = box->findChild<QProgressBar*>(QStringLiteral("ProgressBar"));
        ASSERT_TRUE(label && bar);
        {
            ui::testing::Script script;
            script.expectModal(QStringLiteral("ReportPrintOptionsDialog"), [&](ui::Form& form) {
                form.setModalResult(c.cancel ? ui::mrCancel : ui::mrOk);
            });
            // The result is ignored because it differs between the cancelled case and the others.
            reportengine::LlPrintOptionsDialogA(job, nullptr, "Configurazione parametri di stampa");
        }
        if (!c.cancel) {
            ASSERT_EQ(reportengine::LlPrint(job), 0);
            const int rows = 60;
            for (int row = 1; row <= rows; ++row) {
                const QString text = QStringLiteral("Riga %1 di %2").arg(row).arg(rows);
                // Percent as integer division over 60 rows: row 1 gives 100 / 60 = 1, row 30 gives
                // 50 and row 60 gives 100.
                reportengine::LlPrintSetBoxTextA(job, ansi(text).constData(), row * 100 / rows);
                defineRow(job, row, 0, false);
                // A row that does not fit asks for a new page; LlPrint opens it, and the same row
                // is printed again.
                while (reportengine::LlPrintFields(job) == reportengine::kResultNeedsPage)
                    ASSERT_EQ(reportengine::LlPrint(job), 0);
                // Checked at rows 1, 30 and 60.
                if (row == 1 || row == rows / 2 || row == rows) {
                    // What the box shows once the screen is brought up to date.
                    QCoreApplication::processEvents();
                    EXPECT_EQ(label->text(), text);
                    EXPECT_EQ(bar->value(), row * 100 / rows);
                }
            }
            // Values outside 0 to 100 are pinned to the range: 130 shows as 100 and −5 shows as 0.
            for (const auto& [told, shown] : {std::pair{130, 100}, std::pair{-5, 0}}) {
                reportengine::LlPrintSetBoxTextA(job, "Fine", told);
                QCoreApplication::processEvents();
                EXPECT_EQ(bar->value(), shown);
            }
        }
        if (c.closeJob)
            EXPECT_EQ(reportengine::LlJobClose(job), 0);
        else
            EXPECT_EQ(reportengine::LlPrintEnd(job, 0), 0);
        // Whichever way the print ended, the box must be deleted and no top-level widget of that
        // name may remain.
        EXPECT_TRUE(box.isNull());
        EXPECT_EQ(openBox(), nullptr);
    }
}
