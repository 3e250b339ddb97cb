#include "reportengine/page_printer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <stdexcept>

namespace reportengine {

namespace {

QFont toFont(const FontStyle& style)
{
    QFont font(style.family);
    font.setPointSizeF(style.points);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setStrikeOut(style.strikeOut);
    return font;
}

Qt::Alignment horizontal(int align)
{
    switch (align) {
    case 1:
        return Qt::AlignHCenter;
    case 2:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

QString optimised(const QString& text)
{
    static const QRegularExpression blanks(QStringLiteral(" {2,}"));
    return QString(text).replace(blanks, QStringLiteral(" ")).trimmed();
}

} // namespace

struct PagePrinter::PreparedCell {
    QString text;
    QFont font;
    QColor color;
    const CellLayout* layout = nullptr;
};

struct PagePrinter::PreparedLine {
    std::vector<PreparedCell> cells;
    double height = 0;
    bool framed = false;
    bool empty = true;
};

PagePrinter::PagePrinter(const ReportLayout& layout, const QString& pdfPath, const QString& title)
    : layout_(layout)
    , path_(pdfPath)
    , title_(title)
{
}

PagePrinter::~PagePrinter()
{
    if (painter_ && painter_->isActive())
        painter_->end();
}

double PagePrinter::px(double thousandths) const
{
    return thousandths * writer_->resolution() / 25400.0;
}

void PagePrinter::startPage(EvaluationContext context)
{
    if (!writer_) {
        writer_ = std::make_unique<QPdfWriter>(path_);
        writer_->setTitle(title_);
        writer_->setCreator(QStringLiteral("Vrunda"));
        const bool landscape = layout_.landscape();
        const QSizeF portrait(std::min(layout_.pageWidth, layout_.pageHeight) / 1000.0,
                              std::max(layout_.pageWidth, layout_.pageHeight) / 1000.0);
        writer_->setPageLayout(QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                                           landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
        painter_ = std::make_unique<QPainter>();
        if (!painter_->begin(writer_.get()))
            throw std::runtime_error(QStringLiteral("Impossibile scrivere il file %1").arg(path_).toStdString());
    } else if (!writer_->newPage()) {
        throw std::runtime_error(QStringLiteral("Impossibile aggiungere una pagina a %1").arg(path_).toStdString());
    }
    ++pages_;
    context.page = pages_;
    linesOnPage_ = 0;
    drawTexts(context);
    if (!layout_.list)
        return;
    cursor_ = px(layout_.list->rect.top());
    const std::optional<LineLayout>& header = layout_.list->header;
    if (header && header->condition.holds(context)) {
        const PreparedLine line = prepare(*header, context);
        drawLine(line, cursor_);
        cursor_ += line.height;
    }
}

PagePrinter::Placement PagePrinter::printLines(EvaluationContext context)
{
    if (!layout_.list || !started())
        return layout_.list ? Placement::NoRoom : Placement::Skipped;
    context.page = pages_;
    std::vector<PreparedLine> lines;
    double height = 0;
    for (const LineLayout& line : layout_.list->lines) {
        if (!line.condition.holds(context))
            continue;
        PreparedLine prepared = prepare(line, context);
        if (line.ignoreEmpty && prepared.empty)
            continue;
        height += prepared.height;
        lines.push_back(std::move(prepared));
    }
    if (lines.empty())
        return Placement::Skipped;
    if (linesOnPage_ > 0 && cursor_ + height > px(layout_.list->rect.bottom() + 1))
        return Placement::NoRoom;
    for (const PreparedLine& line : lines) {
        drawLine(line, cursor_);
        cursor_ += line.height;
    }
    ++linesOnPage_;
    return Placement::Printed;
}

void PagePrinter::finish()
{
    if (painter_ && painter_->isActive())
        painter_->end();
    painter_.reset();
    writer_.reset();
}

PagePrinter::PreparedLine PagePrinter::prepare(const LineLayout& line, const EvaluationContext& context) const
{
    PreparedLine prepared;
    prepared.framed = line.framed;
    const FontStyle& lineFont = line.font ? *line.font : layout_.list->font;
    for (const CellLayout& cell : line.cells) {
        PreparedCell out;
        out.layout = &cell;
        out.text = cell.text.evaluate(context).display();
        const FontStyle& style = cell.font ? *cell.font : lineFont;
        out.font = toFont(style);
        out.color = style.color;
        if (!out.text.trimmed().isEmpty())
            prepared.empty = false;
        const QFontMetricsF metrics(out.font, writer_.get());
        double textHeight = metrics.height();
        if (cell.fit) {
            const double width = std::max(1.0, px(cell.width - cell.space.left - cell.space.right));
            textHeight = std::max(textHeight,
                                  metrics.boundingRect(QRectF(0, 0, width, 1e9), Qt::TextWordWrap, out.text).height());
        }
        prepared.height = std::max(prepared.height, textHeight + px(cell.space.top + cell.space.bottom));
        prepared.cells.push_back(out);
    }
    return prepared;
}

void PagePrinter::drawLine(const PreparedLine& line, double top)
{
    double x = px(layout_.list->rect.left());
    const double left = x;
    QPen rule(Qt::black);
    rule.setWidth(0);
    for (const PreparedCell& cell : line.cells) {
        const CellLayout& layout = *cell.layout;
        const QRectF area(x, top, px(layout.width), line.height);
        const QRectF textArea = area.adjusted(px(layout.space.left), px(layout.space.top), -px(layout.space.right),
                                              -px(layout.space.bottom));
        painter_->save();
        painter_->setFont(cell.font);
        painter_->setPen(cell.color);
        if (!layout.fit)
            painter_->setClipRect(area);
        painter_->drawText(textArea, horizontal(layout.align) | Qt::AlignTop | (layout.fit ? Qt::TextWordWrap : 0),
                           cell.text);
        painter_->restore();
        x += area.width();
        if (line.framed && layout.separator) {
            painter_->setPen(rule);
            painter_->drawLine(QPointF(x, top), QPointF(x, top + line.height));
        }
    }
    if (line.framed) {
        painter_->setPen(rule);
        painter_->drawLine(QPointF(left, top), QPointF(x, top));
        painter_->drawLine(QPointF(left, top + line.height), QPointF(x, top + line.height));
        painter_->drawLine(QPointF(left, top), QPointF(left, top + line.height));
    }
}

void PagePrinter::drawTexts(const EvaluationContext& context)
{
    for (const TextObjectLayout& text : layout_.texts) {
        const auto layer = layout_.layers.constFind(text.layer);
        if ((layer != layout_.layers.constEnd() && !layer->holds(context)) || !text.condition.holds(context))
            continue;
        const QFont font = toFont(text.font);
        const QFontMetricsF metrics(font, writer_.get());
        painter_->setFont(font);
        painter_->setPen(text.font.color);
        const double width = px(text.rect.width());
        double y = px(text.rect.top());
        const bool oneLine = px(text.rect.height()) < 2 * metrics.height();
        for (const TextLine& line : text.lines) {
            QString printed = line.text.evaluate(context).display();
            if (line.optimSpaces)
                printed = optimised(printed);
            const QRectF area(px(text.rect.left()), y, width, 1e6);
            const double advance = metrics.horizontalAdvance(printed);
            if (oneLine && advance > width && width > 0) {
                // A box one line high keeps its text on that line: wrapped,
                // the end ("Pagina n° 10") would fall outside the box.
                QFont smaller = font;
                smaller.setPointSizeF(std::max(4.0, font.pointSizeF() * width / advance));
                painter_->setFont(smaller);
                painter_->drawText(area, horizontal(line.align) | Qt::AlignTop | Qt::TextSingleLine, printed);
                painter_->setFont(font);
                y += metrics.height();
                continue;
            }
            const QRectF used = metrics.boundingRect(area, Qt::TextWordWrap | horizontal(line.align), printed);
            painter_->drawText(area, Qt::TextWordWrap | horizontal(line.align) | Qt::AlignTop, printed);
            y += std::max(used.height(), metrics.height());
        }
    }
}

} // namespace reportengine
