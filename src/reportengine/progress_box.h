#pragma once
// The box that shows how far a print has got, open from the start of the
// print to its end. It does not wait for the user and has no buttons.
//
// Controls: LabelProgressText, ProgressBar.
#include "ui/form.h"

#include <QElapsedTimer>

class QLabel;
class QProgressBar;

namespace reportengine {

class ProgressBox : public ui::Form {
    Q_OBJECT
public:
    ProgressBox(QWidget* owner, const QString& caption);

    // Takes text and percent (kept within 0..100). The controls show them at
    // the next pass of the event loop, and the box runs such a pass at most
    // a few times a second: a print calls this for every row, and a
    // progress bar repaints itself at once on every change of its value.
    void setProgress(const QString& text, int percent);
    // What the box has been told last.
    QString text() const { return text_; }
    int percent() const { return percent_; }

private:
    void showProgress();

    QLabel* label_;
    QProgressBar* bar_;
    QString text_;
    int percent_ = 0;
    bool showPending_ = false;
    QElapsedTimer sinceRepaint_;
};

} // namespace reportengine
