// The language files the engine needs beside the host program.
#include "report_fixture.h"
#include "reportengine/language_file.h"

using namespace report_test;

TEST_F(ReportEngineTest, WithoutTheDefaultLanguageFileOnlyExistingLanguagesOpen)
{
    // -1 asks for the default language, whose file exists at first.
    const int withDefault = openJob(-1);
    EXPECT_GE(withDefault, 0);
    ASSERT_TRUE(QFile::remove(reportengine::LanguageTexts::fileFor(-1)));
    // Without the default language file the job no longer opens with -1 and the call returns -1.
    EXPECT_EQ(reportengine::LlJobOpen(-1), -1);
    // The wrapper then tries 0, 1, ... and keeps the first that opens:
    // Italian (engine language 24) is the one shipped.
    int opened = -1;
    int language = 0;
    // language is incremented after the open that succeeds, so language - 1 is the language that
    // opened; 41 bounds the search.
    for (; language <= 41 && opened < 0; ++language)
        opened = openJob(language);
    EXPECT_GE(opened, 0);
    EXPECT_EQ(language - 1, 24);
    // The job that opened in Italian has a handle of its own, different from the first job.
    EXPECT_NE(opened, withDefault);
}

TEST_F(ReportEngineTest, LanguageFileTextsReachTheEngineWindows)
{
    QFile italian(reportengine::LanguageTexts::fileFor(24));
    // The line is appended before the job opens, so the dialog's text must come from the file
    // rather than from built-in texts.
    ASSERT_TRUE(italian.open(QIODevice::Append));
    italian.write("options.printer=Stampante di rete\n");
    italian.close();
    const int job = openJob(24);
    ASSERT_GE(job, 0);
    const QString project = writeProject(QStringLiteral("Report/KVXTemp.lst"), advancedProject());
    defineFirstRow(job);
    ASSERT_EQ(reportengine::LlPrintWithBoxStartA(job, 2, ansi(project).constData(), 512, 2, nullptr, "Stampa"), 0);
    QString printerText;
    {
        ui::testing::Script script;
        script.expectModal(QStringLiteral("ReportPrintOptionsDialog"), [&](ui::Form& form) {
            printerText = form.findChild<QRadioButton*>(QStringLiteral("RadioPrinter"))->text();
            // Cancelling closes the dialog; only its text is needed.
            form.setModalResult(ui::mrCancel);
        });
        reportengine::LlPrintOptionsDialogA(job, nullptr, "Configurazione");
    }
    EXPECT_EQ(printerText, QStringLiteral("Stampante di rete"));
    // Closes the print started by LlPrintWithBoxStartA above.
    reportengine::LlPrintEnd(job, 0);
}
