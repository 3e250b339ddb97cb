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

    // Shows text and percent (kept within 0..100); the screen is brought up
    // to date at most a few times a second, so a fast print is not slowed.
    void setProgress(const QString& text, int percent);
    QString text() const;
    int percent() const;

private:
    QLabel* text_;
    QProgressBar* bar_;
    QElapsedTimer sinceRepaint_;
};

} // namespace reportengine
