/*
 * Draws one report page on screen in the report font, black on white, inside a 12-pixel margin.
 * setLines resizes the widget to the longest line and the line count, so a surrounding scroll area
 * shows the whole page.
 */
#include "printengine/text_page_view.h"

#include "printengine/text_paper.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace printengine {

namespace {

constexpr int kMargin = 12;

} // namespace

TextPageView::TextPageView(QWidget* parent)
    : QWidget(parent)
{
    setFont(reportFont());
}

void TextPageView::setLines(const QStringList& lines)
{
    lines_ = lines;
    resize(sizeHint());
    update();
}

QSize TextPageView::sizeHint() const
{
    const QFontMetrics metrics(font());
    int width = 0;
    for (const QString& line : lines_)
        width = std::max(width, metrics.horizontalAdvance(line));
    // Example: three lines with a line spacing of 15 give a height of 3 × 15 + 24 = 69 pixels.
    return QSize(width + 2 * kMargin, int(lines_.size()) * metrics.lineSpacing() + 2 * kMargin);
}

void TextPageView::paintEvent(QPaintEvent*)
{
    // Paper is white and ink black, whatever the desktop's colours.
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QFontMetrics metrics(font());
    painter.setPen(Qt::black);
    // The first baseline sits one ascent below the margin, so the tops of the first line touch the
    // margin.
    int baseline = kMargin + metrics.ascent();
    for (const QString& line : lines_) {
        painter.drawText(kMargin, baseline, line);
        baseline += metrics.lineSpacing();
    }
}

} // namespace printengine
