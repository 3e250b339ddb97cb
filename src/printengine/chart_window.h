#pragma once
// The window of a chart job. When the categories do not all fit, a scroll
// bar (ScrollCategories) below the chart, or beside it for a horizontal
// chart, moves through them. Printing and PDF lay the chart out again in
// the page's shape and go through all categories, as many to a page as fit
// there; PNG is the chart as shown.
//
// Controls, by object name, beside the common ones: ChartView,
// ScrollCategories.
#include "printengine/chart_builder.h"
#include "printengine/print_window.h"

class QChartView;
class QScrollBar;

namespace printengine {

class ChartWindow : public PrintWindow {
    Q_OBJECT
public:
    explicit ChartWindow(QWidget* owner);

    // Shows the chart; the window takes it.
    void setChart(const BuiltChart& built);
    QChart* chart() const { return built_.chart; }
    const BuiltChart& parts() const { return built_; }
    QScrollBar* scrollBar() const { return scroll_; }

    QSize preferredSize() const override { return QSize(640, 480); }

protected:
    void paintPages(QPainter& painter, QPagedPaintDevice& device) override;
    QImage picture() override;
    QPageLayout::Orientation pageOrientation() const override { return QPageLayout::Landscape; }

private:
    void syncScrollBar();
    // The chart as it is now, scaled to fit target, its top centred.
    void paintChart(QPainter& painter, const QRectF& target);

    BuiltChart built_;
    QChartView* view_ = nullptr;
    QScrollBar* scroll_ = nullptr;
};

} // namespace printengine
