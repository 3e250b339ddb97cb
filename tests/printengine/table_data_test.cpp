/*
 * Checks three pure helpers that turn raw values into what the print windows use. formulaConstant
 * takes the text of a formula and returns the constant only when it is a single quoted string.
 * gatherChartData turns (category, series, value) rows into a category list plus one value column
 * per series, optionally sorted. gatherTextPages matches page rows with line rows into numbered
 * pages. Each test feeds hand-built QVariant rows, so no work table or engine is involved.
 */
#include "printengine/chart_data.h"
#include "printengine/formula_text.h"
#include "printengine/text_pages.h"

#include <gtest/gtest.h>

namespace {

using namespace printengine;

TEST(FormulaTextTest, TheValueIsTheQuotedConstant)
{
    // A doubled quote inside the quotes stands for one quote, and spaces outside the quotes are
    // dropped. Anything else gives no value: a bare name, an unclosed quote, a lone quote inside,
    // or two constants joined with +. '' gives an empty string, not a missing value.
    const struct {
        const char* text;
        std::optional<QString> value;
    } cases[] = {
        {"'Asse X: Città'", QStringLiteral("Asse X: Città")},
        {"'L''anno ''99'''", QStringLiteral("L'anno '99'")},
        {"  'con spazi'  ", QStringLiteral("con spazi")},
        {"''", QString()},
        {"Titolo", std::nullopt},
        {"'aperta", std::nullopt},
        {"'", std::nullopt},
        {"'una ' sola'", std::nullopt},
        {"'a'b'", std::nullopt},
        {"'a' + 'b'", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formulaConstant(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(ChartDataTest, SeriesAndCategoriesKeepTheOrderTheTableFirstNamesThem)
{
    // Rows come series by series; the second series names a category the
    // first lacks, repeats one, and leaves one out.
    const std::vector<QVariantList> rows = {
        {"Roma", "Entrate", 10.0},  {"Milano", "Entrate", 20.0}, {"Napoli", "Entrate", 5.0},
        {"Torino", "Uscite", 7.0},  {"Roma", "Uscite", 1.5},     {"Roma", "Uscite", 2.5},
        {QVariant(), "Uscite", 3.0}, {"Milano", "Uscite", QVariant()},
    };
    // With sorting off, categories follow the first row that names them, so Torino comes fourth. A
    // null category becomes the empty string and takes the last place.
    const ChartData data = gatherChartData(rows, false);
    EXPECT_EQ(data.categories, (QStringList{"Roma", "Milano", "Napoli", "Torino", ""}));
    ASSERT_EQ(data.series.size(), 2u);
    EXPECT_EQ(data.series[0].name, QStringLiteral("Entrate"));
    // Entrate has no Torino row and no empty-category row, so both columns hold 0.
    EXPECT_EQ(data.series[0].values, (std::vector<double>{10, 20, 5, 0, 0}));
    EXPECT_EQ(data.series[1].name, QStringLiteral("Uscite"));
    // Roma is 1.5 + 2.5 = 4 because repeated rows add up. The null value on Milano counts as 0,
    // and the null category holds 3.
    EXPECT_EQ(data.series[1].values, (std::vector<double>{4, 0, 0, 7, 3}));

    // Sorted by text, the values move with their categories; the module's
    // numbered categories keep their source order.
    const ChartData sorted = gatherChartData(rows, true);
    // Sorted, "" comes first. Each series is reordered with the categories: Entrate's 10 for Roma
    // moves from index 0 to index 3.
    EXPECT_EQ(sorted.categories, (QStringList{"", "Milano", "Napoli", "Roma", "Torino"}));
    EXPECT_EQ(sorted.series[0].values, (std::vector<double>{0, 20, 5, 10, 0}));
    EXPECT_EQ(sorted.series[1].values, (std::vector<double>{3, 0, 0, 4, 7}));
    // The expected order here is 01.Milano, 02.roma, 10.Bari even though the rows arrive as 02,
    // 01, 10.
    const ChartData numbered =
        gatherChartData({{"02.roma", "s", 1.0}, {"01.Milano", "s", 2.0}, {"10.Bari", "s", 3.0}}, true);
    EXPECT_EQ(numbered.categories, (QStringList{"01.Milano", "02.roma", "10.Bari"}));
}

TEST(TextPagesTest, PagesInNumberOrderWithTheirLinesInLineOrder)
{
    // The page table lists 2, 1, 3 and the line table lists pages 1, 2 and 4, each out of order.
    const std::vector<QVariantList> pages = {{2}, {1}, {3}};
    const std::vector<QVariantList> lines = {
        {1, 2.0, "uno b"}, {2, 1.0, "due a"}, {1, 1.0, "uno a"}, {1, 1.5, "uno a½"},
        {4, 1.0, "quattro"}, {1, 3.0, QVariant()},
    };
    const std::vector<TextPage> result = gatherTextPages(pages, lines);
    ASSERT_EQ(result.size(), 4u);
    EXPECT_EQ(result[0].number, 1);
    EXPECT_EQ(result[0].lines, (QStringList{"uno a", "uno a½", "uno b", ""}));
    EXPECT_EQ(result[1].lines, QStringList{"due a"});
    EXPECT_EQ(result[2].number, 3);
    // Page 3 is in the page table but has no lines, and it is still kept.
    EXPECT_TRUE(result[2].lines.isEmpty());
    // A page the page table forgot keeps its lines.
    EXPECT_EQ(result[3].number, 4);
    EXPECT_EQ(result[3].lines, QStringList{"quattro"});
}

} // namespace
