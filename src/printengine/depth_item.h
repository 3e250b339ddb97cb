#pragma once
// Depth for bar charts, painted with QPainter inside the chart (no OpenGL,
// so it renders offscreen, to PDF and to the printer alike). Two ways:
//
// Faces: every bar the chart draws gets a top and a side face, darker
//   shades of its colour, going back and to the right; painted below the
//   bars, so the bars' fronts cover whatever lies behind them.
// Rows: each series stands one row further back than the one before; the
//   whole box of every bar (front, top, side) is painted here, back rows
//   first. The chart's own bars stay invisible and only lend it their axes,
//   legend and scale.
#include <QColor>
#include <QGraphicsObject>
#include <QPolygonF>
#include <vector>

class QAbstractBarSeries;
class QChart;

namespace printengine {

class CategoryRange;

class DepthItem : public QGraphicsObject {
    Q_OBJECT
public:
    enum class Layout { Grouped, Stacked, Percent };
    enum class Mode { Faces, Rows };

    // values[set][category] as the series holds them; colours one per set.
    // The item becomes a child of chart.
    DepthItem(QChart* chart, QAbstractBarSeries* series, Layout layout, Mode mode, bool horizontal,
              std::vector<std::vector<double>> values, std::vector<QColor> colors);
    // Limits the faces to the categories range shows, and follows it.
    void setRange(const CategoryRange* range);

    struct Face {
        QPolygonF polygon;
        QColor color;
    };
    // What paint() draws, in the chart's coordinates, back to front.
    std::vector<Face> faces() const;
    Mode mode() const { return mode_; }
    // The room the faces take beyond the plot area, up and to the right.
    qreal reach() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void plotChanged();

    QChart* chart_;
    QAbstractBarSeries* series_;
    Layout layout_;
    Mode mode_;
    bool horizontal_;
    std::vector<std::vector<double>> values_;
    std::vector<QColor> colors_;
    const CategoryRange* range_ = nullptr;
    QRectF bounds_;
};

} // namespace printengine
