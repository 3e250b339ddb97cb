/*
 * Draws a ReportLayout page by page through one QPainter, either into a PDF written to a QSaveFile
 * or onto a QPrinter. The first startPage opens the output in begin; each later one closes the
 * current page and asks the device for a new one. It then draws the page's text objects and the
 * list header, after which printLines places each record's lines below the cursor until it reports
 * NoRoom. Frame lines go to a PageRules, which merges touching runs and strokes them once when the
 * page ends. finish commits the output under its final name, while abort, or destruction without
 * finish, discards it; layout measures are thousandths of a millimetre, turned into device pixels
 * by px.
 */
#include "reportengine/page_printer.h"

#include "printengine/page_fonts.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace reportengine {

namespace {

QFont toFont(const FontStyle& style)
{
    QFont font = printengine::pageFont(style.family, style.points);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setStrikeOut(style.strikeOut);
    return font;
}

// Alignment codes for cells and texts: 1 is centre, 2 is right, anything else is left.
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
    // Runs of two or more blanks become one and the ends are trimmed, so "  a   b " gives "a b".
    static const QRegularExpression blanks(QStringLiteral(" {2,}"));
    return QString(text).replace(blanks, QStringLiteral(" ")).trimmed();
}

// A text that lays out as one run of glyphs: no line breaks, tabs or other
// control characters, which only the full text layout handles.
bool isOneRun(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Codes below 0x20 (tab and newline among them), the Unicode line and paragraph
        // separators, and DEL with the C1 controls all send the text to the painter's own layout.
        if (u < 0x20 || u == 0x2028 || u == 0x2029 || (u >= 0x7F && u < 0xA0))
            return false;
    }
    return true;
}

qint64 positionKey(double at)
{
    // Positions are bucketed at 1/1024 pixel so that a rule reached by different sums of the same
    // widths lands on one key: 10.0004 and 10.0 both give 10240.
    return std::llround(at * 1024.0);
}

constexpr double kTouching = 1.0 / 1024.0;

} // namespace

void PageRules::add(std::vector<Run>& runs, QHash<qint64, std::size_t>& open, double at, double from, double to)
{
    // A run keeps from <= to whatever order the ends came in, which the overlap test below relies
    // on.
    if (from > to)
        std::swap(from, to);
    const qint64 key = positionKey(at);
    const auto found = open.constFind(key);
    // Only the last run opened at this position is tried. A segment that overlaps or touches it
    // within kTouching widens it, so rows drawn one below another share one stroke per border; a
    // gap starts a new run, which then becomes the one tried. For example, 0..50 and then 50..100
    // at y 10 give one run, 0..100.
    if (found != open.constEnd()) {
        Run& run = runs[*found];
        if (from <= run.to + kTouching && to >= run.from - kTouching) {
            run.from = std::min(run.from, from);
            run.to = std::max(run.to, to);
            return;
        }
    }
    open.insert(key, runs.size());
    runs.push_back(Run{at, from, to});
}

void PageRules::addHorizontal(double y, double left, double right)
{
    add(horizontal_, openHorizontal_, y, left, right);
}

void PageRules::addVertical(double x, double top, double bottom)
{
    add(vertical_, openVertical_, x, top, bottom);
}

std::vector<QLineF> PageRules::lines() const
{
    std::vector<QLineF> all;
    all.reserve(horizontal_.size() + vertical_.size());
    for (const Run& run : horizontal_)
        all.emplace_back(run.from, run.at, run.to, run.at);
    for (const Run& run : vertical_)
        all.emplace_back(run.at, run.from, run.at, run.to);
    return all;
}

void PageRules::draw(QPainter& painter)
{
    if (isEmpty())
        return;
    // All runs go into one path and are stroked once with the current pen. The lists are then
    // cleared, so the next page starts with no rules.
    QPainterPath path;
    for (const QLineF& line : lines()) {
        path.moveTo(line.p1());
        path.lineTo(line.p2());
    }
    painter.strokePath(path, painter.pen());
    horizontal_.clear();
    vertical_.clear();
    openHorizontal_.clear();
    openVertical_.clear();
}

// Holds the font, colour and device metrics of one cell style. Its address identifies the style,
// both for grouping cells in drawTexts and for the check in useStyle.
struct PagePrinter::CellStyle {
    QFont font;
    QColor color;
    QFontMetricsF metrics;

    CellStyle(const QFont& f, const QColor& c, const QFontMetricsF& m)
        : font(f)
        , color(c)
        , metrics(m)
    {
    }

    // How far the ink of text (one run) reaches above and below the
    // baseline; nullopt when a character is not in the font (another font
    // draws it, whose ink these metrics do not know).
    std::optional<std::pair<double, double>> verticalInk(const QString& text) const
    {
        // The ink is the greatest reach above and below the baseline over all characters; an empty
        // text gives 0 and 0.
        double up = 0;
        double down = 0;
        for (const QChar c : text) {
            const Ink* ink = inkOf(c);
            if (!ink)
                return std::nullopt;
            up = std::max(up, ink->up);
            down = std::max(down, ink->down);
        }
        return std::pair{up, down};
    }

private:
    struct Ink {
        double up = 0;
        double down = 0;
        bool inFont = false;
    };

    const Ink* inkOf(QChar c) const
    {
        const char16_t u = c.unicode();
        // Characters below 256 are measured once and kept; known_ tells a measured slot apart from
        // one that is still zero.
        if (u < latin1_.size() && known_[u])
            return latin1_[u].inFont ? &latin1_[u] : nullptr;
        Ink ink;
        ink.inFont = metrics.inFont(c);
        const QRectF box = metrics.boundingRect(c);
        // A glyph with no ink, such as a space, leaves up and down at 0.
        if (!box.isEmpty()) {
            ink.up = -box.top();
            ink.down = box.bottom();
        }
        // Every other character reuses the single other_ slot, so the pointer returned for it
        // holds only until the next such lookup; verticalInk reads it before asking again.
        if (u >= latin1_.size()) {
            other_ = ink;
            return other_.inFont ? &other_ : nullptr;
        }
        latin1_[u] = ink;
        known_[u] = true;
        return ink.inFont ? &latin1_[u] : nullptr;
    }

    // Learnt as the characters turn up.
    mutable std::array<Ink, 256> latin1_{};
    mutable std::array<bool, 256> known_{};
    mutable Ink other_;
};

struct PagePrinter::LineStyle {
    std::vector<CellStyle> cells; // as LineLayout::cells
    double height = 0;            // of the line when no cell wraps
};

struct PagePrinter::PreparedCell {
    QString text;
    const CellStyle* style = nullptr;
    const CellLayout* layout = nullptr;
};

// One record line ready to draw: its texts are evaluated, its height has grown for wrapped cells,
// and it is empty when every cell is blank after trimming.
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
    textLayout_.setCacheEnabled(true);
}

PagePrinter::PagePrinter(const ReportLayout& layout, QPrinter& printer)
    : layout_(layout)
    , printer_(&printer)
{
    textLayout_.setCacheEnabled(true);
}

PagePrinter::~PagePrinter()
{
    // A printer still painting here was neither finished nor aborted, so its pages are dropped
    // rather than completed.
    if (painter_)
        abort();
}

double PagePrinter::px(double thousandths) const
{
    // Turns layout units into device pixels. At 300 dpi, 25400 thousandths (25.4 mm, one inch)
    // give 300.
    return thousandths * dotsPerThousandth_;
}

void PagePrinter::begin()
{
    // The size is given as portrait, shorter side first and converted from thousandths to
    // millimetres, and the orientation turns it. A 297000 by 210000 landscape layout therefore
    // becomes a 210 by 297 mm page laid landscape.
    const QSizeF portrait(std::min(layout_.pageWidth, layout_.pageHeight) / 1000.0,
                          std::max(layout_.pageWidth, layout_.pageHeight) / 1000.0);
    const QPageLayout page(QPageSize(portrait, QPageSize::Millimeter),
                           layout_.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
    QString failure;
    if (printer_) {
        // Full page puts the painter's origin at the corner of the paper, so layout positions are
        // measured from the edge of the sheet.
        printer_->setFullPage(true);
        printer_->setPageLayout(page);
        // A printer that writes a file writes it under a working name, so
        // that a print that fails or is stopped leaves nothing under the
        // final one.
        finalOutput_ = printer_->outputFileName();
        if (!finalOutput_.isEmpty())
            printer_->setOutputFileName(finalOutput_ + QStringLiteral(".part"));
        device_ = printer_;
        failure = QStringLiteral("Impossibile avviare la stampa sulla stampante scelta");
    } else {
        file_ = std::make_unique<QSaveFile>(path_);
        // The PDF goes through a QSaveFile, so the file at path_ is replaced only when finish
        // commits it.
        if (!file_->open(QIODevice::WriteOnly)) {
            const QString reason = file_->errorString();
            file_.reset();
            throw std::runtime_error(QStringLiteral("Impossibile scrivere il file %1: %2").arg(path_, reason).toStdString());
        }
        writer_ = std::make_unique<QPdfWriter>(file_.get());
        writer_->setTitle(title_);
        writer_->setCreator(QStringLiteral("Vrunda"));
        writer_->setPageLayout(page);
        device_ = writer_.get();
        failure = QStringLiteral("Impossibile scrivere il file %1").arg(path_);
    }
    painter_ = std::make_unique<QPainter>();
    // When the painter cannot start, the working output prepared so far is discarded before the
    // exception leaves.
    if (!painter_->begin(device_)) {
        painter_.reset();
        discard();
        throw std::runtime_error(failure.toStdString());
    }
    dotsPerThousandth_ = device_->logicalDpiY() / 25400.0;
}

void PagePrinter::startPage(EvaluationContext context)
{
    // The first page opens the output. Every later one first completes the current page, whose
    // collected rules are drawn at that point.
    if (!painter_) {
        begin();
    } else {
        endPage();
        if (!device_->newPage())
            throw std::runtime_error(QStringLiteral("Impossibile aggiungere una pagina alla stampa").toStdString());
    }
    // drawTextObjects sets the painter's font and pen directly, so the remembered style is
    // forgotten and the next useStyle sets them again.
    current_ = nullptr;
    ++pages_;
    // The context is a copy, and the page number put in it is this printer's running page count.
    context.page = pages_;
    // Resetting the count lets printLines place the first record on this page even when that
    // record is taller than the list area.
    linesOnPage_ = 0;
    drawTextObjects(context);
    if (!layout_.list)
        return;
    cursor_ = px(layout_.list->rect.top());
    const std::optional<LineLayout>& header = layout_.list->header;
    if (header && header->condition.holds(context)) {
        PreparedLine line;
        prepare(*header, context, line);
        drawLine(line, cursor_);
        cursor_ += line.height;
    }
}

PagePrinter::Placement PagePrinter::printLines(EvaluationContext context)
{
    // Without a list there is nothing to place. With a list but no page started, the caller is
    // told NoRoom, so it starts a page with startPage and tries again.
    if (!layout_.list || !started())
        return layout_.list ? Placement::NoRoom : Placement::Skipped;
    context.page = pages_;
    std::size_t count = 0;
    double height = 0;
    for (const LineLayout& line : layout_.list->lines) {
        if (!line.condition.holds(context))
            continue;
        // pending_ keeps its prepared lines between records so that their vectors and strings are
        // reused; only the first count entries belong to this record.
        if (pending_.size() <= count)
            pending_.resize(count + 1);
        PreparedLine& prepared = pending_[count];
        prepare(line, context, prepared);
        // An empty line that is skipped does not advance count, so the next line is prepared over
        // its slot.
        if (line.ignoreEmpty && prepared.empty)
            continue;
        height += prepared.height;
        ++count;
    }
    if (count == 0)
        return Placement::Skipped;
    // A record is placed whole or not at all. The fit test applies only when a record already
    // stands on the page, so the first record is always drawn, even past the bottom, and a record
    // taller than the list cannot ask for new pages without end.
    if (linesOnPage_ > 0 && cursor_ + height > px(layout_.list->rect.bottom() + 1))
        return Placement::NoRoom;
    for (std::size_t i = 0; i < count; ++i) {
        drawLine(pending_[i], cursor_);
        cursor_ += pending_[i].height;
    }
    // linesOnPage_ counts records, not layout lines.
    ++linesOnPage_;
    return Placement::Printed;
}

void PagePrinter::endPage()
{
    // Rules use a black cosmetic pen (width 0), which is one device pixel wide at any resolution.
    QPen rule(Qt::black);
    rule.setWidth(0);
    painter_->setPen(rule);
    rules_.draw(*painter_);
    // The pen has changed, so the next cell must set its style again.
    current_ = nullptr;
}

bool PagePrinter::finish()
{
    bool ended = true;
    // The page in progress still has rules to draw before the painter ends.
    if (painter_ && painter_->isActive()) {
        endPage();
        ended = painter_->end();
    }
    painter_.reset();
    writer_.reset();
    // The PDF is committed into place only when painting ended well. Otherwise commit is not
    // called, and resetting file_ drops the working file.
    if (file_)
        ended = ended && file_->commit();
    file_.reset();
    // For a printer that writes a file, the .part file replaces the final name only on success.
    // The output file name is put back in every case, and any leftover .part is removed.
    if (printer_ && !finalOutput_.isEmpty()) {
        const QString part = printer_->outputFileName();
        printer_->setOutputFileName(finalOutput_);
        if (ended && QFile::exists(part)) {
            QFile::remove(finalOutput_);
            ended = QFile::rename(part, finalOutput_);
        }
        QFile::remove(part);
    }
    device_ = nullptr;
    return ended;
}

void PagePrinter::abort()
{
    if (painter_ && painter_->isActive()) {
        // QPrinter::abort cancels the job before the painter ends, so nothing reaches the printer.
        if (printer_)
            printer_->abort();
        painter_->end();
    }
    painter_.reset();
    discard();
}

void PagePrinter::discard()
{
    writer_.reset();
    // Closed without a commit, the working file goes and the final one is
    // not touched.
    file_.reset();
    // The working .part file is removed, and the printer gets its own file name back.
    if (printer_ && !finalOutput_.isEmpty()) {
        QFile::remove(printer_->outputFileName());
        printer_->setOutputFileName(finalOutput_);
        finalOutput_.clear();
    }
    device_ = nullptr;
}

const PagePrinter::LineStyle& PagePrinter::styleOf(const LineLayout& line)
{
    // Styles are cached by LineLayout address, so each LineLayout must stay where it is while this
    // printer is in use. The CellStyle pointers handed out stay valid because a LineStyle is never
    // changed after it is inserted.
    const auto known = styles_.constFind(&line);
    if (known != styles_.constEnd())
        return **known;
    auto style = std::make_shared<LineStyle>();
    // A cell's font falls back to its line's font, and that falls back to the list's font.
    const FontStyle& lineFont = line.font ? *line.font : layout_.list->font;
    for (const CellLayout& cell : line.cells) {
        const FontStyle& font = cell.font ? *cell.font : lineFont;
        // The font is built for device_, so its metrics, and the heights below, are in device
        // pixels.
        const QFont qfont(toFont(font), device_);
        CellStyle cellStyle{qfont, font.color, QFontMetricsF(qfont, device_)};
        // A line's unwrapped height is its tallest cell plus that cell's top and bottom spacing.
        style->height = std::max(style->height, cellStyle.metrics.height() + px(cell.space.top + cell.space.bottom));
        style->cells.push_back(std::move(cellStyle));
    }
    styles_.insert(&line, style);
    return *style;
}

void PagePrinter::prepare(const LineLayout& line, const EvaluationContext& context, PreparedLine& prepared)
{
    const LineStyle& style = styleOf(line);
    prepared.framed = line.framed;
    prepared.empty = true;
    prepared.height = style.height;
    prepared.cells.resize(static_cast<std::size_t>(line.cells.size()));
    for (qsizetype i = 0; i < line.cells.size(); ++i) {
        const CellLayout& cell = line.cells[i];
        PreparedCell& out = prepared.cells[static_cast<std::size_t>(i)];
        out.layout = &cell;
        out.style = &style.cells[static_cast<std::size_t>(i)];
        out.text = cell.text.evaluate(context).display(layout_.decimals);
        // One non-blank cell is enough to make the line non-empty for ignoreEmpty.
        if (prepared.empty && !out.text.trimmed().isEmpty())
            prepared.empty = false;
        // A fit cell wraps within its width less its side spacing, never under one pixel, and the
        // line grows to the wrapped height. If the wrapped text is 42 px high and the cell has 4
        // px of vertical spacing, the line becomes at least 46 px high.
        if (cell.fit) {
            const double width = std::max(1.0, px(cell.width - cell.space.left - cell.space.right));
            const double textHeight = std::max(
                out.style->metrics.height(),
                out.style->metrics.boundingRect(QRectF(0, 0, width, 1e9), Qt::TextWordWrap, out.text).height());
            prepared.height = std::max(prepared.height, textHeight + px(cell.space.top + cell.space.bottom));
        }
    }
}

void PagePrinter::useStyle(const CellStyle& style)
{
    // Font and pen are set only when the style changes, so any code that sets them some other way
    // must reset current_.
    if (current_ == &style)
        return;
    painter_->setFont(style.font);
    painter_->setPen(style.color);
    current_ = &style;
}

// The painter's own layout of the text in textArea, clipped to the cell.
void PagePrinter::drawClipped(const PreparedCell& cell, const QRectF& area, const QRectF& textArea)
{
    const CellLayout& layout = *cell.layout;
    useStyle(*cell.style);
    painter_->save();
    // A wrapped cell is as high as its text, so the clip only keeps a word
    // wider than the column from running into the next one.
    painter_->setClipRect(area);
    painter_->drawText(textArea, horizontal(layout.align) | Qt::AlignTop | (layout.fit ? Qt::TextWordWrap : 0), cell.text);
    painter_->restore();
}

// A right-aligned value (a number) wider than its column is printed whole
// in a smaller size of its font instead of losing its leading digits.
void PagePrinter::drawShrunk(const PreparedCell& cell, const QRectF& area, const QRectF& textArea, double width)
{
    const CellStyle& style = *cell.style;
    QFont smaller = style.font;
    // The size shrinks by the ratio of available room to needed width, with a 2% margin and 1
    // point as the floor. A 120 px number in a 100 px area at 10 pt prints at about 8.2 pt.
    smaller.setPointSizeF(std::max(1.0, style.font.pointSizeF() * textArea.width() / width * 0.98));
    // save and restore bring back the cell style's font and pen, so current_ still matches the
    // painter afterwards.
    painter_->save();
    painter_->setFont(smaller);
    painter_->setPen(style.color);
    painter_->setClipRect(area);
    painter_->drawText(textArea, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, cell.text);
    painter_->restore();
}

void PagePrinter::drawTexts(const PreparedLine& line, const std::vector<QRectF>& areas)
{
    // The one-line cells of one style are laid out together, one layout
    // line each (a line separator ends each cell's text), and each is then
    // placed where the painter's own single-line layout would put it. One
    // layout per line instead of one per cell, and no second pass to
    // measure the right-aligned ones, is most of what a row costs.
    // Wrapped texts, several runs and underlined or struck-out fonts (whose
    // lines this placement does not follow) keep the painter's own layout.
    auto oneLine = [](const PreparedCell& cell) {
        return !cell.text.isEmpty() && !cell.layout->fit && !cell.style->font.underline() && !cell.style->font.strikeOut()
               && isOneRun(cell.text);
    };
    // laidOut_ marks the cells a group has drawn, so that neither a later group nor the final loop
    // draws them again.
    laidOut_.assign(line.cells.size(), false);
    for (std::size_t first = 0; first < line.cells.size(); ++first) {
        const PreparedCell& leader = line.cells[first];
        if (laidOut_[first] || !oneLine(leader))
            continue;
        members_.clear();
        joined_.clear();
        // A group is every later unmarked one-line cell with the same CellStyle address as the
        // leader, whatever cells lie between them.
        for (std::size_t i = first; i < line.cells.size(); ++i) {
            const PreparedCell& cell = line.cells[i];
            if (laidOut_[i] || cell.style != leader.style || !oneLine(cell))
                continue;
            if (!members_.empty())
                joined_ += QChar(QChar::LineSeparator);
            joined_ += cell.text;
            members_.push_back(i);
            laidOut_[i] = true;
        }
        const CellStyle& style = *leader.style;
        textLayout_.setFont(style.font);
        textLayout_.setText(joined_);
        textLayout_.beginLayout();
        for (std::size_t k = 0; k < members_.size(); ++k) {
            // Each cell's text is one layout line: the line separator ends it, and the huge width
            // keeps it from wrapping. Every line sits at (0, 0), so drawing line k at a point puts
            // that cell's text there.
            QTextLine row = textLayout_.createLine();
            row.setLineWidth(1e6);
            row.setPosition(QPointF(0, 0));
        }
        textLayout_.endLayout();
        useStyle(style);
        for (std::size_t k = 0; k < members_.size(); ++k) {
            const PreparedCell& cell = line.cells[members_[k]];
            const QRectF& area = areas[members_[k]];
            const CellLayout& layout = *cell.layout;
            const QRectF textArea = area.adjusted(px(layout.space.left), px(layout.space.top), -px(layout.space.right),
                                                  -px(layout.space.bottom));
            const QTextLine row = textLayout_.lineAt(static_cast<int>(k));
            // last finds the last non-blank character, whose right bearing bounds the ink.
            qsizetype last = cell.text.size() - 1;
            while (last >= 0 && cell.text.at(last).isSpace())
                --last;
            if (last < 0)
                continue; // only blanks: nothing to see
            // Placed as the painter's own layout of one line in textArea
            // places it: the text's box (its natural width by its line
            // height) aligned in the area. That layout clips to textArea
            // when the box leaves it, and the cell clips to its area: a clip
            // is set here only where it would cut ink off.
            const double width = row.naturalTextWidth();
            const double advance = row.horizontalAdvance();
            double boxOffset = 0;
            double offset = 0;
            // As in the painter's own layout, right (2) and centre (1) alignment shift the text by
            // the free room, while left alignment leaves it at the left edge of textArea.
            if (layout.align == 2) {
                boxOffset = textArea.width() - width;
                offset = textArea.width() - advance;
            } else if (layout.align == 1) {
                boxOffset = (textArea.width() - width) / 2;
                offset = (textArea.width() - advance) / 2;
            }
            // A right-aligned text too wide for its area is shrunk instead of placed here.
            if (layout.align == 2 && width > textArea.width() && textArea.width() > 0) {
                drawShrunk(cell, area, textArea, width);
                continue;
            }
            const QRectF box(textArea.x() + boxOffset, textArea.y(), width, row.ascent() + row.descent());
            // When the text's box fits inside textArea, the cell's whole area is the clip;
            // otherwise the clip is textArea within the area, as the painter's layout would clip.
            const QRectF clip = textArea.contains(box) ? area : area.intersected(textArea);
            const double x = textArea.x() + offset;
            const double baseline = textArea.top() + row.ascent();
            const std::optional<std::pair<double, double>> vertical = style.verticalInk(cell.text);
            // A character missing from the font is drawn by another font whose ink is unknown
            // here, so the cell falls back to the painter's layout and its clipping.
            if (!vertical) {
                drawClipped(cell, area, textArea);
                useStyle(style);
                continue;
            }
            // Horizontally the ink may reach past the advance by the
            // bearings of the end glyphs.
            const QRectF ink(
                QPointF(x + std::min(0.0, style.metrics.leftBearing(cell.text.front())), baseline - vertical->first),
                QPointF(x + advance - std::min(0.0, style.metrics.rightBearing(cell.text.at(last))),
                        baseline + vertical->second));
            const QPointF origin(x, textArea.top());
            // Clipping only when the ink would cross the clip saves a save, clip and restore for
            // most cells.
            if (clip.contains(ink)) {
                row.draw(painter_.get(), origin);
            } else {
                painter_->save();
                painter_->setClipRect(clip);
                row.draw(painter_.get(), origin);
                painter_->restore();
            }
        }
    }
    // Cells left out of every group (wrapped, underlined or struck out, or holding control
    // characters) go through the painter's own layout; empty texts draw nothing.
    for (std::size_t i = 0; i < line.cells.size(); ++i) {
        const PreparedCell& cell = line.cells[i];
        if (!cell.text.isEmpty() && !laidOut_[i]) {
            const CellLayout& layout = *cell.layout;
            drawClipped(cell, areas[i], areas[i].adjusted(px(layout.space.left), px(layout.space.top),
                                                          -px(layout.space.right), -px(layout.space.bottom)));
        }
    }
}

void PagePrinter::drawLine(const PreparedLine& line, double top)
{
    // Cells stand side by side from the list's left edge, each as wide as its layout width and as
    // tall as the whole line.
    double x = px(layout_.list->rect.left());
    const double left = x;
    const double bottom = top + line.height;
    areas_.clear();
    for (const PreparedCell& cell : line.cells) {
        areas_.emplace_back(x, top, px(cell.layout->width), line.height);
        x += areas_.back().width();
        // In a framed line, a separator cell gets a rule at its right edge.
        if (line.framed && cell.layout->separator)
            rules_.addVertical(x, top, bottom);
    }
    drawTexts(line, areas_);
    // Rules are only collected here. They are stroked when the page ends, after all the text,
    // merged with those of the lines above and below.
    if (line.framed) {
        rules_.addHorizontal(top, left, x);
        rules_.addHorizontal(bottom, left, x);
        rules_.addVertical(left, top, bottom);
    }
}

void PagePrinter::drawTextObjects(const EvaluationContext& context)
{
    for (const TextObjectLayout& text : layout_.texts) {
        // A text object is hidden when its layer is known and does not hold, or when its own
        // condition fails; a layer missing from layers hides nothing.
        const auto layer = layout_.layers.constFind(text.layer);
        if ((layer != layout_.layers.constEnd() && !layer->holds(context)) || !text.condition.holds(context))
            continue;
        const QFont font = toFont(text.font);
        const QFontMetricsF metrics(font, device_);
        painter_->setFont(font);
        painter_->setPen(text.font.color);
        const double width = px(text.rect.width());
        double y = px(text.rect.top());
        // A box less than two lines high counts as a one-line box.
        const bool oneLine = px(text.rect.height()) < 2 * metrics.height();
        for (const TextLine& line : text.lines) {
            QString printed = line.text.evaluate(context).display(layout_.decimals);
            if (line.optimSpaces)
                printed = optimised(printed);
            // Each line is drawn in an area as tall as needed (1e6), so only the object's width
            // limits it; the next line starts below the height this one used.
            const QRectF area(px(text.rect.left()), y, width, 1e6);
            const double advance = metrics.horizontalAdvance(printed);
            if (oneLine && advance > width && width > 0) {
                // A box one line high keeps its text on that line: wrapped,
                // the end ("Pagina n° 10") would fall outside the box.
                QFont smaller = font;
                // The text shrinks by room over advance, but not below 4 points: "Pagina n° 10"
                // needing 150 px in a 100 px box at 9 pt prints at 6 pt.
                smaller.setPointSizeF(std::max(4.0, font.pointSizeF() * width / advance));
                painter_->setFont(smaller);
                painter_->drawText(area, horizontal(line.align) | Qt::AlignTop | Qt::TextSingleLine, printed);
                painter_->setFont(font);
                y += metrics.height();
                continue;
            }
            // The wrapped height is measured first so that the next line starts below it. It never
            // counts less than one line, so an empty text still takes a line.
            const QRectF used = metrics.boundingRect(area, Qt::TextWordWrap | horizontal(line.align), printed);
            painter_->drawText(area, Qt::TextWordWrap | horizontal(line.align) | Qt::AlignTop, printed);
            y += std::max(used.height(), metrics.height());
        }
    }
}

} // namespace reportengine
