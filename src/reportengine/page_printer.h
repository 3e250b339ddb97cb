#pragma once
// Lays a report out on pages and writes them, one after the other, to a PDF
// file: a finished page is in the file and no longer in memory, so a print
// of any number of rows takes the same memory.
//
// A page starts with the text objects whose layer and condition hold on it
// and the list's header line at the top of the list; list lines then follow
// one under the other until the list's bottom edge.
#include "reportengine/expression.h"
#include "reportengine/report_layout.h"

#include <QString>
#include <memory>

class QPdfWriter;
class QPainter;

namespace reportengine {

class PagePrinter {
public:
    enum class Placement { Printed, Skipped, NoRoom };

    // Nothing is written before the first page starts. layout must outlive
    // the printer.
    PagePrinter(const ReportLayout& layout, const QString& pdfPath, const QString& title);
    ~PagePrinter();
    PagePrinter(const PagePrinter&) = delete;
    PagePrinter& operator=(const PagePrinter&) = delete;

    // Ends the page in progress and starts the next (the first on the first
    // call); context.page is set to its number. Throws std::runtime_error
    // when the file cannot be written.
    void startPage(EvaluationContext context);
    // The list lines whose condition holds, with the values context gives.
    // NoRoom, printing nothing, when they do not fit below the lines already
    // on the page; on a page that has no list line yet they are printed
    // anyway (cut at the bottom), so a caller that starts a new page on
    // NoRoom always gets on. Skipped when no line applies or every
    // applying line is empty and may be left out. Printed lines need a page
    // started first; without one the result is NoRoom.
    Placement printLines(EvaluationContext context);
    // Closes the file. Without a page started, nothing was written.
    void finish();

    int pages() const { return pages_; }
    bool started() const { return pages_ > 0; }

private:
    struct PreparedCell;
    struct PreparedLine;

    PreparedLine prepare(const LineLayout& line, const EvaluationContext& context) const;
    void drawLine(const PreparedLine& line, double top);
    void drawTexts(const EvaluationContext& context);
    double px(double thousandths) const;

    const ReportLayout& layout_;
    QString path_;
    QString title_;
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<QPainter> painter_;
    int pages_ = 0;
    double cursor_ = 0;      // device units below the page's top
    int linesOnPage_ = 0;
};

} // namespace reportengine
