// Stopping a print from its progress box, and printing from the preview:
// the pages again as text and lines, with a box that can stop them too.
#include "printengine/print_dialog.h"
#include "report_fixture.h"
#include "reportengine/preview_window.h"
#include "reportengine/print_record.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTimer>

using namespace report_test;

namespace {

// Presses "Interrompi" in the progress box that is open.
void pressStop()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("ReportProgressBox") && window->isVisible()) {
            window->findChild<QPushButton*>(QStringLiteral("ButtonInterrompi"))->click();
            return;
        }
    }
    ADD_FAILURE() << "nessuna finestra di avanzamento aperta";
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

QByteArray contentsOf(const QString& path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

} // namespace

TEST_F(ReportEngineTest, AStoppedPrintDrawsNoMoreAndLeavesNoFile)
{
    const QString project = writeProject(QStringLiteral("Report/Lungo.lst"), advancedProject());
    const QString folder = QFileInfo(project).path();
    const QString printed = file(QStringLiteral("Report/stampante.pdf"));
    for (const bool toPrinter : {false, true}) {
        SCOPED_TRACE(toPrinter ? "printer" : "preview");
        // A file of an earlier print under the printer's file name stays.
        writeProject(QStringLiteral("Report/stampante.pdf"), "stampa precedente");
        const QStringList before = filesIn(folder);
        printToPdf(printed);
        const int job = openJob();
        ASSERT_EQ(startPrint(job, project, toPrinter), 0);
        // The module's loop: it goes on to the last record whatever the
        // engine answers, so every call after the stop must refuse to draw.
        const int rows = 400;
        const int stopAt = 150;
        int pages = 1;
        for (int row = 1; row <= rows; ++row) {
            if (row == stopAt)
                pressStop();
            const int box = reportengine::LlPrintSetBoxTextA(job, "Stampa in corso...", row * 100 / rows);
            defineRow(job, row, 0, false);
            int result = 0;
            while ((result = reportengine::LlPrintFields(job)) == reportengine::kResultNeedsPage) {
                defineVariables(job);
                ASSERT_EQ(reportengine::LlPrint(job), 0);
                ++pages;
            }
            const int expected = row < stopAt ? reportengine::kResultOk : reportengine::kResultUserAbort;
            ASSERT_EQ(box, expected) << row;
            ASSERT_EQ(result, expected) << row;
        }
        EXPECT_GE(pages, 3) << "the stop comes after whole pages were drawn";
        EXPECT_EQ(reportengine::LlPrint(job), reportengine::kResultUserAbort);
        EXPECT_EQ(reportengine::LlPrintFieldsEnd(job), reportengine::kResultUserAbort);
        EXPECT_EQ(reportengine::LlPrintEnd(job, 0), reportengine::kResultUserAbort);
        printengine::testing::setPrintAnswer({});
        // No preview, no record, no working file; the earlier file untouched.
        EXPECT_EQ(filesIn(folder), before);
        EXPECT_EQ(contentsOf(printed), QByteArray("stampa precedente"));
        EXPECT_EQ(reportengine::LlPreviewDisplayA(job, ansi(project).constData(), "", nullptr),
                  reportengine::kResultFileMissing);
    }
}

TEST_F(ReportEngineTest, ThePreviewPrintsItsPagesAsTextAndCanBeStopped)
{
    const int job = openJob();
    const QString project = writeProject(QStringLiteral("Report/KVXTemp.lst"), advancedProject());
    const PrintOutcome outcome = printAdvanced(job, project, 300, [](int row) {
        return row % 7 == 0 ? QStringLiteral("Descrizione lunga della riga %1 che va a capo nella sua colonna").arg(row)
                            : QString();
    });
    ASSERT_EQ(outcome.end, 0);
    const int pages = pdfPages(outcome.preview);
    ASSERT_GE(pages, 5);
    const QString record = reportengine::printRecordPath(outcome.preview);
    EXPECT_TRUE(QFile::exists(record));

    const QString printed = file(QStringLiteral("stampante.pdf"));
    const QString stopped = file(QStringLiteral("interrotta.pdf"));
    {
        ui::testing::Script script;
        script.expectModal(QStringLiteral("ReportPreviewWindow"), [&](ui::Form& form) {
            auto& window = static_cast<reportengine::PreviewWindow&>(form);
            printToPdf(printed);
            form.findChild<QPushButton*>(QStringLiteral("ButtonPrint"))->click();
            // Stopped at the box's first look at the event loop, after the
            // first page and before the last.
            printToPdf(stopped);
            QTimer::singleShot(0, &form, pressStop);
            window.print();
            form.findChild<QPushButton*>(QStringLiteral("ButtonClose"))->click();
        });
        EXPECT_EQ(reportengine::LlPreviewDisplayA(job, ansi(project).constData(), "", nullptr), 0);
    }
    printengine::testing::setPrintAnswer({});

    // The same pages, as text that reads back, not pictures of them.
    EXPECT_EQ(pdfPages(printed), pages);
    const QString text = pdfText(printed);
    EXPECT_EQ(text, pdfText(outcome.preview));
    EXPECT_TRUE(text.contains(QStringLiteral("Riga numero 299")));
    EXPECT_LE(QFileInfo(printed).size(), 3 * QFileInfo(outcome.preview).size());
    EXPECT_FALSE(QFile::exists(stopped));
    EXPECT_FALSE(QFile::exists(stopped + QStringLiteral(".part")));

    EXPECT_EQ(reportengine::LlPreviewDeleteFilesA(job, ansi(project).constData(), ""), 0);
    EXPECT_FALSE(QFile::exists(outcome.preview));
    EXPECT_FALSE(QFile::exists(record));
}
