#include "printengine/pie_chart.h"

#include "printengine/chart_locale.h"
#include "printengine/legend_caption.h"
#include "printengine/pie_layout.h"

#include <QChart>
#include <QFontMetricsF>
#include <QLegend>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace printengine {

namespace {

// As many entries as the legend of a small chart window shows.
constexpr size_t kMaxPieSlices = 10;

// One colour per category, far apart from its neighbours, so that the same
// category looks alike in every pie.
QColor categoryColor(int index)
{
    const double hue = std::fmod(0.58 + index * 0.618033988749895, 1.0);
    return QColor::fromHsvF(float(hue), 0.6f, 0.88f);
}

// Pies of many slices are neither readable nor quick to draw: the largest
// categories (by their size over all series) keep their slices, in their
// order, and the rest share one slice.
ChartData fewSlices(const ChartData& data)
{
    const auto count = static_cast<size_t>(data.categories.size());
    if (count <= kMaxPieSlices)
        return data;
    std::vector<double> size(count, 0.0);
    for (const ChartSeries& s : data.series) {
        for (size_t c = 0; c < count; ++c)
            size[c] += std::abs(s.values[c]);
    }
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return size[a] > size[b]; });
    std::vector<bool> kept(count, false);
    for (size_t i = 0; i + 1 < kMaxPieSlices; ++i)
        kept[order[i]] = true;

    ChartData few;
    for (size_t c = 0; c < count; ++c) {
        if (kept[c])
            few.categories << data.categories[qsizetype(c)];
    }
    few.categories << QStringLiteral("Altri");
    for (const ChartSeries& s : data.series) {
        ChartSeries shown{s.name, {}};
        double rest = 0;
        for (size_t c = 0; c < count; ++c) {
            if (kept[c])
                shown.values.push_back(std::abs(s.values[c]));
            else
                rest += std::abs(s.values[c]);
        }
        shown.values.push_back(rest);
        few.series.push_back(std::move(shown));
    }
    return few;
}

// The legend would cut a long entry, and with it the share at its end: it
// keeps the width of its longest entry, beside the marker.
void keepEntriesWhole(QChart* chart, const QPieSeries* pie)
{
    QLegend* legend = chart->legend();
    const QFontMetricsF metrics(legend->font());
    qreal widest = 0;
    for (const QPieSlice* slice : pie->slices())
        widest = std::max(widest, metrics.horizontalAdvance(slice->label()));
    const qreal marker = metrics.height() * 2;
    legend->setMinimumWidth(std::max(legend->minimumWidth(), widest + marker + metrics.averageCharWidth() * 2));
}

} // namespace

void buildPieChart(BuiltChart& built, const ChartData& allData, bool proportional, const QString& caption)
{
    const ChartData data = fewSlices(allData);
    QChart* chart = built.chart;
    std::vector<QPieSeries*> pies;
    std::vector<double> totals;
    // A single pie's legend gives each slice's share too; several pies share
    // one legend, so it names the categories only.
    const bool shares = data.series.size() == 1;
    for (const ChartSeries& s : data.series) {
        auto* pie = new QPieSeries;
        pie->setName(s.name);
        double total = 0;
        for (qsizetype c = 0; c < data.categories.size(); ++c) {
            const double value = std::abs(s.values[static_cast<size_t>(c)]);
            total += value;
            auto* slice = new QPieSlice(data.categories[c], value);
            slice->setColor(categoryColor(int(c)));
            slice->setBorderColor(Qt::white);
            pie->append(slice);
        }
        chart->addSeries(pie);
        if (shares) {
            for (QPieSlice* slice : pie->slices())
                slice->setLabel(slice->label() + QLatin1Char(' ') + shareText(slice->percentage()));
            keepEntriesWhole(chart, pie);
        }
        pies.push_back(pie);
        totals.push_back(total);
    }
    // The categories are listed once: by the first pie's entries.
    for (size_t i = 1; i < pies.size(); ++i) {
        for (QLegendMarker* marker : chart->legend()->markers(pies[i]))
            marker->setVisible(false);
    }
    const bool legend = !pies.empty() && !data.categories.isEmpty();
    chart->legend()->setVisible(legend);
    if (legend)
        built.legendCaption = addLegendCaption(chart, caption);
    built.pies = new PieLayout(chart, pies, totals, proportional);
}


} // namespace printengine
