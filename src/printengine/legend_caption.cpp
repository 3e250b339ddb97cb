/*
 * Adds a bold caption above a chart's legend, elided to a fixed width. It makes room by raising
 * the legend layout's top margin and its minimum width. A placement lambda then runs at once and
 * again whenever the legend's geometry or visibility changes, keeping the caption at the legend's
 * top-left.
 */
#include "printengine/legend_caption.h"

#include "ui/guard.h"

#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <algorithm>

namespace printengine {

namespace {

// A long caption is cut rather than squeezing the plot.
constexpr qreal kMaxCaptionWidth = 180;
// The top margin is the text height plus two gaps: one above the caption, at area.top() + kGap,
// and one between it and the first entry.
constexpr qreal kGap = 4;

} // namespace

QGraphicsSimpleTextItem* addLegendCaption(QChart* chart, const QString& text)
{
    if (text.isEmpty())
        return nullptr;
    QLegend* legend = chart->legend();
    QFont font = legend->font();
    font.setBold(true);
    const QFontMetricsF metrics(font);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, kMaxCaptionWidth);

    auto* caption = new QGraphicsSimpleTextItem(shown, chart);
    caption->setFont(font);
    caption->setBrush(legend->labelColor());
    // The tooltip keeps the whole text when the shown one is elided.
    caption->setToolTip(text);
    caption->setZValue(legend->zValue());
    if (QGraphicsLayout* layout = legend->layout()) {
        qreal left = 0, top = 0, right = 0, bottom = 0;
        layout->getContentsMargins(&left, &top, &right, &bottom);
        // Only the top margin is replaced; the other three keep the layout's values.
        layout->setContentsMargins(left, metrics.height() + 2 * kGap, right, bottom);
    }
    legend->setMinimumWidth(std::max(legend->minimumWidth(), metrics.horizontalAdvance(shown) + 2 * kGap));

    const auto place = [legend, caption] {
        const QRectF area = legend->geometry();
        qreal left = 0, top = 0, right = 0, bottom = 0;
        if (QGraphicsLayout* layout = legend->layout())
            layout->getContentsMargins(&left, &top, &right, &bottom);
        // Starts at the legend's left content margin so the caption lines up with the entries, and
        // hides whenever the legend does.
        caption->setPos(area.left() + left + kGap, area.top() + kGap);
        caption->setVisible(legend->isVisible());
    };
    ui::connect(legend, &QGraphicsWidget::geometryChanged, legend, place);
    ui::connect(legend, &QGraphicsObject::visibleChanged, legend, place);
    place();
    return caption;
}

} // namespace printengine
