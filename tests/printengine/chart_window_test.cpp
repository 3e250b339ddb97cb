/*
 * Exercises a chart window end to end: work tables written by the fixture are read through
 * templates, formulas set the titles, and the window's chart, category range, legend, scroll bar
 * and buttons are checked. The tests cover category order, quoted formula texts, held and free
 * tables, read errors shown in the window, and the window's lifetime. They also cover scrolling
 * through thousands of categories, pies cut down to their largest slices, and saving to PDF and
 * PNG. Printing goes through a replaceable dialog answer, and further tests check charts spread
 * over several PDF pages and Italian number formatting. The local helpers pull an axis title and
 * bar set values out of a QChart and look for ink in an image.
 */
#include "print_fixture.h"

#include "printengine/category_range.h"
#include "printengine/depth_item.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QCategoryAxis>
#include <algorithm>

namespace {

using namespace printengine;
using namespace print_test;

// Milano comes before Roma in each month, so a test can tell sorted categories from the table's
// own order.
const QList<ChartRow> kMonths = {
    {"02.Milano", "Gennaio", 20}, {"01.Roma", "Gennaio", 10},
    {"02.Milano", "Febbraio", 7}, {"01.Roma", "Febbraio", 3},
};

// Gives the title of the first axis on that side, or an empty string when the side has no axis.
QString axisTitle(QChart* chart, Qt::Orientation orientation)
{
    const QList<QAbstractAxis*> axes = chart->axes(orientation);
    return axes.isEmpty() ? QString() : axes.front()->titleText();
}

// Returns an empty list when the chart has no first series, when that series is not bars, or when
// the set index is past the last set. value(0) yields null on an empty series list, so no bounds
// check is needed there.
QList<qreal> setValues(QChart* chart, int set)
{
    QList<qreal> values;
    auto* bars = qobject_cast<QAbstractBarSeries*>(chart->series().value(0));
    if (!bars || set >= bars->count())
        return values;
    QBarSet* s = bars->barSets()[set];
    for (int i = 0; i < s->count(); ++i)
        values << s->at(i);
    return values;
}

bool hasInk(const QImage& image)
{
    const QRgb white = qRgb(255, 255, 255);
    // Sampling every third pixel each way is enough to find drawn content and costs a ninth of a
    // full scan.
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            if (image.pixel(x, y) != white)
                return true;
        }
    }
    return false;
}

TEST_F(PrintEngineTest, TheJobsTablesAndFormulasMakeTheChart)
{
    worktables::WorkTable table;
    writeChartTable(table, kMonths, true);
    ChartWindow* window = runChart(QStringLiteral("QGr11VN.RPT"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("STAMPA GRAFICO"));
    // Checks the window's position and size as a rectangle: left 80, top 100, 550 wide, 350 high.
    EXPECT_EQ(QRect(window->left(), window->top(), window->formWidth(), window->formHeight()), QRect(80, 100, 550, 350));
    QChart* chart = window->chart();
    EXPECT_EQ(chart->title(), QStringLiteral("Vendite per città"));
    EXPECT_EQ(axisTitle(chart, Qt::Horizontal), QStringLiteral("Asse X: Città"));
    EXPECT_EQ(axisTitle(chart, Qt::Vertical), QStringLiteral("Importo"));
    ASSERT_NE(window->parts().legendCaption, nullptr);
    EXPECT_EQ(window->parts().legendCaption->text(), QStringLiteral("Mese"));
    EXPECT_TRUE(window->parts().legendCaption->isVisible());
    // The template sorts the categories: the module's numbering keeps them
    // in source order whatever order the rows come in.
    EXPECT_EQ(window->parts().categories->labels(), (QStringList{"01.Roma", "02.Milano"}));
    // Sorting puts Roma first, so Gennaio reads Roma 10, Milano 20 and Febbraio reads 3, 7.
    EXPECT_EQ(setValues(chart, 0), (QList<qreal>{10, 20}));
    EXPECT_EQ(setValues(chart, 1), (QList<qreal>{3, 7}));

    // A copy of the template that keeps the table's order.
    writeTemplate(QStringLiteral("ORDINE.RPT"), "kind = chart\nchart = bars\ntable0 = Descrizione1; Descrizione2; Valore\n");
    window = runChart(QStringLiteral("ORDINE.RPT"));
    ASSERT_NE(window, nullptr);
    // Unsorted, Milano's first row wins the first place, and the Gennaio values follow it: 20 then
    // 10.
    EXPECT_EQ(window->parts().categories->labels(), (QStringList{"02.Milano", "01.Roma"}));
    EXPECT_EQ(setValues(window->chart(), 0), (QList<qreal>{20, 10}));
}

TEST_F(PrintEngineTest, QuotedFormulaTextsKeepTheirQuotes)
{
    worktables::WorkTable table;
    writeChartTable(table, kMonths, true);
    // The job is opened directly, not through runChart, so formulas can be set between locating
    // the table and starting.
    const short job = openJob(QStringLiteral("QGr11VN.RPT"));
    ASSERT_NE(job, 0);
    setLocation(job, 0, kChartFolder + QStringLiteral("\\GRAFTMP.DB"));
    // Inside a quoted text a doubled quote stands for one quote. The formula name is given in
    // lower case and still takes effect.
    EXPECT_TRUE(PESetFormula(job, "titolo", "'L''andamento dell''anno'"));
    // A text that is no constant leaves the formula as it was.
    EXPECT_FALSE(PESetFormula(job, "Titolo", "'rotta"));
    // An empty quoted text clears the vertical axis title.
    EXPECT_TRUE(PESetFormula(job, "DescrizioneY", "''"));
    EXPECT_TRUE(PEStartPrintJob(job, false));
    ASSERT_EQ(openWindows().size(), 1);
    auto* window = qobject_cast<ChartWindow*>(openWindows().front());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->chart()->title(), QStringLiteral("L'andamento dell'anno"));
    EXPECT_EQ(axisTitle(window->chart(), Qt::Vertical), QString());
    // No caption given: the legend has none.
    EXPECT_EQ(window->parts().legendCaption, nullptr);
    // Without an output window the engine chooses the size.
    EXPECT_EQ(window->size(), window->preferredSize());
}

TEST_F(PrintEngineTest, AHeldTableIsReadThroughItsHolderAndAFreeOneDirectly)
{
    worktables::WorkTable holder;
    writeChartTable(holder, kMonths, true);
    ASSERT_TRUE(holder.held());
    // The module keeps its table open and held while the engine reads it.
    holder.open();
    // The engine reads while the holder has the table open and held.
    ChartWindow* window = runChart(QStringLiteral("QGr01VN.RPT"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->errorText().isEmpty()) << window->errorText().toStdString();
    EXPECT_EQ(setValues(window->chart(), 0), (QList<qreal>{10, 20}));
    EXPECT_TRUE(holder.held());
    EXPECT_TRUE(holder.active());
    // Reading left the holder's state and its four records as they were.
    EXPECT_EQ(holder.recordCount(), 4);

    // Once the job is started the module may empty its table: the window
    // keeps what it read.
    holder.emptyTable();
    holder.release();
    // The chart still shows 10 and 20 after the table was emptied, so it does not read the table
    // again.
    EXPECT_EQ(setValues(window->chart(), 0), (QList<qreal>{10, 20}));

    // A table nobody holds is opened, read and let go.
    worktables::WorkTable free;
    // false writes this table as not held, in its own file, which runChart is then pointed at.
    writeChartTable(free, {{"Bari", "Marzo", 4}}, false, QStringLiteral("GRAFT01.DB"));
    window = runChart(QStringLiteral("QGr01VN.RPT"), QStringLiteral("GRAFT01.DB"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->errorText().isEmpty()) << window->errorText().toStdString();
    EXPECT_EQ(setValues(window->chart(), 0), QList<qreal>{4});
    // The holder can take the table, so the engine did not keep it after reading.
    EXPECT_TRUE(free.hold());
}

TEST_F(PrintEngineTest, TablesThatCannotBeReadAreToldInTheWindow)
{
    worktables::WorkTable table;
    writeChartTable(table, kMonths, true);
    // This template asks for a field named Serie, which the chart table does not have.
    writeTemplate(QStringLiteral("CAMPI.RPT"), "kind = chart\nchart = bars\ntable0 = Descrizione1; Serie; Valore\n");
    const struct {
        const char* what;
        QString templateName;
        QString tableFile;
        QString told;
    } cases[] = {
        {"a missing table", QStringLiteral("QGr01VN.RPT"), QStringLiteral("GRAFT07.DB"), QStringLiteral("non esiste")},
        {"a missing field", QStringLiteral("CAMPI.RPT"), QStringLiteral("GRAFTMP.DB"), QStringLiteral("non ha il campo Serie")},
    };
    for (const auto& c : cases) {
        bool started = true;
        // started receives whether the job could start; the window opens either way to show the
        // error.
        ChartWindow* window = runChart(c.templateName, c.tableFile, &started);
        ASSERT_NE(window, nullptr) << c.what;
        EXPECT_FALSE(started) << c.what;
        EXPECT_TRUE(window->errorText().startsWith(QStringLiteral("Impossibile leggere i dati da stampare: "))) << c.what;
        EXPECT_TRUE(window->errorText().contains(c.told)) << window->errorText().toStdString();
        // With nothing read, the PDF save button stays disabled.
        EXPECT_FALSE(window->findChild<QPushButton*>(QStringLiteral("ButtonSavePdf"))->isEnabled()) << c.what;
    }

    // No location given at all.
    const short job = openJob(QStringLiteral("QGr01VN.RPT"));
    EXPECT_FALSE(PEStartPrintJob(job, false));
    ASSERT_FALSE(openWindows().isEmpty());
    // The newest window is the one this failed start opened.
    EXPECT_TRUE(openWindows().back()->errorText().contains(QStringLiteral("Non è stata indicata la tabella 0")));
}

TEST_F(PrintEngineTest, TheWindowOutlivesItsJobUntilClosed)
{
    worktables::WorkTable table;
    writeChartTable(table, kMonths, true);
    ChartWindow* window = runChart(QStringLiteral("QGr01VN.RPT"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    const QPointer<ChartWindow> watched(window);
    // Closing schedules deletion; only once posted DeferredDelete events are processed does the
    // QPointer turn null and the window leave the open list.
    window->findChild<QPushButton*>(QStringLiteral("ButtonClose"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    EXPECT_TRUE(openWindows().isEmpty());
}

TEST_F(PrintEngineTest, ManyCategoriesScrollWithThinnedLabels)
{
    QList<ChartRow> rows;
    // Names run from C0000 to C4999, and i % 97 keeps the values between 0 and 96.
    for (int i = 0; i < 5000; ++i)
        rows.push_back({QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Valore"), double(i % 97)});
    worktables::WorkTable table;
    writeChartTable(table, rows, true);
    ChartWindow* window = runChart(QStringLiteral("QGr02VN3.RPT"));
    ASSERT_NE(window, nullptr);
    CategoryRange* range = window->parts().categories;
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->count(), 5000);
    // Each category keeps its room: some tens of them at a time.
    EXPECT_GE(range->shown(), 10);
    EXPECT_LT(range->shown(), 100);
    QScrollBar* scroll = window->scrollBar();
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->isVisible());
    // The scroll bar's maximum is the count less the shown categories, so its last position shows
    // the final page. For example, with 40 shown the maximum is 4960.
    EXPECT_EQ(scroll->maximum(), 5000 - range->shown());

    // Labels never crowd: every label has a text line of room.
    const QStringList labels = range->labels();
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_LE(labels.size(), range->shown());
    EXPECT_EQ(labels.front(), QStringLiteral("C0000"));
    // Room per label is the width per category times the label step. With a 500 wide plot, 50
    // shown and step 2 that is 20; it must be at least the axis font's line height.
    const qreal perLabel = window->chart()->plotArea().width() / range->shown() * range->labelStep();
    EXPECT_GE(perLabel, QFontMetricsF(window->chart()->axes(Qt::Horizontal).front()->labelsFont()).height());

    scroll->setValue(scroll->maximum());
    // Moving the scroll bar moves the range's first category with it.
    EXPECT_EQ(range->first(), 5000 - range->shown());
    auto* categoryAxis = qobject_cast<QCategoryAxis*>(window->chart()->axes(Qt::Horizontal).front());
    ASSERT_NE(categoryAxis, nullptr);
    // The last category, 4999, sits on its index, and the axis ends half a category past it.
    EXPECT_DOUBLE_EQ(categoryAxis->max(), 4999.5);
    EXPECT_FALSE(window->parts().depth->faces().empty());
}

TEST_F(PrintEngineTest, APieOfManyCategoriesKeepsTheLargestSlices)
{
    // 20 categories in two series; category i weighs i + 1 in each, and
    // one small category weighs most through a negative value.
    QList<ChartRow> rows;
    for (const char* series : {"Entrate", "Uscite"}) {
        for (int i = 0; i < 20; ++i)
            rows.push_back({QStringLiteral("%1.Voce").arg(i, 2, 10, QLatin1Char('0')), QString::fromLatin1(series), double(i + 1)});
    }
    // Uscite for 03.Voce then totals 4 - 100 = -96, so with Entrate's 4 the category weighs 100 by
    // size. That beats 19.Voce's 40.
    rows.push_back({QStringLiteral("03.Voce"), QStringLiteral("Uscite"), -100});
    worktables::WorkTable table;
    writeChartTable(table, rows, true);
    ChartWindow* window = runChart(QStringLiteral("QGr20TF.RPT"));
    ASSERT_NE(window, nullptr);
    const QList<QAbstractSeries*> pies = window->chart()->series();
    ASSERT_EQ(pies.size(), 2);
    QStringList kept;
    // The labels are collected from the first pie, the Entrate one.
    for (QPieSlice* slice : static_cast<QPieSeries*>(pies[0])->slices())
        kept << slice->label();
    // The nine largest in their own order, then the rest together.
    EXPECT_EQ(kept, (QStringList{"03.Voce", "12.Voce", "13.Voce", "14.Voce", "15.Voce", "16.Voce", "17.Voce", "18.Voce",
                                 "19.Voce", "Altri"}));
    const QList<QPieSlice*> uscite = static_cast<QPieSeries*>(pies[1])->slices();
    EXPECT_EQ(uscite.front()->value(), 96); // 4 - 100, by its size
    // The rest are categories 00 to 11 without 03: 78 - 4 = 74.
    EXPECT_EQ(uscite.back()->value(), 1 + 2 + 3 + 5 + 6 + 7 + 8 + 9 + 10 + 11 + 12);
    // The legend lists each category once, under the X caption.
    int entries = 0;
    for (QLegendMarker* marker : window->chart()->legend()->markers())
        entries += marker->isVisible() ? 1 : 0;
    // Only visible markers count, and there are 10, one per slice, although two pies are drawn.
    EXPECT_EQ(entries, 10);
    ASSERT_NE(window->parts().legendCaption, nullptr);
    EXPECT_EQ(window->parts().legendCaption->text(), QStringLiteral("Asse X: Città"));

    // A single pie's legend gives the shares, with the module's decimal comma.
    worktables::WorkTable single;
    // 30 and 10 of 40 give 75,0% and 25,0%.
    writeChartTable(single, {{"Roma", "Importo", 30}, {"Milano", "Importo", 10}}, true, QStringLiteral("GRAFT01.DB"));
    window = runChart(QStringLiteral("QGr05T.RPT"), QStringLiteral("GRAFT01.DB"));
    ASSERT_NE(window, nullptr);
    QStringList labels;
    for (QPieSlice* slice : static_cast<QPieSeries*>(window->chart()->series().value(0))->slices())
        labels << slice->label();
    EXPECT_EQ(labels, (QStringList{"Milano 25,0%", "Roma 75,0%"}));
}

TEST_F(PrintEngineTest, AChartSavesAsPdfAndPngAndPrints)
{
    worktables::WorkTable table;
    writeChartTable(table, kMonths, true);
    ChartWindow* window = runChart(QStringLiteral("QGr12VN3.RPT"));
    ASSERT_NE(window, nullptr);

    // The file dialog answers without a suffix; the format's own is added.
    QStringList asked;
    // The seam stands in for the save dialog: a PDF filter is answered with a name that has no
    // suffix, and any other filter with grafico.png.
    ui::testing::setSaveFileAnswer([&](const QString& caption, const QString& filter) {
        asked << filter;
        return filter.contains(QStringLiteral("pdf")) ? file(QStringLiteral("grafico")) : file(QStringLiteral("grafico.png"));
    });
    window->findChild<QPushButton*>(QStringLiteral("ButtonSavePdf"))->click();
    window->findChild<QPushButton*>(QStringLiteral("ButtonSavePng"))->click();
    EXPECT_EQ(asked.size(), 2);
    // The answer grafico became grafico.pdf.
    const QString pdf = file(QStringLiteral("grafico.pdf"));
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Vendite per città"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Asse X: Città")));
    EXPECT_EQ(pdfPages(pdf), 1);
    QImage png(file(QStringLiteral("grafico.png")));
    ASSERT_FALSE(png.isNull());
    // The PNG has the pixel size of the ChartView widget.
    EXPECT_EQ(png.size(), window->findChild<QWidget*>(QStringLiteral("ChartView"))->size());
    EXPECT_TRUE(hasInk(png));

    // Printing goes through the print dialog; the seam answers with a PDF printer.
    const QString printed = file(QStringLiteral("stampa.pdf"));
    int dialogs = 0;
    // Returning true accepts the dialog with the printer set to write a PDF file.
    printengine::testing::setPrintAnswer([&](QPrinter& printer) {
        ++dialogs;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        return true;
    });
    window->findChild<QPushButton*>(QStringLiteral("ButtonPrint"))->click();
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(pdfText(printed).contains(QStringLiteral("Vendite per città")));

    // A cancelled dialog prints nothing.
    const QString cancelled = file(QStringLiteral("annullata.pdf"));
    printengine::testing::setPrintAnswer([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(cancelled);
        return false;
    });
    // The answer returns false, so the job is cancelled and the output file is never created.
    window->print();
    EXPECT_FALSE(QFile::exists(cancelled));
}

TEST_F(PrintEngineTest, AChartTooWideForOnePagePrintsOverSeveral)
{
    QList<ChartRow> rows;
    // Names run from K000 to K299, and each value equals its index.
    for (int i = 0; i < 300; ++i)
        rows.push_back({QStringLiteral("K%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Valore"), double(i)});
    worktables::WorkTable table;
    writeChartTable(table, rows, true);
    ChartWindow* window = runChart(QStringLiteral("QGr01VN.RPT"));
    ASSERT_NE(window, nullptr);
    CategoryRange* range = window->parts().categories;
    const int shown = range->shown();
    ASSERT_LT(shown, 300);
    // Scrolling away from the start first lets the test check afterwards that saving left the
    // window's range as it was.
    range->setFirst(40);
    const QString pdf = file(QStringLiteral("largo.pdf"));
    window->savePdf(pdf);
    // The page holds more categories than the window, and every category
    // is labelled on exactly one page: each page goes on where the one
    // before ended.
    const int pages = pdfPages(pdf);
    EXPECT_GT(pages, 1);
    // (300 + shown - 1) / shown rounds up. With 50 shown it gives 6, so fewer pages than that
    // means a page holds more categories than the window.
    EXPECT_LT(pages, (300 + shown - 1) / shown);
    QList<int> labelled;
    // \b keeps a match to a whole label of K and three digits.
    static const QRegularExpression label(QStringLiteral("\\bK(\\d{3})\\b"));
    for (int page = 1; page <= pages; ++page) {
        for (auto it = label.globalMatch(pdfText(pdf, page)); it.hasNext();)
            labelled << it.next().captured(1).toInt();
    }
    QList<int> all;
    for (int i = 0; i < 300; ++i)
        all << i;
    std::sort(labelled.begin(), labelled.end());
    // Sorted, the labels must equal 0 to 299 exactly: a category labelled twice would lengthen the
    // list and an unlabelled one would shorten it.
    EXPECT_EQ(labelled, all);
    // The window is back where the user left it.
    EXPECT_EQ(range->first(), 40);
    EXPECT_EQ(range->shown(), shown);
}

} // namespace

namespace {

TEST_F(PrintEngineTest, EveryCategoryKeepsItsLabelWholeAcrossOrDownTheChart)
{
    // Categories as the "Originale" order writes them: a running number
    // before a date or a text, up to the work table's 20 characters.
    QList<ChartRow> rows;
    QStringList names;
    for (int i = 1; i <= 40; ++i) {
        // For example, i = 3 gives "0003." plus the day 3 % 28 + 1 = 4, making "0003.04/01/2026",
        // 15 characters. Even i gives "0002.Acquisto cancel", 20 characters.
        const QString number = QStringLiteral("%1.").arg(i, 4, 10, QLatin1Char('0'));
        const QString name = number + (i % 2 ? QStringLiteral("%1/01/2026").arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                                             : QStringLiteral("Acquisto cancel"));
        rows.push_back({name, QStringLiteral("Valore"), double(i)});
        names << name;
    }
    const struct {
        const char* templateName;
        const char* table;
    } charts[] = {{"QGr01N.RPT", "GRAFTMP.DB"}, {"QGr01VN.RPT", "GRAFT01.DB"}, {"QGr03VL.RPT", "GRAFT02.DB"}};
    for (const auto& c : charts) {
        SCOPED_TRACE(c.templateName);
        worktables::WorkTable table;
        writeChartTable(table, rows, true, QString::fromLatin1(c.table));
        ChartWindow* window = runChart(QString::fromLatin1(c.templateName), QString::fromLatin1(c.table));
        ASSERT_NE(window, nullptr);
        CategoryRange* range = window->parts().categories;
        ASSERT_NE(range, nullptr);
        ASSERT_GE(range->shown(), 10);
        // A step of 1 labels every shown category, and the lists below must match the names whole.
        EXPECT_EQ(range->labelStep(), 1);
        // Computed on each call, so it follows the range after setFirst moves it.
        const auto shownNames = [&] { return names.mid(range->first(), range->shown()).join(QLatin1Char('|')).toStdString(); };
        EXPECT_EQ(range->labels().join(QLatin1Char('|')).toStdString(), shownNames());
        range->setFirst(20);
        EXPECT_EQ(range->labels().join(QLatin1Char('|')).toStdString(), shownNames());
    }
}

TEST_F(PrintEngineTest, ChartNumbersAreWrittenTheItalianWay)
{
    worktables::WorkTable bars;
    writeChartTable(bars, {{"Roma", "Importo", 200000}, {"Milano", "Importo", 150000.5}}, true);
    ChartWindow* window = runChart(QStringLiteral("QGr01VN.RPT"));
    ASSERT_NE(window, nullptr);
    const QString axis = file(QStringLiteral("assi.pdf"));
    window->savePdf(axis);
    const QString axisText = pdfText(axis);
    // Whole steps without decimals, thousands grouped.
    EXPECT_TRUE(axisText.contains(QStringLiteral("200.000"))) << axisText.toStdString();
    EXPECT_TRUE(axisText.contains(QStringLiteral("100.000"))) << axisText.toStdString();
    // Four digits in a row would be an ungrouped thousand, and "000,0" a decimal on a whole step.
    EXPECT_FALSE(axisText.contains(QRegularExpression(QStringLiteral("\\d{4}|000,0")))) << axisText.toStdString();

    // A pie's legend keeps each entry whole, share included.
    worktables::WorkTable pie;
    // The total is 9.001, so 1/9.001 gives 11,1%, 8/9.001 gives 88,9%, and 0.001/9.001 ≈ 0.011%
    // shows as 0,0%.
    writeChartTable(pie,
                    {{"Acquisto cancelleria", "Importo", 1}, {"Noleggio del locale", "Importo", 8},
                     {"Piccole spese", "Importo", 0.001}},
                    true, QStringLiteral("GRAFT01.DB"));
    window = runChart(QStringLiteral("QGr05T.RPT"), QStringLiteral("GRAFT01.DB"));
    ASSERT_NE(window, nullptr);
    const QString legend = file(QStringLiteral("torta.pdf"));
    window->savePdf(legend);
    // simplified collapses the line breaks and spaces in the extracted text, so an entry can match
    // even when it spans text runs.
    const QString legendText = pdfText(legend).simplified();
    for (const char* entry : {"Acquisto cancelleria 11,1%", "Noleggio del locale 88,9%", "Piccole spese 0,0%"})
        EXPECT_TRUE(legendText.contains(QString::fromUtf8(entry))) << entry << " in: " << legendText.toStdString();

    // Whatever other fonts the machine has, charts are written in the
    // metric-compatible page family.
    for (const QString& pdf : {axis, legend}) {
        const QStringList fonts = test_support::pdfFontNames(pdf);
        ASSERT_FALSE(fonts.isEmpty());
        for (const QString& font : fonts)
            EXPECT_TRUE(font.startsWith(QLatin1String("LiberationSans"))) << font.toStdString();
    }
}

} // namespace
