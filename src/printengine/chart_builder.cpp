/*
 * Builds a Qt chart from gathered data and a print template. buildChart makes the chart with
 * localised numbers, a bold, larger title and a legend on the right, then sends pies to
 * buildPieChart and every other type to buildAxesChart. buildAxesChart adds a category axis and a
 * value axis and sizes the value axis from valueRange, plus headroom for depth. It builds line,
 * stacked-area or bar series over category positions 0..n-1 and attaches each series to both axes.
 * It then wraps the category axis in a CategoryRange and links any DepthItem to it, so bars, faces
 * and labels follow one window of categories.
 */
#include "printengine/chart_builder.h"

#include "printengine/category_range.h"
#include "printengine/chart_locale.h"
#include "printengine/depth_item.h"
#include "printengine/legend_caption.h"
#include "printengine/page_fonts.h"
#include "printengine/pie_chart.h"

#include <QAreaSeries>
#include <QBarLegendMarker>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsLayout>
#include <QHorizontalBarSeries>
#include <QHorizontalPercentBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPercentBarSeries>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <memory>

namespace printengine {

namespace {

// Line charts with more categories than this draw only the line, without point markers.
constexpr int kMaxLinePoints = 100;

// A chart's font in the page family, whose metrics do not depend on the
// fonts the machine happens to have.
QFont inPageFamily(QFont font)
{
    // Only the family is replaced; size, weight and the other attributes of the given font stay as
    // they were.
    font.setFamily(pageFamily(QStringLiteral("Arial")));
    return font;
}
// These are fractions of the value span added above the axis top so that receding depth has room;
// rows reach further back than faces, so they get more.
constexpr double kFacesHeadroom = 0.08;
constexpr double kRowsHeadroom = 0.25;
// Bars of a rows chart are slimmer, so that the rows behind show.
constexpr qreal kRowsBarWidth = 0.35;

// The least room of one category, so that its bars or points stay apart.
int minCategoryPixels(const PrintTemplate& t, int seriesCount)
{
    switch (t.chart) {
    case ChartType::Bars:
        // Grouped bars need room for every series: 3 series give max(10, 4*3+6) = 18 pixels. Rows
        // take a fixed 14 whatever the series count.
        return t.depth == Depth::Rows ? 14 : std::max(10, 4 * seriesCount + 6);
    case ChartType::Stacked:
    case ChartType::Percent:
        return 12;
    // Lines, areas and any other type need only 6 pixels per category.
    default:
        return 6;
    }
}

// Running low and high. Both start at 0, so a range built only through take() always includes 0.
struct Range {
    double low = 0;
    double high = 0;
    void take(double v)
    {
        low = std::min(low, v);
        high = std::max(high, v);
    }
};

// What the value axis must show; bars and areas start from 0.
Range valueRange(const ChartData& data, ChartType type)
{
    const size_t categories = static_cast<size_t>(data.categories.size());
    Range range;
    // Percent bars span exactly 0 to 100, whatever the values.
    if (type == ChartType::Percent)
        return Range{0, 100};
    // Lines start from their first value rather than 0, so their axis may stay clear of 0. With no
    // values at all the range stays 0 to 0.
    if (type == ChartType::Lines) {
        bool first = true;
        for (const ChartSeries& s : data.series) {
            for (double v : s.values) {
                if (first)
                    range = Range{v, v};
                first = false;
                range.take(v);
            }
        }
        return range;
    }
    // Every series must hold a value for each category, because values[c] is read for every c
    // below the category count.
    for (size_t c = 0; c < categories; ++c) {
        double above = 0;
        double below = 0;
        double cumulative = 0;
        for (const ChartSeries& s : data.series) {
            const double v = s.values[c];
            // Stacked bars pile positive and negative values apart: 5, -2, 3 give tops 5 and 8
            // above and -2 below, so the range is -2 to 8.
            if (type == ChartType::Stacked) {
                (v >= 0 ? above : below) += v;
                range.take(above);
                range.take(below);
            } else if (type == ChartType::Area) {
                cumulative += v;
                range.take(cumulative);
            } else {
                // Grouped bars need only each value, besides the 0 the range starts with.
                range.take(v);
            }
        }
    }
    return range;
}

QAbstractBarSeries* newBarSeries(ChartType type, bool horizontal)
{
    switch (type) {
    case ChartType::Stacked:
        return horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalStackedBarSeries) : new QStackedBarSeries;
    case ChartType::Percent:
        return horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalPercentBarSeries) : new QPercentBarSeries;
    default:
        return horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries) : new QBarSeries;
    }
}

QPointF point(bool horizontal, int category, double value)
{
    return horizontal ? QPointF(value, category) : QPointF(category, value);
}

void buildAxesChart(BuiltChart& built, const ChartData& data, const PrintTemplate& t, const ChartTexts& texts)
{
    QChart* chart = built.chart;
    const bool horizontal = t.orientation == Orientation::Horizontal;
    const int seriesCount = static_cast<int>(data.series.size());
    const int categories = static_cast<int>(data.categories.size());

    auto* categoryAxis = new QCategoryAxis;
    categoryAxis->setTitleText(texts.xTitle);
    auto* valueAxis = new QValueAxis;
    valueAxis->setTitleText(texts.yTitle);
    chart->addAxis(categoryAxis, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    chart->addAxis(valueAxis, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    for (QAbstractAxis* axis : {static_cast<QAbstractAxis*>(categoryAxis), static_cast<QAbstractAxis*>(valueAxis)}) {
        axis->setLabelsFont(inPageFamily(axis->labelsFont()));
        axis->setTitleFont(inPageFamily(axis->titleFont()));
    }

    Range range = valueRange(data, t.chart);
    // A range with no span gets a span of 1, so lines all at 7 give an axis from 7 to 8.
    if (range.high <= range.low)
        range.high = range.low + 1;
    // Depth recedes upwards and to the right, past the tallest bar: the
    // value axis leaves it room.
    if (t.chart != ChartType::Percent && t.depth != Depth::Flat)
        range.high += (range.high - range.low) * (t.depth == Depth::Rows ? kRowsHeadroom : kFacesHeadroom);
    // Percent keeps exactly 0 to 100. The other types get rounded bounds and ticks from
    // applyNiceNumbers, so the label format is read from the axis' final min, max and tick count.
    valueAxis->setRange(range.low, range.high);
    if (t.chart != ChartType::Percent)
        valueAxis->applyNiceNumbers();
    valueAxis->setLabelFormat(valueLabelFormat(valueAxis->min(), valueAxis->max(), valueAxis->tickCount()));

    // Every series made below is collected here so that all of them are attached to both axes
    // after joining the chart.
    std::vector<QAbstractSeries*> added;
    if (t.chart == ChartType::Lines) {
        for (const ChartSeries& s : data.series) {
            auto* line = new QLineSeries;
            line->setName(s.name);
            for (int c = 0; c < categories; ++c)
                line->append(point(horizontal, c, s.values[static_cast<size_t>(c)]));
            line->setPointsVisible(categories <= kMaxLinePoints);
            chart->addSeries(line);
            added.push_back(line);
        }
    } else if (t.chart == ChartType::Area) {
        // base holds, per category, the top of the areas stacked so far. Each area runs from that
        // top (lower) to the new one (upper): values 2 then 3 make the second area span 2 to 5.
        std::vector<double> base(static_cast<size_t>(categories), 0.0);
        for (const ChartSeries& s : data.series) {
            auto* lower = new QLineSeries;
            auto* upper = new QLineSeries;
            for (int c = 0; c < categories; ++c) {
                const auto at = static_cast<size_t>(c);
                lower->append(point(horizontal, c, base[at]));
                base[at] += s.values[at];
                upper->append(point(horizontal, c, base[at]));
            }
            auto* area = new QAreaSeries(upper, lower);
            // The boundary lines become children of the area, so they are deleted with it.
            upper->setParent(area);
            lower->setParent(area);
            area->setName(s.name);
            chart->addSeries(area);
            added.push_back(area);
        }
    } else {
        QAbstractBarSeries* bars = newBarSeries(t.chart, horizontal);
        // shown keeps each set's values as the bars show them (sizes only, for percent) for the
        // depth item, which draws from these and not from the bar sets.
        std::vector<std::vector<double>> shown;
        for (const ChartSeries& s : data.series) {
            auto* set = new QBarSet(s.name);
            std::vector<double> values = s.values;
            // Percent bars count a negative value by its size, so -3 and 1 show as 75% and 25%.
            if (t.chart == ChartType::Percent) {
                for (double& v : values)
                    v = std::abs(v);
            }
            for (double v : values)
                set->append(v);
            bars->append(set);
            shown.push_back(std::move(values));
        }
        chart->addSeries(bars);
        added.push_back(bars);
        if (t.depth != Depth::Flat) {
            // The theme gave the sets their colours as the series joined the chart.
            std::vector<QColor> colors;
            // The colours are kept in set order, so the depth item paints set s with colors[s].
            for (QBarSet* set : bars->barSets())
                colors.push_back(set->color());
            const DepthItem::Mode mode = t.depth == Depth::Rows ? DepthItem::Mode::Rows : DepthItem::Mode::Faces;
            // In rows mode Qt's bars become slimmer invisible slots and the depth item paints
            // every bar itself. The legend markers get the sets' colours back so the legend still
            // matches.
            if (mode == DepthItem::Mode::Rows) {
                bars->setBarWidth(kRowsBarWidth);
                for (QBarSet* set : bars->barSets()) {
                    const QColor color = set->color();
                    set->setBrush(Qt::transparent);
                    set->setPen(Qt::NoPen);
                    for (QLegendMarker* marker : chart->legend()->markers(bars)) {
                        auto* barMarker = qobject_cast<QBarLegendMarker*>(marker);
                        if (barMarker && barMarker->barset() == set)
                            marker->setBrush(color);
                    }
                }
            }
            // The depth layout mirrors the bar type: stacked and percent pile the faces, and every
            // other bar type sets them side by side.
            const DepthItem::Layout layout = t.chart == ChartType::Stacked ? DepthItem::Layout::Stacked
                : t.chart == ChartType::Percent                             ? DepthItem::Layout::Percent
                                                                            : DepthItem::Layout::Grouped;
            built.depth = new DepthItem(chart, bars, layout, mode, horizontal, std::move(shown), std::move(colors));
        }
    }
    for (QAbstractSeries* series : added) {
        series->attachAxis(categoryAxis);
        series->attachAxis(valueAxis);
    }

    // Categories run across the chart for vertical charts and down it for horizontal ones. The
    // range fits itself to the plot area as soon as it is made.
    built.categories = new CategoryRange(chart, categoryAxis, data.categories, !horizontal,
                                         minCategoryPixels(t, seriesCount));
    // Linking the range makes the faces follow the same window of categories as the axis.
    if (built.depth)
        built.depth->setRange(built.categories);

    // The legend and its caption appear only with two or more series.
    const bool legend = seriesCount > 1;
    chart->legend()->setVisible(legend);
    if (legend && built.depth) {
        // The faces of the last bars reach towards the legend: it keeps apart.
        if (QGraphicsLayout* layout = chart->legend()->layout())
            layout->setContentsMargins(built.depth->reach(), 0, 0, 0);
    }
    if (legend)
        built.legendCaption = addLegendCaption(chart, texts.zTitle);
}

} // namespace

BuiltChart buildChart(const ChartData& data, const PrintTemplate& chartTemplate, const ChartTexts& texts)
{
    // The unique_ptr frees the chart if building throws; release then hands it to the caller
    // through built.chart.
    auto chart = std::make_unique<QChart>();
    BuiltChart built;
    built.chart = chart.get();
    // Axis labels are formatted through chartLocale, with its decimal and grouping separators.
    chart->setLocalizeNumbers(true);
    chart->setLocale(chartLocale());
    chart->setTitle(texts.title);
    QFont titleFont = inPageFamily(chart->titleFont());
    titleFont.setBold(true);
    // The title is bold and 1.25 times the chart's title size: 10 pt becomes 12.5 pt.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    chart->setTitleFont(titleFont);
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->legend()->setFont(inPageFamily(chart->legend()->font()));

    // A pie takes only the data, the pie-size setting and the category axis title; every other
    // template goes through the axes path.
    if (chartTemplate.chart == ChartType::Pie)
        buildPieChart(built, data, chartTemplate.pieSizes == PieSizes::Proportional, texts.xTitle);
    else
        buildAxesChart(built, data, chartTemplate, texts);
    chart.release();
    return built;
}

} // namespace printengine
