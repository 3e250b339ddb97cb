/*
 * Checks the parser for report templates, the "key = value" text files that describe a chart or a
 * text report. parseTemplate either returns the settings or fails and fills the error string. One
 * test feeds odd but valid files and reads back each setting. The other lists invalid files, and
 * each one must be refused with a non-empty error. Together they pin down which keys each kind and
 * chart type allows.
 */
#include "printengine/template_file.h"

#include <gtest/gtest.h>

namespace {

using namespace printengine;

TEST(TemplateFileTest, ReadsSettingsWhateverTheirCaseSpacingAndLineEnds)
{
    QString error;
    // Keys and values are matched regardless of case and surrounding spaces, CRLF line ends are
    // accepted, and a line starting with # or a blank line is skipped. The table list is split on
    // ';' with each name trimmed.
    const auto chart = parseTemplate("# a copy of ours\r\n"
                                     "\r\n"
                                     "  KIND =Chart \r\n"
                                     "Chart = Stacked\r\n"
                                     "Orientation= HORIZONTAL\r\n"
                                     "depth = 3D\r\n"
                                     "sort_categories = Yes\r\n"
                                     "table0 = Categoria ;Serie; Importo\r\n",
                                     &error);
    // The error text is streamed only when parsing fails, so the failure shows why.
    ASSERT_TRUE(chart) << error.toStdString();
    EXPECT_EQ(chart->kind, TemplateKind::Chart);
    EXPECT_EQ(chart->chart, ChartType::Stacked);
    EXPECT_EQ(chart->orientation, Orientation::Horizontal);
    EXPECT_EQ(chart->depth, Depth::ThreeD);
    EXPECT_TRUE(chart->sortCategories);
    ASSERT_EQ(chart->tables.size(), 1u);
    EXPECT_EQ(chart->tables[0], (QStringList{"Categoria", "Serie", "Importo"}));

    // The error pointer can be left out. A key not given takes its default, so sort_categories is
    // false here.
    const auto pie = parseTemplate("kind = chart\nchart = pie\npie_sizes = proportional\ntable0 = a;b;c\n");
    ASSERT_TRUE(pie);
    EXPECT_EQ(pie->pieSizes, PieSizes::Proportional);
    EXPECT_FALSE(pie->sortCategories);

    // Saved by an editor that marks its UTF-8.
    const auto text = parseTemplate("\xef\xbb\xbfkind = text\ntable1 = P; R; D\ntable0 = P\n");
    // A leading UTF-8 byte-order mark must not hide the first key.
    ASSERT_TRUE(text);
    EXPECT_EQ(text->kind, TemplateKind::Text);
    // The number in tableN gives the index. table1 comes before table0 in the file but still lands
    // at index 1.
    ASSERT_EQ(text->tables.size(), 2u);
    EXPECT_EQ(text->tables[0], QStringList{"P"});
    EXPECT_EQ(text->tables[1], (QStringList{"P", "R", "D"}));
}

TEST(TemplateFileTest, RefusesAnythingItDoesNotKnow)
{
    // This is a valid bar chart that several cases extend with one bad line, so that line alone
    // makes the file fail.
    const QByteArray chart = "kind = chart\nchart = bars\ntable0 = a; b; c\n";
    // The rules shown here: a chart needs a chart type and exactly one table of three non-empty
    // fields. Depth is not allowed on line charts, and rows depth is not allowed on stacked
    // charts. An orientation is not allowed on pies, and pie sizes are only allowed on pies. A
    // text report needs table0 and a line table of three fields, and takes no chart keys. A key
    // may appear only once, and bytes that are not UTF-8 are refused.
    const struct {
        const char* what;
        QByteArray text;
    } cases[] = {
        {"an empty file", ""},
        {"no kind", "chart = bars\ntable0 = a; b; c\n"},
        {"an unknown kind", "kind = graph\nchart = bars\ntable0 = a; b; c\n"},
        {"an unknown key", chart + "colour = red\n"},
        {"an unknown chart", "kind = chart\nchart = radar\ntable0 = a; b; c\n"},
        {"an unknown orientation", chart + "orientation = diagonal\n"},
        {"a yes/no that is neither", chart + "sort_categories = maybe\n"},
        {"a key twice", chart + "chart = lines\n"},
        {"a line without =", chart + "depth 3d\n"},
        {"a missing key before =", chart + "= 3d\n"},
        {"no chart type", "kind = chart\ntable0 = a; b; c\n"},
        {"no chart table", "kind = chart\nchart = bars\n"},
        {"a chart table of two fields", "kind = chart\nchart = bars\ntable0 = a; b\n"},
        {"an empty field name", "kind = chart\nchart = bars\ntable0 = a; ; c\n"},
        {"depth for lines", "kind = chart\nchart = lines\ndepth = 3d\ntable0 = a; b; c\n"},
        {"rows for stacked bars", "kind = chart\nchart = stacked\ndepth = rows\ntable0 = a; b; c\n"},
        {"an orientation for a pie", "kind = chart\nchart = pie\norientation = vertical\ntable0 = a; b; c\n"},
        {"pie sizes for bars", chart + "pie_sizes = equal\n"},
        {"a second table for a chart", chart + "table1 = a; b; c\n"},
        {"a chart key in a text report", "kind = text\nchart = bars\ntable0 = p\ntable1 = p; r; d\n"},
        {"a text report without its line table", "kind = text\ntable0 = p\n"},
        {"a line table of two fields", "kind = text\ntable0 = p\ntable1 = p; d\n"},
        {"text that is not UTF-8", "kind = chart\nchart = bars\ntable0 = a; b; \xe0\n"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(parseTemplate(c.text, &error)) << c.what;
        // A refusal without a message also fails the test.
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
}

} // namespace
