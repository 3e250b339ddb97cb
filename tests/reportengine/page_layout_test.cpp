// Where the engine puts things on the page: landscape pages, cells that
// wrap, and the rules of the list's frames, read back from the PDF with
// pdftotext's word boxes and pdftoppm's pictures.
#include "printengine/print_dialog.h"
#include "report_fixture.h"
#include "reportengine/page_printer.h"

#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

using namespace report_test;

namespace {

// The boxes of the row codes ("C0001") of a page, by row number.
std::map<int, QRectF> codeBoxes(const QList<PdfWord>& words)
{
    // Keyed by the four digits, so "C0001" is row 1; a later word with the same code replaces the
    // earlier box.
    std::map<int, QRectF> codes;
    static const QRegularExpression code(QStringLiteral("^C(\\d{4})$"));
    for (const PdfWord& word : words) {
        const QRegularExpressionMatch m = code.match(word.text);
        if (m.hasMatch())
            codes[m.captured(1).toInt()] = word.box;
    }
    return codes;
}

double millimetres(double thousandths)
{
    // Converts project units, thousandths of a millimetre, to PDF points: 11600 is 11.6 mm, that
    // is 11.6 times kPointsPerMillimetre.
    return thousandths / 1000.0 * kPointsPerMillimetre;
}

} // namespace

TEST_F(ReportEngineTest, LandscapeProjectFillsTheWidePageOnPreviewAndPrinter)
{
    // The module's landscape list: columns up to 240 mm wide, the page
    // number at the bottom right of the wide page.
    const QList<Column> columns{{QStringLiteral("CODICE"), 20000, false, false},
                                {QStringLiteral("DESCRIZIONE"), 190000, false, false},
                                {QStringLiteral("IMPORTO"), 30000, true, true}};
    const QString project = writeProject(QStringLiteral("Report/Orizzontale.lst"), advancedProject(columns, true, true));
    const int rows = 80;
    for (const bool toPrinter : {false, true}) {
        SCOPED_TRACE(toPrinter ? "printer" : "preview");
        // Removing the file first keeps a PDF left by the preview pass from counting as printer
        // output.
        const QString printed = file(QStringLiteral("stampante.pdf"));
        QFile::remove(printed);
        printToPdf(printed);
        const int job = openJob();
        ASSERT_EQ(startPrint(job, project, toPrinter), 0);
        for (int row = 1; row <= rows; ++row) {
            defineRow(job, row, 0, false);
            // LlPrintFields answers kResultNeedsPage when the row does not fit; the variables are
            // defined again, LlPrint finishes the page and the same row is tried on the next one.
            while (reportengine::LlPrintFields(job) == reportengine::kResultNeedsPage) {
                defineVariables(job);
                ASSERT_EQ(reportengine::LlPrint(job), 0);
            }
        }
        ASSERT_EQ(reportengine::LlPrintEnd(job, 0), 0);
        printengine::testing::setPrintAnswer({});
        const QString pages = toPrinter ? printed : reportengine::previewFilePath(project, QString());

        QSizeF size;
        const QList<PdfWord> first = pdfWords(pages, 1, &size);
        // The first page must be a landscape A4 sheet, within 3 points.
        EXPECT_NEAR(size.width(), 296.3 * kPointsPerMillimetre, 3);
        EXPECT_NEAR(size.height(), 210 * kPointsPerMillimetre, 3);
        // The list is 166 mm high here against 242 mm upright: about 32
        // lines of 5 mm under the header.
        const std::map<int, QRectF> codes = codeBoxes(first);
        ASSERT_FALSE(codes.empty());
        // The highest row code on page 1 counts its rows, since rows start at 1 and the next check
        // requires all of 1 to perPage to be present.
        const int perPage = codes.rbegin()->first;
        EXPECT_EQ(static_cast<int>(codes.size()), perPage);
        EXPECT_GE(perPage, 28);
        EXPECT_LE(perPage, 34);
        // Ceiling division: with 32 rows a page, (80 + 31) / 32 gives 3 pages.
        EXPECT_EQ(pdfPages(pages), (rows + perPage - 1) / perPage);
        // Amounts end, right-aligned, 1 mm inside the last column, past the
        // width of an upright sheet.
        const double amountsEnd = millimetres(11600 + 240000 - 1000);
        int amounts = 0;
        for (const PdfWord& word : first) {
            // Only amounts match digits, a comma and two decimals; codes, descriptions and the
            // page number do not.
            if (word.text.contains(QRegularExpression(QStringLiteral("^\\d+,\\d\\d$")))) {
                ++amounts;
                EXPECT_NEAR(word.box.right(), amountsEnd, 2) << word.text.toStdString();
            }
        }
        EXPECT_EQ(amounts, perPage);
        const auto number = std::find_if(first.begin(), first.end(), [](const PdfWord& w) { return w.text == "Pagina"; });
        ASSERT_NE(number, first.end());
        // The page number sits at 196.7 mm from the top and beyond 242.5 mm from the left,
        // positions an upright sheet of 210 mm width cannot hold.
        EXPECT_NEAR(number->box.top(), millimetres(196700), 4);
        EXPECT_GT(number->box.left(), millimetres(242500) - 2);
    }
}

TEST_F(ReportEngineTest, WrappingCellGrowsItsLineAndStaysInItsColumn)
{
    const QString sentence = QStringLiteral("uno due tre quattro cinque sei sette otto nove dieci undici dodici");
    // Odd rows get the long sentence and even rows a single word, so rows 2 and 3 measure a
    // one-line row.
    auto describe = [&](int row) { return row % 2 == 1 ? sentence : QStringLiteral("breve"); };
    // The description cell spans 31.6 to 71.6 mm, its text 1 mm inside.
    const double cellLeft = millimetres(31600);
    const double cellRight = millimetres(71600);
    for (const bool wraps : {true, false}) {
        SCOPED_TRACE(wraps ? "Fit=1" : "no Fit");
        // The fifth member of the description column turns wrapping on or off.
        const QList<Column> columns{{QStringLiteral("CODICE"), 20000, false, false},
                                    {QStringLiteral("DESCRIZIONE"), 40000, false, false, wraps},
                                    {QStringLiteral("IMPORTO"), 30000, true, true}};
        const QString project = writeProject(QStringLiteral("Report/Memo.lst"), advancedProject(columns));
        const PrintOutcome outcome = printAdvanced(openJob(), project, 40, describe);
        ASSERT_EQ(outcome.end, 0);
        const QList<PdfWord> words = pdfWords(outcome.preview, 1);
        const std::map<int, QRectF> codes = codeBoxes(words);
        ASSERT_TRUE(codes.count(1) && codes.count(2) && codes.count(3));

        // Row 1's words: from its code's top to row 2's.
        QList<PdfWord> row;
        for (const PdfWord& word : words) {
            // Words of row 1 lie between its code's top and row 2's, with 1 point of slack, and up
            // to 91.6 mm so that text running on under the amount column is caught when nothing
            // wraps.
            if (word.box.top() >= codes.at(1).top() - 1 && word.box.top() < codes.at(2).top() - 1
                && word.box.left() > cellLeft - 1 && word.box.right() < millimetres(91600))
                row.append(word);
        }
        std::sort(row.begin(), row.end(), [](const PdfWord& a, const PdfWord& b) {
            // Reading order: words more than 1 point apart in height sort by top, those on one
            // line by left.
            return std::abs(a.box.top() - b.box.top()) > 1 ? a.box.top() < b.box.top() : a.box.left() < b.box.left();
        });
        QStringList read;
        std::set<int> lineTops;
        for (const PdfWord& word : row) {
            read << word.text;
            // Rounded tops count the distinct lines of the row.
            lineTops.insert(static_cast<int>(std::lround(word.box.top())));
        }
        // Row 2 is a short row, so the gap from its code to row 3's is one line's height.
        const double oneLine = codes.at(3).top() - codes.at(2).top(); // a short row
        if (wraps) {
            EXPECT_EQ(read.join(QLatin1Char(' ')), sentence);
            EXPECT_GE(lineTops.size(), 3u);
            for (const PdfWord& word : row) {
                EXPECT_GE(word.box.left(), cellLeft) << word.text.toStdString();
                EXPECT_LE(word.box.right(), cellRight) << word.text.toStdString();
            }
            // The next row starts a whole line below the last line of this one.
            EXPECT_GE(codes.at(2).top(), *lineTops.rbegin() + oneLine - 1);
        } else {
            // One line, running on under the next column (where it is cut).
            EXPECT_GE(read.size(), 2);
            EXPECT_TRUE(sentence.startsWith(read.join(QLatin1Char(' ')))) << read.join(QLatin1Char(' ')).toStdString();
            EXPECT_EQ(lineTops.size(), 1u);
            // Without wrapping row 1 is exactly one line high, within half a point.
            EXPECT_NEAR(codes.at(2).top() - codes.at(1).top(), oneLine, 0.5);
        }
    }
}

TEST_F(ReportEngineTest, FrameRulesRunTheLengthOfTheListOnEveryPage)
{
    const QString project = writeProject(QStringLiteral("Report/KVXTemp.lst"), advancedProject());
    const PrintOutcome outcome = printAdvanced(openJob(), project, 70);
    ASSERT_EQ(outcome.end, 0);
    const int pages = pdfPages(outcome.preview);
    ASSERT_EQ(pages, 2);
    // The left edge and the rule after each column.
    const std::vector<double> rules{millimetres(11600), millimetres(31600), millimetres(91600), millimetres(121600)};
    const double listTop = millimetres(27400);
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const QImage picture = pdfPicture(outcome.preview, page);
        ASSERT_FALSE(picture.isNull());
        // The list's last line ends below the lowest text of the list.
        double lowestText = 0;
        for (const PdfWord& word : pdfWords(outcome.preview, page)) {
            // Words at 269.4 mm and below are left out, so the page number at the foot does not
            // count as list text.
            if (word.box.top() < millimetres(269400))
                lowestText = std::max(lowestText, word.box.bottom());
        }
        for (const double x : rules) {
            SCOPED_TRACE(x);
            // Pixels are indexed with point coordinates; three columns around the rule allow for
            // its position being rounded.
            auto dark = [&](int y) {
                for (int column = static_cast<int>(std::floor(x)) - 1; column <= static_cast<int>(std::floor(x)) + 1; ++column) {
                    if (qGray(picture.pixel(column, y)) < 160)
                        return true;
                }
                return false;
            };
            int gaps = 0;
            // Every pixel row from just under the list top to the lowest text must be dark: a
            // single gap means a frame rule breaks between lines.
            for (int y = static_cast<int>(std::ceil(listTop)) + 1; y < static_cast<int>(lowestText); ++y)
                gaps += dark(y) ? 0 : 1;
            EXPECT_EQ(gaps, 0);
            int below = 0;
            // Starting 8 points below the lowest text, nothing may be dark: the rules stop with
            // the list instead of running to the foot of the page.
            for (int y = static_cast<int>(lowestText) + 8; y < picture.height(); ++y)
                below += dark(y) ? 1 : 0;
            EXPECT_EQ(below, 0);
        }
    }
}

TEST(PageRules, RulesThatContinueEachOtherBecomeOne)
{
    struct Rule {
        bool horizontal;
        double at, from, to;
    };
    struct Case {
        const char* what;
        std::vector<Rule> added;
        std::vector<QLineF> drawn;
    };
    // The cases show which rules merge: pieces of one line that touch or overlap at the same
    // position and direction, duplicates and rules given end first; a gap, another position or the
    // other direction keeps them apart.
    const std::vector<Case> cases{
        {"separators of lines one under the other", {{false, 50, 0, 10}, {false, 50, 10, 25}, {false, 50, 25, 30}},
         {QLineF(50, 0, 50, 30)}},
        {"a gap between two lines", {{false, 50, 0, 10}, {false, 50, 12, 20}}, {QLineF(50, 0, 50, 10), QLineF(50, 12, 50, 20)}},
        {"another column", {{false, 50, 0, 10}, {false, 60, 10, 20}}, {QLineF(50, 0, 50, 10), QLineF(60, 10, 60, 20)}},
        {"a line's bottom and the next line's top", {{true, 10, 0, 100}, {true, 10, 0, 100}}, {QLineF(0, 10, 100, 10)}},
        {"overlapping rules", {{true, 10, 0, 60}, {true, 10, 40, 100}}, {QLineF(0, 10, 100, 10)}},
        {"a horizontal rule and a vertical one at the same position", {{true, 10, 0, 10}, {false, 10, 10, 20}},
         {QLineF(0, 10, 10, 10), QLineF(10, 10, 10, 20)}},
        {"a rule given end first", {{false, 5, 20, 10}, {false, 5, 20, 30}}, {QLineF(5, 10, 5, 30)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reportengine::PageRules rules;
        for (const Rule& r : c.added) {
            if (r.horizontal)
                rules.addHorizontal(r.at, r.from, r.to);
            else
                rules.addVertical(r.at, r.from, r.to);
        }
        EXPECT_EQ(rules.lines(), c.drawn);
    }
}

TEST(PageRules, DrawingPaintsTheRulesAndForgetsThem)
{
    reportengine::PageRules rules;
    rules.addVertical(5, 0, 10);
    rules.addHorizontal(30, 2, 12);
    // A zero-width pen draws one-pixel lines on a white grayscale image, so each pixel read below
    // is either black or white.
    QImage page(20, 40, QImage::Format_Grayscale8);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setPen(QPen(Qt::black, 0));
    rules.draw(painter);
    painter.end();
    // (5, 5) lies on the vertical rule and (8, 30) on the horizontal one; (5, 20) is past the
    // vertical rule's end and stays white.
    EXPECT_EQ(qGray(page.pixel(5, 5)), 0);
    EXPECT_EQ(qGray(page.pixel(8, 30)), 0);
    EXPECT_EQ(qGray(page.pixel(5, 20)), 255);
    // Drawing empties the rules, so each page starts with none.
    EXPECT_TRUE(rules.isEmpty());
    // The next page's rule at the same place starts anew.
    rules.addVertical(5, 10, 20);
    // The new rule is not joined to the one already drawn, though they meet at y = 10.
    EXPECT_EQ(rules.lines(), std::vector<QLineF>{QLineF(5, 10, 5, 20)});
}
