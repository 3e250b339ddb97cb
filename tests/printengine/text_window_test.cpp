/*
 * Runs the engine's text-report path end to end on the shipped TEXT template. SetUp writes a page
 * table and a line table in the text folder the way the module does, keeps both held, and inserts
 * rows in reverse. Each test calls run(), which repeats the module's job calls, and then works the
 * TextWindow through its named buttons and save methods. The PDFs it writes are read back with
 * pdfText and pdfPages. TearDown in the base fixture closes jobs and windows and clears the answer
 * given to the print dialog.
 */
#include "print_fixture.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>

namespace {

using namespace printengine;
using namespace print_test;

// Three pages of lines; the rows reach the table out of line order.
class TextReportTest : public PrintEngineTest {
protected:
    void SetUp() override
    {
        PrintEngineTest::SetUp();
        // The work-table folder may not exist yet in the test's own drive C:.
        ASSERT_TRUE(worktables::WorkTable::createFolder(kTextFolder));
        pages_.setLocation(kTextFolder, QStringLiteral("TESTATT.DB"));
        pages_.fieldDefs() = {{QStringLiteral("NumeroPagina"), db::FieldType::Smallint}};
        // The page number is the page table's key. The line table's key is page plus line, so rows
        // are stored in key order whatever order they are appended in.
        pages_.setPrimaryIndex(QStringLiteral("NumeroPagina"));
        lines_.setLocation(kTextFolder, QStringLiteral("RIGHET.DB"));
        lines_.fieldDefs() = {{QStringLiteral("NumeroPagina"), db::FieldType::Smallint},
                              {QStringLiteral("NumeroRiga"), db::FieldType::Float},
                              {QStringLiteral("TipoRiga"), db::FieldType::Smallint},
                              {QStringLiteral("Descrizione"), db::FieldType::String, 136}};
        lines_.setPrimaryIndex(QStringLiteral("NumeroPagina;NumeroRiga"));
        // The tables are held and left open for the whole test, as the module leaves them while
        // the report is on screen. The held check at the end of the first test depends on this.
        for (worktables::WorkTable* table : {&pages_, &lines_}) {
            ASSERT_TRUE(table->hold());
            table->createTable();
            table->open();
        }
        std::vector<db::Record> lineRows;
        // Pages go in as 3, 2, 1 and lines as 4 down to 1, so any correct output must have been
        // reordered by number. TipoRiga is left null.
        for (int page = 3; page >= 1; --page) {
            pages_.appendRecords({{page}});
            for (int line = 4; line >= 1; --line)
                lineRows.push_back({page, double(line), QVariant(), expectedLine(page, line)});
        }
        lines_.appendRecords(lineRows);
    }

    static QString expectedLine(int page, int line)
    {
        // The widest line the report has: 136 characters.
        if (line == 4)
            return QStringLiteral("Totale pagina %1 ").arg(page).leftJustified(128, QLatin1Char('.')) + QStringLiteral("1.234,56");
        return QStringLiteral("Pagina %1 riga %2 Città").arg(page).arg(line);
    }

    static QStringList expectedPage(int page)
    {
        QStringList lines;
        for (int line = 1; line <= 4; ++line)
            lines << expectedLine(page, line);
        return lines;
    }

    // The module's text sequence; the window it opened.
    TextWindow* run(QWidget* parent = nullptr)
    {
        // openJob records the job, so TearDown closes it even if an expectation below fails.
        const short job = openJob(QStringLiteral("TEXT.rpt"));
        EXPECT_NE(job, 0);
        setLocation(job, 0, kTextFolder + QStringLiteral("\\TESTATT.DB"));
        setLocation(job, 1, kTextFolder + QStringLiteral("\\RIGHET.DB"));
        // Position and size are left to the engine, which the geometry checks in the first test
        // rely on. The parent widget becomes the window's owner.
        EXPECT_TRUE(PEOutputToWindow(job, "STAMPA QUERY", kDefaultWindowValue, kDefaultWindowValue,
                                     kDefaultWindowValue, kDefaultWindowValue, 0, parent));
        EXPECT_TRUE(PEStartPrintJob(job, true));
        EXPECT_TRUE(PEClosePrintJob(job));
        // The newest open window is taken as the one this job made. If it is not a TextWindow the
        // cast gives null, and the test stops at ASSERT_NE.
        const auto windows = openWindows();
        return windows.isEmpty() ? nullptr : qobject_cast<TextWindow*>(windows.back());
    }

    static void click(QWidget* window, const char* name)
    {
        // Buttons are found by object name, so renaming one in the window breaks these tests here
        // rather than silently.
        auto* button = window->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }

    static QString pageLabel(QWidget* window)
    {
        return window->findChild<QLabel*>(QStringLiteral("LabelPage"))->text();
    }

    worktables::WorkTable pages_;
    worktables::WorkTable lines_;
};

TEST_F(TextReportTest, ShowsOnePageAtATimeWithItsLinesInOrder)
{
    TextWindow* window = run();
    ASSERT_NE(window, nullptr);
    // errorText stays empty when the report ran, and otherwise carries the reason.
    EXPECT_TRUE(window->errorText().isEmpty()) << window->errorText().toStdString();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("STAMPA QUERY"));
    EXPECT_EQ(window->pageCount(), 3);
    EXPECT_EQ(window->currentPage(), 1);
    EXPECT_EQ(window->pageLines(), expectedPage(1));
    EXPECT_EQ(pageLabel(window), QStringLiteral("Pagina 1 di 3"));
    // On the first page, Previous is disabled, and on the last page Next is disabled.
    EXPECT_FALSE(window->findChild<QPushButton*>(QStringLiteral("ButtonPrevious"))->isEnabled());

    click(window, "ButtonNext");
    click(window, "ButtonNext");
    EXPECT_EQ(window->currentPage(), 3);
    EXPECT_EQ(window->pageLines(), expectedPage(3));
    EXPECT_EQ(pageLabel(window), QStringLiteral("Pagina 3 di 3"));
    EXPECT_FALSE(window->findChild<QPushButton*>(QStringLiteral("ButtonNext"))->isEnabled());
    click(window, "ButtonPrevious");
    EXPECT_EQ(window->pageLines(), expectedPage(2));
    click(window, "ButtonFirst");
    EXPECT_EQ(window->currentPage(), 1);
    click(window, "ButtonLast");
    EXPECT_EQ(window->currentPage(), 3);

    // The engine's own geometry: wide enough for the widest line, centred.
    EXPECT_EQ(window->size(), window->preferredSize());
    // The window is centred on the available area. With x 0, width 1920 and a form 1000 wide, left
    // is (1920 − 1000) / 2 = 960 − 500 = 460.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(window->left(), screen.x() + (screen.width() - window->formWidth()) / 2);
    EXPECT_EQ(window->top(), screen.y() + (screen.height() - window->formHeight()) / 2);
    // The tables stay held by the module.
    EXPECT_TRUE(pages_.held());
    // Running the report must not release tables the module still holds.
    EXPECT_TRUE(lines_.held());
}

TEST_F(TextReportTest, SavesEveryPageAsPdfAndThePageShownAsPng)
{
    TextWindow* window = run();
    ASSERT_NE(window, nullptr);
    const QString pdf = file(QStringLiteral("query.pdf"));
    window->savePdf(pdf);
    ASSERT_EQ(pdfPages(pdf), 3);
    for (int page = 1; page <= 3; ++page) {
        // Every line of a page appears on its own PDF page. The check that follows looks for a
        // neighbouring page's lines: page 1 checks for page 2, page 2 for page 3, and page 3 for
        // page 1.
        const QString text = pdfText(pdf, page);
        for (const QString& line : expectedPage(page))
            EXPECT_TRUE(text.contains(line)) << "page " << page << " lacks " << line.toStdString() << "\n" << text.toStdString();
        // Nothing of another page.
        EXPECT_FALSE(text.contains(QStringLiteral("Pagina %1 riga").arg(page % 3 + 1)));
    }

    // savePng writes only the page on screen, so it moves to page 2 first.
    click(window, "ButtonNext");
    const QString png = file(QStringLiteral("pagina.png"));
    window->savePng(png);
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    // The image matches the page view's size, and it must be at least as wide as page 2's
    // 136-character total line in the view's font.
    EXPECT_EQ(image.size(), window->findChild<QWidget*>(QStringLiteral("PageView"))->size());
    // As wide as the widest line of the page in the report's font.
    EXPECT_GE(image.width(), QFontMetrics(window->findChild<QWidget*>(QStringLiteral("PageView"))->font())
                                 .horizontalAdvance(expectedLine(2, 4)));
}

TEST_F(TextReportTest, PrintsEveryPageThroughThePrintDialog)
{
    TextWindow* window = run();
    ASSERT_NE(window, nullptr);
    const QString printed = file(QStringLiteral("stampa.pdf"));
    QPageLayout::Orientation offered = QPageLayout::Portrait;
    printengine::testing::setPrintAnswer([&](QPrinter& printer) {
        offered = printer.pageLayout().orientation();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        return true;
    });
    click(window, "ButtonPrint");
    // Lines of 136 characters get a larger font across the sheet.
    EXPECT_EQ(offered, QPageLayout::Landscape);
    // All three pages are printed, not just the page on screen.
    EXPECT_EQ(pdfPages(printed), 3);
    EXPECT_TRUE(pdfText(printed, 3).contains(expectedLine(3, 4)));
}

TEST_F(TextReportTest, AnOwnedWindowGoesWithItsOwner)
{
    auto owner = std::make_unique<QWidget>();
    owner->show();
    TextWindow* window = run(owner.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), owner.get());
    // The window keeps its own top-level frame even though it has an owner.
    EXPECT_TRUE(window->isWindow());
    owner.reset();
    // Destroying the owner also destroys the window, so the engine's list of open windows is
    // empty.
    EXPECT_TRUE(openWindows().isEmpty());
}

} // namespace
