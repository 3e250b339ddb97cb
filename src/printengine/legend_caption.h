#pragma once
// A caption above a chart's legend, saying what its entries are (the
// series, or the categories of a pie). Qt Charts' legend has no title of
// its own: the legend keeps room at its top and at least the caption's
// width, and the caption follows it as the chart lays itself out.
#include <QString>

class QChart;
class QGraphicsSimpleTextItem;

namespace printengine {

// Adds the caption to chart; null (and nothing added) for an empty text.
QGraphicsSimpleTextItem* addLegendCaption(QChart* chart, const QString& text);

} // namespace printengine
