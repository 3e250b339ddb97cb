#pragma once
// The record of a print made for the preview: for each page and each list
// line, the variables and fields it was drawn with. It is written beside
// the preview file while the pages are drawn, so that printing from the
// preview draws the same pages again on the printer, as text and lines,
// without going back to the data.
#include "reportengine/definitions.h"
#include "reportengine/report_layout.h"

#include <QDataStream>
#include <QSaveFile>
#include <QString>
#include <functional>

class QPrinter;

namespace reportengine {

// Where the record of the preview file previewPath lies.
QString printRecordPath(const QString& previewPath);

class PrintRecorder {
public:
    // Starts the record at path; it takes that name only on commit(). Throws
    // std::runtime_error (Italian) when the file cannot be written.
    // caseSensitive is how the print looked names up.
    PrintRecorder(const QString& path, bool caseSensitive);

    // A page started, and list lines printed, with these definitions.
    void page(const Definitions& variables, const Definitions& fields);
    void lines(const Definitions& variables, const Definitions& fields);
    // False when the record could not be completed.
    bool commit();

private:
    void write(quint8 kind, const Definitions& variables, const Definitions& fields);

    QSaveFile file_;
    QDataStream out_;
};

// Draws the pages of the record at path on printer with layout, as the
// print that made the record drew them. progress gets the percentage done
// after each step and returns false to stop; a stopped print is dropped
// (nothing printed, no output file left). False when stopped. Throws
// std::runtime_error (Italian) when the record cannot be read or the
// printer does not start.
bool replayPrintRecord(const QString& path, const ReportLayout& layout, QPrinter& printer,
                       const std::function<bool(int percent)>& progress);

} // namespace reportengine
