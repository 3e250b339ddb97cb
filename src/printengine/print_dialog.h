#pragma once
// The system print dialog, behind a seam so tests can print without a user.
#include <functional>

class QPrinter;
class QWidget;

namespace printengine {

// Shows the print dialog for printer (which the dialog sets up: printer,
// pages, copies); true when the user chose to print.
bool askToPrint(QPrinter& printer, QWidget* parent);

} // namespace printengine

namespace printengine::testing {

// While set, askToPrint calls answer with the printer instead of showing the
// dialog: the answer sets the printer up (a PDF file, say) and returns
// whether to print. An empty function removes it.
void setPrintAnswer(std::function<bool(QPrinter& printer)> answer);

} // namespace printengine::testing
