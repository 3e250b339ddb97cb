/*
 * Supplies the monospaced report font, chooses the A4 orientation that allows the larger text, and
 * paints the pages with a font shrunk from 10 points only as far as needed for the widest line and
 * the longest page to fit the device.
 */
#include "printengine/text_paper.h"

#include "printengine/page_fonts.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPageSize>
#include <QPainter>
#include <algorithm>

namespace printengine {

namespace {

constexpr qreal kMaxPoints = 10;
// Rounding in the font engine must not push the longest line off the page.
constexpr qreal kSafety = 0.98;

struct Extent {
    qsizetype columns = 1;
    qsizetype lines = 1;
};

Extent extentOf(const std::vector<TextPage>& pages)
{
    // Columns count QString characters and lines count the longest page. Both start at 1, so the
    // divisions below never divide by zero, even for an empty report.
    Extent extent;
    for (const TextPage& page : pages) {
        extent.lines = std::max(extent.lines, page.lines.size());
        for (const QString& line : page.lines)
            extent.columns = std::max(extent.columns, line.size());
    }
    return extent;
}

} // namespace

QFont reportFont()
{
    QFont font = pageFont(QStringLiteral("Courier New"), kMaxPoints);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

QPageLayout::Orientation paperOrientation(const std::vector<TextPage>& pages, qreal marginMillimetres)
{
    const Extent extent = extentOf(pages);
    // A character's width and a line's height per unit of font size, the
    // same on any device.
    QFont font = reportFont();
    font.setPixelSize(100);
    const QFontMetricsF metrics(font);
    const qreal charWidth = metrics.horizontalAdvance(QLatin1Char('M')) / 100;
    const qreal lineHeight = metrics.lineSpacing() / 100;

    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    const auto fontSize = [&](qreal width, qreal height) {
        return std::min((width - 2 * marginMillimetres) / (extent.columns * charWidth),
                        (height - 2 * marginMillimetres) / (extent.lines * lineHeight));
    };
    // 10 points converted to millimetres: 10 × 25.4 / 72 ≈ 3.53.
    const qreal cap = kMaxPoints * 25.4 / 72;
    const qreal portrait = std::min(cap, fontSize(a4.width(), a4.height()));
    const qreal landscape = std::min(cap, fontSize(a4.height(), a4.width()));
    // A tie goes to portrait, so a short report that reaches the cap in both orientations prints
    // portrait.
    return landscape > portrait ? QPageLayout::Landscape : QPageLayout::Portrait;
}

void paintTextPages(QPainter& painter, QPagedPaintDevice& device, const std::vector<TextPage>& pages)
{
    const Extent extent = extentOf(pages);
    QFont font = reportFont();
    font.setPointSizeF(kMaxPoints);
    {
        const QFontMetricsF metrics(font, &device);
        // Example: if the widest line at 10 points needs 1.25 times the device width, scale is 0.8
        // and the font becomes 10 × 0.8 × 0.98 = 7.84 points.
        const qreal scale = std::min({1.0, device.width() / (extent.columns * metrics.horizontalAdvance(QLatin1Char('M'))),
                                      device.height() / (extent.lines * metrics.lineSpacing())});
        if (scale < 1)
            font.setPointSizeF(kMaxPoints * scale * kSafety);
    }
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(font, &device);
    bool first = true;
    for (const TextPage& page : pages) {
        // newPage is called only between pages, so the first page uses the page the device already
        // has.
        if (!first)
            device.newPage();
        first = false;
        qreal baseline = metrics.ascent();
        for (const QString& line : page.lines) {
            painter.drawText(QPointF(0, baseline), line);
            baseline += metrics.lineSpacing();
        }
    }
}

} // namespace printengine
