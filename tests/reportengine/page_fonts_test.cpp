// Pages are drawn with the metric-compatible Liberation families for the
// office fonts projects name, whatever else the machine has installed.
#include "printengine/page_fonts.h"
#include "report_fixture.h"

#include <QFontInfo>

using namespace report_test;

TEST(PageFonts, OfficeFamiliesAreDrawnWithTheirLiberationCounterparts)
{
    const struct {
        const char* named;
        const char* drawn;
    } cases[] = {
        {"Arial", "Liberation Sans"},           {"ARIAL", "Liberation Sans"},
        {" Arial ", "Liberation Sans"},         {"Helvetica", "Liberation Sans"},
        {"Courier New", "Liberation Mono"},     {"courier", "Liberation Mono"},
        {"Times New Roman", "Liberation Serif"}, {"Arial Narrow", "Liberation Sans Narrow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        const QFont font = printengine::pageFont(QString::fromLatin1(c.named), 10);
        // QFontInfo reports the family actually matched, so the check fails if the Liberation font
        // is requested but not installed.
        EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(c.drawn));
        // The point size passes through unchanged.
        EXPECT_DOUBLE_EQ(font.pointSizeF(), 10);
    }
    // A family with no counterpart is kept as named.
    EXPECT_EQ(printengine::pageFamily(QStringLiteral("DejaVu Sans")), QStringLiteral("DejaVu Sans"));
}

TEST_F(ReportEngineTest, ThePagesOfAnArialProjectUseLiberationFontsOnly)
{
    const struct {
        const char* name;
        QByteArray project;
        const char* expected;
    } projects[] = {
        {"Report/Avanzato.lst", advancedProject(), "LiberationSans"},
        {"Report/Semplice.lst", simpleProject(), "LiberationMono"},
    };
    // The advanced project must embed Liberation Sans and the simple one Liberation Mono, and no
    // page may use any font outside the Liberation families.
    for (const auto& p : projects) {
        SCOPED_TRACE(p.name);
        const int job = openJob();
        const QString project = writeProject(QString::fromLatin1(p.name), p.project);
        const PrintOutcome outcome = printAdvanced(job, project, 60);
        ASSERT_EQ(outcome.start, 0);
        ASSERT_EQ(outcome.end, 0);
        // Font names come from the preview PDF the print wrote.
        const QStringList fonts = test_support::pdfFontNames(outcome.preview);
        ASSERT_FALSE(fonts.isEmpty());
        for (const QString& font : fonts)
            EXPECT_TRUE(font.startsWith(QLatin1String("Liberation"))) << font.toStdString();
        EXPECT_TRUE(fonts.join(QLatin1Char(' ')).contains(QLatin1String(p.expected))) << fonts.join(QLatin1Char(' ')).toStdString();
    }
}
