/*
 * Paints pseudo-3D faces for a bar series as a graphics item over the chart. faces() rebuilds,
 * from the stored values and colours, the front rectangle of each bar in the linked range's
 * window, mapped through the chart's coordinates, and turns each into darker top and side
 * polygons. In rows mode it also moves each series one step back and up and draws the fronts
 * itself. The item repaints when the plot area or the range changes, and its bounds are the plot
 * area widened by reach() at the top and right.
 */
#include "printengine/depth_item.h"

#include "printengine/category_range.h"
#include "ui/guard.h"

#include <QAbstractBarSeries>
#include <QChart>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace printengine {

namespace {

// Faces never reach further than this from a bar, nor rows from the front
// row; the chart leaves room for them (headroom on the value axis, the
// legend kept apart), and painting stops there.
constexpr qreal kMaxFaceDepth = 12;
// The rows of later series recede by at most this much in all, so reach() for rows is 40 + 12.
constexpr qreal kMaxRowsReach = 40;

// Chart items stand at whole z values: grid 2, axes 3, series 4.
constexpr qreal kBelowSeries = 3.5;
// Faces sit between the axes and the series, so Qt's bars cover them where they overlap; rows sit
// above the series because they paint their own fronts.
constexpr qreal kAboveSeries = 4.5;

struct Bar {
    QRectF front;
    QColor color;
    int row = 0;
};

QPolygonF topFace(const QRectF& r, qreal d)
{
    // A parallelogram on the bar's top edge, moved d to the right and d up, because scene y grows
    // downwards.
    return QPolygonF({r.topLeft(), r.topRight(), r.topRight() + QPointF(d, -d), r.topLeft() + QPointF(d, -d)});
}

QPolygonF sideFace(const QRectF& r, qreal d)
{
    return QPolygonF({r.topRight(), r.topRight() + QPointF(d, -d), r.bottomRight() + QPointF(d, -d), r.bottomRight()});
}

} // namespace

DepthItem::DepthItem(QChart* chart, QAbstractBarSeries* series, Layout layout, Mode mode, bool horizontal,
                     std::vector<std::vector<double>> values, std::vector<QColor> colors)
    : QGraphicsObject(chart)
    , chart_(chart)
    , series_(series)
    , layout_(layout)
    , mode_(mode)
    , horizontal_(horizontal)
    , values_(std::move(values))
    , colors_(std::move(colors))
{
    setZValue(mode_ == Mode::Faces ? kBelowSeries : kAboveSeries);
    ui::connect(chart_, &QChart::plotAreaChanged, this, &DepthItem::plotChanged);
    plotChanged();
}

void DepthItem::setRange(const CategoryRange* range)
{
    range_ = range;
    ui::connect(range_, &CategoryRange::changed, this, [this] { update(); });
    update();
}

qreal DepthItem::reach() const
{
    return mode_ == Mode::Faces ? kMaxFaceDepth : kMaxRowsReach + kMaxFaceDepth;
}

void DepthItem::plotChanged()
{
    // prepareGeometryChange has to come before bounds_ changes so the scene updates the area the
    // item covers.
    prepareGeometryChange();
    const qreal r = reach();
    // The bounds reach r above and to the right for receding faces, and one pixel beyond the plot
    // on the left and bottom.
    bounds_ = chart_->plotArea().adjusted(-1, -r, r, 1);
    update();
}

QRectF DepthItem::boundingRect() const
{
    return bounds_;
}

std::vector<DepthItem::Face> DepthItem::faces() const
{
    std::vector<Face> result;
    const int sets = static_cast<int>(values_.size());
    // Nothing is drawn without sets or while the plot area is empty.
    if (sets == 0 || chart_->plotArea().isEmpty())
        return result;
    const int categories = static_cast<int>(values_.front().size());
    const int from = range_ ? range_->first() : 0;
    // Without a range, every category is drawn.
    const int to = std::min(categories, range_ ? from + range_->shown() : categories);
    const qreal width = series_->barWidth();

    const auto toChart = [&](qreal along, qreal value) {
        return chart_->mapToPosition(horizontal_ ? QPointF(value, along) : QPointF(along, value), series_);
    };

    std::vector<Bar> bars;
    for (int c = from; c < to; ++c) {
        qreal above = 0;
        qreal below = 0;
        qreal total = 0;
        if (layout_ == Layout::Percent) {
            for (int s = 0; s < sets; ++s)
                total += values_[static_cast<size_t>(s)][static_cast<size_t>(c)];
        }
        for (int s = 0; s < sets; ++s) {
            const qreal v = values_[static_cast<size_t>(s)][static_cast<size_t>(c)];
            // A bar is centred on category c and spans barWidth in category units, such as c-0.175
            // to c+0.175 at a width of 0.35.
            qreal start = c - width / 2;
            qreal end = c + width / 2;
            qreal low = 0;
            qreal high = v;
            switch (layout_) {
            case Layout::Grouped:
                if (mode_ == Mode::Faces) {
                    // Grouped faces split the slot into one sub-bar per set: with width 0.8 and 4
                    // sets, set 2 of category 3 spans 3.0 to 3.2.
                    start = c - width / 2 + s * width / sets;
                    end = start + width / sets;
                }
                break;
            case Layout::Stacked:
                // Positive and negative values pile separately, as in the value axis range.
                if (v >= 0) {
                    low = above;
                    above += v;
                    high = above;
                } else {
                    high = below;
                    below += v;
                    low = below;
                }
                break;
            case Layout::Percent:
                // Percent bars use running shares of the category total: values 1 and 3 give 0 to
                // 25, then 25 to 100. A total of 0 or less gives empty bars.
                low = total > 0 ? above / total * 100 : 0;
                above += v;
                high = total > 0 ? above / total * 100 : 0;
                break;
            }
            // Bars of no height get no faces.
            if (low == high)
                continue;
            const QRectF front = QRectF(toChart(start, low), toChart(end, high)).normalized();
            // The set index s is kept as the bar's depth row.
            bars.push_back(Bar{front, colors_[static_cast<size_t>(s) % colors_.size()], s});
        }
    }
    if (bars.empty())
        return result;

    const QRectF& any = bars.front().front;
    // The first bar's thickness across its category axis sets the depth of every face.
    const qreal thickness = horizontal_ ? any.height() : any.width();
    if (mode_ == Mode::Faces) {
        // Faces are 35% of that thickness, kept within 2 to 12: a 20-pixel bar gets 7.
        const qreal d = std::clamp(thickness * 0.35, 2.0, kMaxFaceDepth);
        for (const Bar& bar : bars) {
            result.push_back(Face{topFace(bar.front, d), bar.color.darker(120)});
            result.push_back(Face{sideFace(bar.front, d), bar.color.darker(150)});
        }
        return result;
    }

    // Rows: a step back per series, within the margin kept for it.
    qreal step = std::clamp(thickness * 0.6, 3.0, 16.0);
    if (sets > 1)
        step = std::min(step, kMaxRowsReach / (sets - 1));
    const qreal d = std::min(kMaxFaceDepth, step * 0.8);
    for (Bar& bar : bars)
        bar.front.translate(bar.row * step, -bar.row * step);
    // Back rows first. Within a row the faces of a bar recede towards its
    // neighbour above or to the right, whose front is nearer: that
    // neighbour is painted later.
    std::stable_sort(bars.begin(), bars.end(), [&](const Bar& a, const Bar& b) {
        if (a.row != b.row)
            return a.row > b.row;
        return horizontal_ ? a.front.bottom() > b.front.bottom() : a.front.left() < b.front.left();
    });
    for (const Bar& bar : bars) {
        result.push_back(Face{topFace(bar.front, d), bar.color.darker(120)});
        result.push_back(Face{sideFace(bar.front, d), bar.color.darker(150)});
        // Rows also paint each bar's front, since Qt's own bars were made transparent.
        result.push_back(Face{QPolygonF(bar.front), bar.color});
    }
    return result;
}

void DepthItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const qreal r = reach();
    painter->save();
    // The clip matches the room kept beyond the plot, so faces stop at reach() above and to the
    // right.
    painter->setClipRect(chart_->plotArea().adjusted(0, -r, r, 0));
    painter->setRenderHint(QPainter::Antialiasing, true);
    for (const Face& face : faces()) {
        // Each polygon is outlined in a darker shade of its own fill.
        painter->setPen(QPen(face.color.darker(130), 0.5));
        painter->setBrush(face.color);
        painter->drawPolygon(face.polygon);
    }
    painter->restore();
}

} // namespace printengine
