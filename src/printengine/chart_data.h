#pragma once
// The numbers a chart shows, gathered from the rows of its table.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace printengine {

struct ChartSeries {
    QString name;
    std::vector<double> values; // one per category
};

struct ChartData {
    QStringList categories;
    std::vector<ChartSeries> series;
};

// Rows are (category, series name, value). Series and categories come in the
// order the rows first name them; with sortCategories the categories are
// put in text order (letter case ignored, ties kept in table order). A
// category a series has no row for counts 0 there; rows naming the same
// category and series add up. A null category or series is an empty text,
// a null value 0.
ChartData gatherChartData(const std::vector<QVariantList>& rows, bool sortCategories);

} // namespace printengine
