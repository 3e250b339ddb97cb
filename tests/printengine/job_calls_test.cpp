/*
 * Checks the job calls of the print engine's C interface. PEOpenPrintJob must give job 0 for
 * templates it cannot use. Calls on job 0, a closed job or a negative number must fail without
 * opening windows. Template paths must match whatever their letter case, and malformed location
 * and formula arguments must be refused.
 */
#include "print_fixture.h"

namespace {

using namespace printengine;
using namespace print_test;

TEST_F(PrintEngineTest, ATemplateThatCannotBeUsedGivesJobZero)
{
    // mkpath makes a folder where the template file would be, so the path exists but is no file.
    ASSERT_TRUE(QDir().mkpath(file(QStringLiteral("c/vrunda/report/QGr99.RPT"))));
    // Written in lower case but opened below through an upper-case path, so this case fails on
    // content, not on lookup.
    writeTemplate(QStringLiteral("qgr98.rpt"), "kind = chart\nchart = bars\ncolour = red\ntable0 = a; b; c\n");
    writeTemplate(QStringLiteral("vuoto.rpt"), "");
    // 70000 '#' characters after a valid header make the file too large.
    writeTemplate(QStringLiteral("grande.rpt"), "kind = text\ntable0 = p\ntable1 = p; r; d\n" + QByteArray(70000, '#'));
    const struct {
        const char* what;
        QString path;
    } cases[] = {
        {"a missing template", kReportFolder + QStringLiteral("QGr00.RPT")},
        {"a missing folder", QStringLiteral("C:\\ALTROVE\\QGr01N.RPT")},
        {"a folder in its place (unreadable as a file)", kReportFolder + QStringLiteral("QGr99.RPT")},
        {"an invalid template", kReportFolder + QStringLiteral("QGr98.RPT")},
        {"an empty file", kReportFolder + QStringLiteral("VUOTO.RPT")},
        {"a file too large to be a template", kReportFolder + QStringLiteral("GRANDE.RPT")},
        {"an empty path", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PEOpenPrintJob(c.path.toUtf8().constData()), 0) << c.what;
    EXPECT_EQ(PEOpenPrintJob(nullptr), 0);
}

TEST_F(PrintEngineTest, CallsOnJobZeroOrAnEndedJobDoNothing)
{
    const PETableLocation where = makeTableLocation(kChartFolder + QStringLiteral("\\GRAFTMP.DB"));
    const short ended = openJob(QStringLiteral("QGr01N.RPT"));
    ASSERT_NE(ended, 0);
    // After a successful close, the number is an ended job.
    ASSERT_TRUE(PEClosePrintJob(ended));
    // -3 was never given out as a job.
    for (const short job : {short(0), ended, short(-3)}) {
        EXPECT_FALSE(PESetNthTableLocation(job, 0, &where)) << job;
        EXPECT_FALSE(PESetFormula(job, "Titolo", "'x'")) << job;
        EXPECT_FALSE(PEOutputToWindow(job, "STAMPA GRAFICO", 80, 100, 550, 350, 0, nullptr)) << job;
        EXPECT_FALSE(PEStartPrintJob(job, true)) << job;
        EXPECT_FALSE(PEClosePrintJob(job)) << job;
    }
    EXPECT_TRUE(openWindows().isEmpty());
}

TEST_F(PrintEngineTest, JobsOpenOnTemplatesWhateverTheCaseOfTheirPath)
{
    EXPECT_TRUE(PEOpenEngine());
    const short upper = openJob(QStringLiteral("QGR01N.RPT"));
    const short lower = openJob(QStringLiteral("qgr01n.rpt"));
    const short text = openJob(QStringLiteral("TEXT.rpt"));
    EXPECT_NE(upper, 0);
    EXPECT_NE(lower, 0);
    EXPECT_NE(text, 0);
    // Each open gives its own job number, even for the same template in another case.
    EXPECT_NE(upper, lower);
    EXPECT_NE(lower, text);
}

TEST_F(PrintEngineTest, BadArgumentsAreRefused)
{
    const short job = openJob(QStringLiteral("QGr01N.RPT"));
    ASSERT_NE(job, 0);
    PETableLocation where = makeTableLocation(kChartFolder + QStringLiteral("\\GRAFTMP.DB"));
    EXPECT_FALSE(PESetNthTableLocation(job, 0, nullptr));
    EXPECT_FALSE(PESetNthTableLocation(job, -1, &where));
    // 256 is refused while 0 is accepted below.
    EXPECT_FALSE(PESetNthTableLocation(job, 256, &where));
    PETableLocation shortStruct = where;
    // A StructSize that does not match the structure is refused.
    shortStruct.StructSize = 256;
    EXPECT_FALSE(PESetNthTableLocation(job, 0, &shortStruct));
    PETableLocation unterminated = where;
    // Filling the whole buffer leaves no terminating zero.
    std::memset(unterminated.Location, 'A', sizeof(unterminated.Location));
    EXPECT_FALSE(PESetNthTableLocation(job, 0, &unterminated));
    EXPECT_TRUE(PESetNthTableLocation(job, 0, &where));

    EXPECT_FALSE(PESetFormula(job, nullptr, "'x'"));
    EXPECT_FALSE(PESetFormula(job, "Titolo", nullptr));
    EXPECT_FALSE(PESetFormula(job, "", "'x'"));
    // A formula text must be quoted.
    EXPECT_FALSE(PESetFormula(job, "Titolo", "senza virgolette"));
    // A null window title is accepted.
    EXPECT_TRUE(PEOutputToWindow(job, nullptr, 0, 0, 100, 100, 0, nullptr));
}

} // namespace
