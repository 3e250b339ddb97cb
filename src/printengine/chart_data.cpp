/*
 * Gathers (category, series, value) rows into one value vector per series. A first pass numbers
 * categories and series in the order they first appear and records each row's value against those
 * numbers. The categories are then optionally sorted, and each value is added to its series at the
 * category's new place.
 */
#include "printengine/chart_data.h"

#include <QHash>
#include <algorithm>
#include <numeric>

namespace printengine {

ChartData gatherChartData(const std::vector<QVariantList>& rows, bool sortCategories)
{
    ChartData data;
    QHash<QString, int> categoryAt;
    QHash<QString, int> seriesAt;
    struct Value {
        int series;
        int category;
        double value;
    };
    std::vector<Value> values;
    values.reserve(rows.size());
    for (const QVariantList& row : rows) {
        const QString category = row.value(0).toString();
        const QString series = row.value(1).toString();
        auto c = categoryAt.find(category);
        if (c == categoryAt.end()) {
            c = categoryAt.insert(category, int(data.categories.size()));
            data.categories << category;
        }
        auto s = seriesAt.find(series);
        if (s == seriesAt.end()) {
            s = seriesAt.insert(series, int(data.series.size()));
            data.series.push_back(ChartSeries{series, {}});
        }
        values.push_back(Value{s.value(), c.value(), row.value(2).toDouble()});
    }

    // The new place of each category, when they are sorted.
    std::vector<int> order(static_cast<size_t>(data.categories.size()));
    std::iota(order.begin(), order.end(), 0);
    if (sortCategories) {
        // stable_sort keeps table order for names that differ only in letter case.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return data.categories[a].compare(data.categories[b], Qt::CaseInsensitive) < 0;
        });
    }
    std::vector<int> placeOf(order.size());
    QStringList sorted;
    for (size_t place = 0; place < order.size(); ++place) {
        // placeOf maps a category's first-seen number to its sorted place: order [2,0,1] gives
        // placeOf [1,2,0].
        placeOf[static_cast<size_t>(order[place])] = int(place);
        sorted << data.categories[order[place]];
    }
    data.categories = sorted;

    for (ChartSeries& series : data.series)
        series.values.assign(order.size(), 0.0);
    for (const Value& v : values)
        data.series[static_cast<size_t>(v.series)].values[static_cast<size_t>(placeOf[static_cast<size_t>(v.category)])] += v.value;
    return data;
}

} // namespace printengine
