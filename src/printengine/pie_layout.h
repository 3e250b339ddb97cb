#pragma once
// Places a chart's pies, one per series, in a grid over the plot area,
// each with its series' name below it when there are several. Sizes are
// all alike, or with areas in proportion to the series' totals (the
// largest total takes the whole cell). Follows the chart's plot area.
#include <QObject>
#include <vector>

class QChart;
class QGraphicsSimpleTextItem;
class QPieSeries;

namespace printengine {

class PieLayout : public QObject {
    Q_OBJECT
public:
    // totals: one per pie, the sum of its slices.
    PieLayout(QChart* chart, std::vector<QPieSeries*> pies, std::vector<double> totals, bool proportional);

    // Grid columns and rows of the last layout.
    int columns() const { return columns_; }
    int rows() const { return rows_; }

private:
    void place();

    QChart* chart_;
    std::vector<QPieSeries*> pies_;
    std::vector<double> totals_;
    bool proportional_;
    std::vector<QGraphicsSimpleTextItem*> captions_;
    int columns_ = 1;
    int rows_ = 1;
};

} // namespace printengine
