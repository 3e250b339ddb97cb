#pragma once
// Turns a template and its table's numbers into a Qt chart.
//
// Bars, stacked and percent bars use Qt's bar series (their horizontal
// variants for horizontal templates); lines and areas use line and area
// series over the category positions, areas stacked one on the other so
// none hides another. Percent bars show each value's share of its
// category's total, negative values counting by their size. A pie template
// draws one pie per series with values by their size, each category in one
// colour throughout; beyond 10 categories the 9 largest (by their size over
// all series) keep their slices and the others share one, "Altri". The
// legend of a single pie gives each slice's share.
//
// Captions: "Titolo" is the chart's title, "DescrizioneX" the category
// axis' title, "DescrizioneY" the value axis' title, and "DescrizioneZ"
// the caption above the legend of the series. A pie has no axes: its
// legend lists the categories under the caption "DescrizioneX"; with
// several pies each carries its series' name.
//
// The legend is shown for two or more series; for pies, always.
#include "printengine/chart_data.h"
#include "printengine/template_file.h"

#include <QString>

class QChart;
class QGraphicsSimpleTextItem;

namespace printengine {

class CategoryRange;
class DepthItem;
class PieLayout;

struct ChartTexts {
    QString title;
    QString xTitle;
    QString yTitle;
    QString zTitle;
};

struct BuiltChart {
    QChart* chart = nullptr; // the caller's
    // The parts below live inside the chart; each is null where the chart
    // has none.
    CategoryRange* categories = nullptr;
    DepthItem* depth = nullptr;
    PieLayout* pies = nullptr;
    QGraphicsSimpleTextItem* legendCaption = nullptr;
};

// chartTemplate must be a chart template.
BuiltChart buildChart(const ChartData& data, const PrintTemplate& chartTemplate, const ChartTexts& texts);

} // namespace printengine
