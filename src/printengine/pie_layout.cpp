/*
 * Lays out a chart's pies in a grid over the plot area. The constructor adds a name caption under
 * each pie when there are several, then place runs at once and again at every plot area change.
 * place picks the column count that gives the largest cell and centres each pie in its cell above
 * its caption. It sizes the pies alike, or by the square root of their total over the largest one.
 */
#include "printengine/pie_layout.h"

#include "ui/guard.h"

#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QPieSeries>
#include <algorithm>
#include <cmath>

namespace printengine {

namespace {

constexpr qreal kFill = 0.9; // of a cell, so that neighbouring pies keep apart

} // namespace

PieLayout::PieLayout(QChart* chart, std::vector<QPieSeries*> pies, std::vector<double> totals, bool proportional)
    : QObject(chart)
    , chart_(chart)
    , pies_(std::move(pies))
    , totals_(std::move(totals))
    , proportional_(proportional)
{
    if (pies_.size() > 1) {
        for (QPieSeries* pie : pies_) {
            auto* caption = new QGraphicsSimpleTextItem(pie->name(), chart_);
            caption->setFont(chart_->legend()->font());
            caption->setBrush(chart_->legend()->labelColor());
            captions_.push_back(caption);
        }
    }
    ui::connect(chart_, &QChart::plotAreaChanged, this, &PieLayout::place);
    place();
}

void PieLayout::place()
{
    const QRectF plot = chart_->plotArea();
    const int count = static_cast<int>(pies_.size());
    if (count == 0 || plot.isEmpty())
        return;
    // Leaves caption height, plus two units of space, out of each cell's height; it is zero with a
    // single pie.
    const qreal captionHeight = captions_.empty() ? 0 : QFontMetricsF(captions_.front()->font()).height() + 2;

    // The grid whose cells give the largest pies.
    qreal best = -1;
    for (int columns = 1; columns <= count; ++columns) {
        const int rows = (count + columns - 1) / columns;
        // Example for 3 pies in a 600 by 200 plot without captions: 1 column gives min(600, 66.7),
        // 2 give min(300, 100), 3 give min(200, 200). So 3 columns and 1 row win; on a tie the
        // fewer columns stay.
        const qreal size = std::min(plot.width() / columns, plot.height() / rows - captionHeight);
        if (size > best) {
            best = size;
            columns_ = columns;
            rows_ = rows;
        }
    }
    const qreal cellWidth = plot.width() / columns_;
    const qreal cellHeight = plot.height() / rows_;
    // best stays negative when captions are taller than the cells, so the diameter is clamped to
    // zero.
    const qreal largest = std::max<qreal>(0, best) * kFill;
    const qreal smaller = std::min(plot.width(), plot.height());
    const double maxTotal = totals_.empty() ? 0 : *std::max_element(totals_.begin(), totals_.end());

    for (int i = 0; i < count; ++i) {
        const qreal centreX = plot.left() + (i % columns_ + 0.5) * cellWidth;
        const qreal centreY = plot.top() + (i / columns_) * cellHeight + (cellHeight - captionHeight) / 2;
        qreal diameter = largest;
        if (proportional_)
            diameter = maxTotal > 0 ? largest * std::sqrt(totals_[static_cast<size_t>(i)] / maxTotal) : 0;
        QPieSeries* pie = pies_[static_cast<size_t>(i)];
        // QPieSeries takes its centre as fractions of the plot area and its size as a fraction of
        // the plot's shorter side, hence the divisions and the clamp.
        pie->setHorizontalPosition((centreX - plot.left()) / plot.width());
        pie->setVerticalPosition((centreY - plot.top()) / plot.height());
        pie->setPieSize(smaller > 0 ? std::clamp(diameter / smaller, 0.0, 1.0) : 0);
        if (!captions_.empty()) {
            QGraphicsSimpleTextItem* caption = captions_[static_cast<size_t>(i)];
            const qreal textWidth = caption->boundingRect().width();
            // Captions sit below the full-size diameter, so they stay in line across a row even
            // when proportional pies are smaller.
            caption->setPos(centreX - textWidth / 2, centreY + largest / 2 + 2);
        }
    }
}

} // namespace printengine
