// The preview window, saving and printing from it, and the preview file's
// removal.
#include "printengine/print_dialog.h"
#include "report_fixture.h"
#include "reportengine/preview_window.h"
#include "ui/file_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>

using namespace report_test;

TEST_F(ReportEngineTest, PreviewShowsEveryPageAndNavigates)
{
    const int job = openJob();
    const QString project = writeProject(QStringLiteral("Report/KVXTemp.lst"), advancedProject());
    const PrintOutcome outcome = printAdvanced(job, project, 120);
    ASSERT_EQ(outcome.end, 0);
    const int pages = pdfPages(outcome.preview);
    // At least three pages are needed so that Next, Last and Previous each land on a page
    // different from the one before, which the label list checked below depends on.
    ASSERT_GE(pages, 3);

    const QString saved = file(QStringLiteral("copia.pdf"));
    const QString printed = file(QStringLiteral("stampante.pdf"));
    // Every save-file prompt the window raises answers with saved, and printToPdf sends the
    // printer route to printed. Both answers stay set until they are cleared after the window has
    // closed, so later tests do not inherit them.
    ui::testing::setSaveFileAnswer([&](const QString&, const QString&) { return saved; });
    printToPdf(printed);
    QStringList labels;
    {
        ui::testing::Script script;
        // The script has to be armed before LlPreviewDisplayA, which opens the window modally. The
        // lambda then drives the open window and records the page label after each move.
        script.expectModal(QStringLiteral("ReportPreviewWindow"), [&](ui::Form& form) {
            auto& window = static_cast<reportengine::PreviewWindow&>(form);
            auto* label = form.findChild<QLabel*>(QStringLiteral("LabelPage"));
            EXPECT_EQ(window.pageCount(), pages);
            labels << label->text();
            form.findChild<QPushButton*>(QStringLiteral("ButtonNext"))->click();
            labels << label->text();
            form.findChild<QPushButton*>(QStringLiteral("ButtonLast"))->click();
            labels << label->text();
            EXPECT_FALSE(form.findChild<QPushButton*>(QStringLiteral("ButtonNext"))->isEnabled());
            form.findChild<QPushButton*>(QStringLiteral("ButtonPrevious"))->click();
            labels << label->text();
            form.findChild<QPushButton*>(QStringLiteral("ButtonFirst"))->click();
            labels << label->text();
            auto* zoom = form.findChild<QComboBox*>(QStringLiteral("ComboZoom"));
            // The zoom entry is looked up by its item data, 150, and the window reports it as the
            // factor 1.5, a percentage over 100.
            zoom->setCurrentIndex(zoom->findData(150));
            EXPECT_DOUBLE_EQ(window.zoomFactor(), 1.5);
            form.findChild<QPushButton*>(QStringLiteral("ButtonSavePdf"))->click();
            form.findChild<QPushButton*>(QStringLiteral("ButtonPrint"))->click();
            form.findChild<QPushButton*>(QStringLiteral("ButtonClose"))->click();
        });
        EXPECT_EQ(reportengine::LlPreviewDisplayA(job, ansi(project).constData(), "", nullptr), 0);
    }
    ui::testing::setSaveFileAnswer({});
    printengine::testing::setPrintAnswer({});
    const QString n = QString::number(pages);
    // With 4 pages the expected labels read "Pagina 1 di 4", "Pagina 2 di 4", "Pagina 4 di 4",
    // "Pagina 3 di 4" and "Pagina 1 di 4", following the first, next, last, previous and first
    // moves in that order.
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Pagina 1 di ") + n, QStringLiteral("Pagina 2 di ") + n,
                                   QStringLiteral("Pagina %1 di %1").arg(n), QStringLiteral("Pagina %1 di ").arg(pages - 1) + n,
                                   QStringLiteral("Pagina 1 di ") + n}));
    // Saving from the window copies the preview, so the saved PDF must hold the same text as the
    // preview file.
    EXPECT_EQ(pdfText(saved), pdfText(outcome.preview));
    EXPECT_EQ(pdfPages(printed), pages);

    // Deleting the preview files removes the PDF but has to leave the project file it was made
    // from.
    EXPECT_EQ(reportengine::LlPreviewDeleteFilesA(job, ansi(project).constData(), ""), 0);
    EXPECT_FALSE(QFile::exists(outcome.preview));
    EXPECT_TRUE(QFile::exists(project));
}

TEST_F(ReportEngineTest, PrinterChosenInTheOptionsGetsThePagesAndNoPreviewStays)
{
    const int job = openJob();
    const QString project = writeProject(QStringLiteral("Report/KVXTemp.lst"), advancedProject());
    const QString printed = file(QStringLiteral("stampante.pdf"));
    printToPdf(printed);
    defineFirstRow(job);
    // The print starts before the options dialog is shown, and the printer choice made in that
    // dialog decides where the pages go.
    ASSERT_EQ(reportengine::LlPrintWithBoxStartA(job, 2, ansi(project).constData(), 512, 2, nullptr, "Stampa"), 0);
    {
        ui::testing::Script script;
        script.expectModal(QStringLiteral("ReportPrintOptionsDialog"), [](ui::Form& form) {
            form.findChild<QRadioButton*>(QStringLiteral("RadioPrinter"))->setChecked(true);
            form.setModalResult(ui::mrOk);
        });
        ASSERT_EQ(reportengine::LlPrintOptionsDialogA(job, nullptr, "Configurazione"), 0);
    }
    ASSERT_EQ(reportengine::LlPrint(job), 0);
    // Three rows fit on one page, so LlPrintFields is expected to answer 0 each time and never ask
    // for a new page.
    for (int row = 1; row <= 3; ++row) {
        defineRow(job, row, 0, false);
        EXPECT_EQ(reportengine::LlPrintFields(job), 0);
    }
    EXPECT_EQ(reportengine::LlPrintEnd(job, 0), 0);
    printengine::testing::setPrintAnswer({});
    EXPECT_EQ(pdfPages(printed), 1);
    // The printer gets the pages themselves, text and lines, not pictures
    // of them.
    EXPECT_TRUE(pdfText(printed).contains(QRegularExpression(QStringLiteral("C0003\\s+Riga numero 3\\s+4,50"))))
        << pdfText(printed).toStdString();
    // With the printer chosen no preview file remains, so showing the preview reports the file as
    // missing.
    EXPECT_EQ(reportengine::LlPreviewDisplayA(job, ansi(project).constData(), "", nullptr), reportengine::kResultFileMissing);
}
