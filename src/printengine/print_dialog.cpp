/*
 * Shows the system print dialog unless a test has set an answer function, which then decides in
 * its place. The function lives in one static that askToPrint and setPrintAnswer share.
 */
#include "printengine/print_dialog.h"

#include "ui/nested_loop.h"

#include <QPrintDialog>
#include <QPrinter>

namespace printengine {

namespace {

std::function<bool(QPrinter&)>& printAnswer()
{
    static std::function<bool(QPrinter&)> answer;
    return answer;
}

} // namespace

bool askToPrint(QPrinter& printer, QWidget* parent)
{
    // An empty std::function tests false, so clearing the answer brings the real dialog back.
    if (printAnswer())
        return printAnswer()(printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Stampa"));
    ui::NestedLoop loop(&dialog, ui::NestedLoop::openerOf(parent));
    const int result = dialog.exec();
    loop.stopIfClosed();
    return result == QDialog::Accepted;
}

} // namespace printengine

namespace printengine::testing {

void setPrintAnswer(std::function<bool(QPrinter&)> answer)
{
    printAnswer() = std::move(answer);
}

} // namespace printengine::testing
