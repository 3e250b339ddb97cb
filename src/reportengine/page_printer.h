#pragma once
// Lays a report out on pages and paints them, one after the other, on a
// paged device: a PDF file (the preview) or a printer. A finished page has
// left the printer's memory, so a print of any number of rows takes the
// same memory.
//
// A page starts with the text objects whose layer and condition hold on it
// and the list's header line at the top of the list; list lines then follow
// one under the other until the list's bottom edge.
#include "reportengine/expression.h"
#include "reportengine/report_layout.h"

#include <QHash>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPdfWriter;
class QPrinter;
class QSaveFile;

namespace reportengine {

// The rules of one page (frames and separators), gathered while its lines
// are laid out and drawn together as one path when the page ends. A rule
// that continues another one on the same line (the separators of lines one
// under the other, the bottom of a line and the top of the next) extends it,
// so a page carries a few long rules in place of thousands of short ones.
class PageRules {
public:
    void addHorizontal(double y, double left, double right);
    void addVertical(double x, double top, double bottom);
    // Draws the rules gathered so far with the painter's pen and forgets them.
    void draw(QPainter& painter);
    bool isEmpty() const { return horizontal_.empty() && vertical_.empty(); }
    // The rules as they will be drawn (for tests).
    std::vector<QLineF> lines() const;

private:
    struct Run {
        double at;    // y of a horizontal rule, x of a vertical one
        double from;
        double to;
    };
    static void add(std::vector<Run>& runs, QHash<qint64, std::size_t>& open, double at, double from, double to);

    std::vector<Run> horizontal_;
    std::vector<Run> vertical_;
    // The run each line position may still extend, by position in 1/1024
    // device units (positions come from the same sums, so they match).
    QHash<qint64, std::size_t> openHorizontal_;
    QHash<qint64, std::size_t> openVertical_;
};

class PagePrinter {
public:
    enum class Placement { Printed, Skipped, NoRoom };

    // Pages into a new PDF file at pdfPath. Nothing is written before the
    // first page starts. layout must outlive the printer.
    PagePrinter(const ReportLayout& layout, const QString& pdfPath, const QString& title);
    // Pages straight onto printer (as vectors and text, not pictures); the
    // printer takes the project's page size and orientation. printer and
    // layout must outlive this object.
    PagePrinter(const ReportLayout& layout, QPrinter& printer);
    ~PagePrinter();
    PagePrinter(const PagePrinter&) = delete;
    PagePrinter& operator=(const PagePrinter&) = delete;

    // Ends the page in progress and starts the next (the first on the first
    // call); context.page is set to its number. Throws std::runtime_error
    // when the file cannot be written or the printer does not start.
    void startPage(EvaluationContext context);
    // The list lines whose condition holds, with the values context gives.
    // NoRoom, printing nothing, when they do not fit below the lines already
    // on the page; on a page that has no list line yet they are printed
    // anyway (cut at the bottom), so a caller that starts a new page on
    // NoRoom always gets on. Skipped when no line applies or every
    // applying line is empty and may be left out. Printed lines need a page
    // started first; without one the result is NoRoom.
    Placement printLines(EvaluationContext context);
    // Ends the last page and closes the file (the printer prints). Without a
    // page started, nothing was written. False when the device reports that
    // the pages could not be completed. Files (the PDF, or a printer's
    // output file) are written under a working name and take their own
    // name only here.
    bool finish();
    // Drops the pages: nothing is printed, no file is left, an earlier file
    // of the same name stays. The destructor does this when finish() was
    // not called.
    void abort();

    int pages() const { return pages_; }
    bool started() const { return pages_ > 0; }

private:
    struct CellStyle;
    struct LineStyle;
    struct PreparedCell;
    struct PreparedLine;

    void begin();
    void discard();
    const LineStyle& styleOf(const LineLayout& line);
    void prepare(const LineLayout& line, const EvaluationContext& context, PreparedLine& prepared);
    void drawLine(const PreparedLine& line, double top);
    void drawTexts(const PreparedLine& line, const std::vector<QRectF>& areas);
    void drawClipped(const PreparedCell& cell, const QRectF& area, const QRectF& textArea);
    void drawShrunk(const PreparedCell& cell, const QRectF& area, const QRectF& textArea, double width);
    void drawTextObjects(const EvaluationContext& context);
    void endPage();
    void useStyle(const CellStyle& style);
    double px(double thousandths) const;

    const ReportLayout& layout_;
    QString path_;
    QString title_;
    QPrinter* printer_ = nullptr;
    QString finalOutput_; // a printer's output file while it is written under a working name
    std::unique_ptr<QSaveFile> file_;
    std::unique_ptr<QPdfWriter> writer_;
    QPagedPaintDevice* device_ = nullptr;
    std::unique_ptr<QPainter> painter_;
    double dotsPerThousandth_ = 0;
    // Fonts and metrics of every line, made once per print: building a
    // QFont and its metrics for each cell of each row cost more than
    // drawing it.
    QHash<const LineLayout*, std::shared_ptr<const LineStyle>> styles_;
    const CellStyle* current_ = nullptr; // the font and pen the painter has
    // Reused from row to row.
    std::vector<PreparedLine> pending_;
    std::vector<QRectF> areas_;
    std::vector<std::size_t> members_;
    std::vector<bool> laidOut_;
    QString joined_;
    QTextLayout textLayout_;
    PageRules rules_;
    int pages_ = 0;
    double cursor_ = 0;      // device units below the page's top
    int linesOnPage_ = 0;
};

} // namespace reportengine
