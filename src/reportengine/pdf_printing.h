#pragma once
// Sends the pages of a PDF file to a printer set up by the system print
// dialog (or its test seam, printengine/print_dialog.h).
#include <QString>

class QPrinter;

namespace reportengine {

// Every page of the PDF at path, one sheet each, drawn as a picture at the
// printer's resolution (at most 300 dots per inch). Throws
// std::runtime_error with an Italian text when the PDF cannot be read or
// the printer does not start.
void printPdf(const QString& path, QPrinter& printer);

} // namespace reportengine
