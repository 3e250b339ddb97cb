#pragma once
// Which categories a chart shows. A chart keeps a least room per category
// (so bars stay bars and lines stay readable); when the categories do not
// all fit, it shows as many as fit, from first(), and the window scrolls
// through them. Each category has at least a text line of room, so every
// one is labelled: side by side while the labels fit so, upright
// otherwise; a label standing across its axis is shortened at its end
// rather than taking more than a share of the chart.
#include <QObject>
#include <QSizeF>
#include <QStringList>

class QCategoryAxis;
class QChart;

namespace printengine {

class CategoryRange : public QObject {
    Q_OBJECT
public:
    // axis is the chart's category axis, on which category i stands at
    // value i; alongWidth tells whether it runs across the chart (bottom)
    // or down it (left, first category at the top). minPixels is the least
    // room of one category. The range follows the chart's plot area.
    CategoryRange(QChart* chart, QCategoryAxis* axis, const QStringList& categories, bool alongWidth, int minPixels);

    int count() const { return static_cast<int>(categories_.size()); }
    bool alongWidth() const { return alongWidth_; }
    int first() const { return first_; }
    // How many categories are shown at once.
    int shown() const { return shown_; }
    // The label step: every n-th category is labelled.
    int labelStep() const { return step_; }
    // Labels of the categories shown, in order.
    QStringList labels() const;

    // Shows categories from first on, as many as shown() (kept within the
    // range).
    void setFirst(int first);
    // Pages of shown() categories each, the last one perhaps part full:
    // how a printed chart goes through all of them.
    int pageCount() const;
    void showPage(int page);
    // Fits the range to the plot area again.
    void update();

signals:
    void changed();

private:
    void apply();

    QChart* chart_;
    QCategoryAxis* axis_;
    QStringList categories_;
    bool alongWidth_;
    int minPixels_;
    int first_ = 0;
    int shown_ = 0;
    int step_ = 1;
    bool upright_ = false;
    qreal labelRoom_ = 0; // the longest a label across the axis may be
    qreal length_ = -1;  // the plot length the state was made for
    QSizeF chartSize_;   // and the chart's size
};

} // namespace printengine
