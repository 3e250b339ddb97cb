/*
 * Paints the two headers of a grid by hand: the title row in each section's model background
 * colour, and the row indicator with a triangle on the current row. Both fill the whole section
 * and then draw only its right and bottom edges, so neighbouring sections share one line.
 */
#include "ui/grid_headers.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>

namespace ui {

namespace {

// The right and bottom edges, the lines between cells of the classic grid.
void drawCellEdges(QPainter* painter, const QRect& rect, const QColor& color)
{
    painter->setPen(color);
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
}

} // namespace

GridTitleHeader::GridTitleHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QColor GridTitleHeader::sectionColor(int logicalIndex) const
{
    // Without a model, or when the model gives no valid BackgroundRole colour, the palette's
    // button colour is used.
    const QColor color = model() ? model()->headerData(logicalIndex, orientation(), Qt::BackgroundRole).value<QColor>()
                                 : QColor();
    return color.isValid() ? color : palette().color(QPalette::Button);
}

void GridTitleHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    painter->save();
    painter->fillRect(rect, sectionColor(logicalIndex));
    drawCellEdges(painter, rect, palette().color(QPalette::Dark));
    const QString text = model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString()
                                 : QString();
    // The text keeps 3 pixels clear on each side and 1 above the bottom edge line; text wider than
    // that ends in an ellipsis.
    const QRect textRect = rect.adjusted(3, 0, -3, -1);
    painter->setFont(font());
    painter->setPen(palette().color(QPalette::ButtonText));
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                      fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
    painter->restore();
}

GridIndicator::GridIndicator(QWidget* parent)
    : QHeaderView(Qt::Vertical, parent)
{
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Fixed);
}

void GridIndicator::setCurrentRow(int row)
{
    // Repaints only on a real change; the starting -1 matches no section, so no arrow is drawn.
    if (row == currentRow_)
        return;
    currentRow_ = row;
    viewport()->update();
}

QSize GridIndicator::sizeHint() const
{
    // The base hint measures the text of many rows; this column has none.
    return QSize(kWidth, defaultSectionSize());
}

void GridIndicator::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    painter->save();
    painter->fillRect(rect, palette().color(QPalette::Button));
    drawCellEdges(painter, rect, palette().color(QPalette::Dark));
    if (logicalIndex == currentRow_) {
        // Half the row height, but at most 4 less than the width, made odd by |1 so the tip falls
        // on a middle pixel: a 20-pixel row in the 12-pixel column gives min(10, 8) | 1 = 9.
        const int h = std::min(rect.height() / 2, rect.width() - 4) | 1;
        // The arrow is h/2+1 wide, so for h = 9 it is 5 wide and starts (12 - 5) / 2 = 3 pixels
        // in.
        const int left = rect.left() + (rect.width() - (h / 2 + 1)) / 2;
        const int top = rect.top() + (rect.height() - h) / 2;
        const QPolygon arrow({QPoint(left, top), QPoint(left + h / 2, top + h / 2), QPoint(left, top + h - 1)});
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(palette().color(QPalette::ButtonText));
        painter->setBrush(palette().color(QPalette::ButtonText));
        painter->drawPolygon(arrow);
    }
    painter->restore();
}

} // namespace ui
