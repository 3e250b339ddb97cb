#pragma once
// The box that shows how far a print has got, open from the start of the
// print to its end. Its one button, "Interrompi" (or Escape, or closing the
// box), asks the print to stop; the print reads stopped() and ends.
//
// Controls: LabelProgressText, ProgressBar, ButtonInterrompi.
#include "ui/form.h"

#include <QElapsedTimer>

class QLabel;
class QProgressBar;

namespace reportengine {

class ProgressBox : public ui::Form {
    Q_OBJECT
public:
    // The box blocks the other windows while it is open: the print lets
    // the event loop run from setProgress, and only the box may act then.
    ProgressBox(QWidget* owner, const QString& caption);

    // Takes text and percent (kept within 0..100). The controls show them at
    // the next pass of the event loop, which the box runs on the first call
    // and then at most a few times a second: a print calls this for every
    // row, and a progress bar repaints itself at once on every change of
    // its value. A press of "Interrompi" is seen in such a pass.
    void setProgress(const QString& text, int percent);
    // What the box has been told last.
    QString text() const { return text_; }
    int percent() const { return percent_; }
    // Whether the user asked the print to stop.
    bool stopped() const { return stopped_; }

protected:
    void formClose(ui::CloseAction& action) override;

private:
    void showProgress();

    QLabel* label_;
    QProgressBar* bar_;
    QString text_;
    int percent_ = 0;
    bool showPending_ = false;
    bool stopped_ = false;
    QElapsedTimer sinceRepaint_;
};

} // namespace reportengine
