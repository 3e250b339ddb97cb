#pragma once
// A drive C: of its own with the shipped templates in C:\VRUNDA\REPORT (on
// disk in lower case, so every job exercises the case-insensitive path
// mapping), work tables written the way the module writes them, jobs run
// through the engine's calls, and the PDF tools that read the output back.
#include "os/format_settings.h"
#include "printengine/chart_window.h"
#include "printengine/print_dialog.h"
#include "printengine/print_engine.h"
#include "printengine/print_window.h"
#include "printengine/text_window.h"
#include "support/pdf_text.h"
#include "support/scoped_env.h"
#include "ui/file_dialog.h"
#include "worktables/work_table.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace print_test {

inline const QString kReportFolder = QStringLiteral("C:\\VRUNDA\\REPORT\\");
inline const QString kChartFolder = QStringLiteral("C:\\LAVORO\\QUERY\\RISPTMP\\GRAFTMP");
inline const QString kTextFolder = QStringLiteral("C:\\LAVORO\\QUERY\\RISPTMP\\TESTO");

struct ChartRow {
    QString category;
    QString series;
    double value;
};

using test_support::pdfPages;
using test_support::pdfText;

class PrintEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        os::setModuleFormats();
        ASSERT_TRUE(dir_.isValid());
        drive_ = std::make_unique<test_support::ScopedEnv>("VRUNDA_DRIVE_C", dir_.filePath(QStringLiteral("c")).toUtf8());
        const QString report = dir_.filePath(QStringLiteral("c/vrunda/report"));
        ASSERT_TRUE(QDir().mkpath(report));
        const QDir shipped(QStringLiteral(VRUNDA_SOURCE_DIR "/resources/report"));
        for (const QString& name : shipped.entryList({QStringLiteral("*.rpt")}, QDir::Files))
            ASSERT_TRUE(QFile::copy(shipped.filePath(name), report + QLatin1Char('/') + name.toLower()));
        ASSERT_TRUE(printengine::PEOpenEngine());
    }

    void TearDown() override
    {
        for (short job : jobs_)
            printengine::PEClosePrintJob(job);
        closeWindows();
        printengine::testing::setPrintAnswer({});
        ui::testing::setSaveFileAnswer({});
    }

    static void closeWindows()
    {
        for (printengine::PrintWindow* window : printengine::openWindows())
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A native path below the test's folder.
    QString file(const QString& relative) const { return dir_.filePath(relative); }

    // Writes a template of our own into the report folder.
    void writeTemplate(const QString& name, const QByteArray& text)
    {
        QFile out(file(QStringLiteral("c/vrunda/report/")) + name);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
    }

    // The chart work table, as the module makes it; table stays held when
    // hold is set, otherwise it is left free.
    void writeChartTable(worktables::WorkTable& table, const QList<ChartRow>& rows, bool hold,
                         const QString& fileName = QStringLiteral("GRAFTMP.DB"))
    {
        ASSERT_TRUE(worktables::WorkTable::createFolder(kChartFolder));
        table.setLocation(kChartFolder, fileName);
        table.fieldDefs() = {{QStringLiteral("Descrizione1"), db::FieldType::String, 20},
                             {QStringLiteral("Descrizione2"), db::FieldType::String, 20},
                             {QStringLiteral("Valore"), db::FieldType::Float}};
        if (hold) {
            ASSERT_TRUE(table.hold());
        }
        table.createTable();
        table.open();
        std::vector<db::Record> records;
        for (const ChartRow& row : rows)
            records.push_back({row.category, row.series, row.value});
        table.appendRecords(records);
        table.close();
        if (!hold)
            table.release();
    }

    // A job on the template, tracked so that the test's end closes it.
    short openJob(const QString& templateName)
    {
        const short job = printengine::PEOpenPrintJob((kReportFolder + templateName).toUtf8().constData());
        if (job != 0)
            jobs_.push_back(job);
        return job;
    }

    static void setLocation(short job, short index, const QString& windowsPath)
    {
        const printengine::PETableLocation where = printengine::makeTableLocation(windowsPath);
        EXPECT_TRUE(printengine::PESetNthTableLocation(job, index, &where));
    }

    // Runs the module's chart sequence on the template and table; the
    // window it opened, or null.
    printengine::ChartWindow* runChart(const QString& templateName, const QString& tableFile = QStringLiteral("GRAFTMP.DB"),
                                       bool* started = nullptr)
    {
        const short job = openJob(templateName);
        EXPECT_NE(job, 0) << templateName.toStdString();
        if (job == 0)
            return nullptr;
        setLocation(job, 0, kChartFolder + QLatin1Char('\\') + tableFile);
        EXPECT_TRUE(printengine::PESetFormula(job, "Titolo", "'Vendite per città'"));
        EXPECT_TRUE(printengine::PESetFormula(job, "DescrizioneX", "'Asse X: Città'"));
        EXPECT_TRUE(printengine::PESetFormula(job, "DescrizioneY", "'Importo'"));
        EXPECT_TRUE(printengine::PESetFormula(job, "DescrizioneZ", "'Mese'"));
        EXPECT_TRUE(printengine::PEOutputToWindow(job, "STAMPA GRAFICO", 80, 100, 550, 350, 0, nullptr));
        const auto before = printengine::openWindows();
        const bool ok = printengine::PEStartPrintJob(job, false);
        if (started)
            *started = ok;
        EXPECT_TRUE(printengine::PEClosePrintJob(job));
        QCoreApplication::processEvents();
        const auto after = printengine::openWindows();
        if (after.size() != before.size() + 1 || before.contains(after.back()))
            return nullptr;
        return qobject_cast<printengine::ChartWindow*>(after.back());
    }

    QTemporaryDir dir_;
    std::unique_ptr<test_support::ScopedEnv> drive_;
    std::vector<short> jobs_;
};

} // namespace print_test
