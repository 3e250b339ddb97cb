#pragma once
// TStatBarForm: the progress window of a long job (the export). The caller
// shows it without waiting, sets its caption and moves the gauge from 0 to
// 100 percent while it works; the window has no border icons, so the user
// cannot close it halfway.
#include "ui/form.h"

class QProgressBar;

namespace query {

class TStatBarForm : public ui::Form {
    Q_OBJECT
public:
    explicit TStatBarForm(QWidget* owner = nullptr);

    // Percent 0..100, red, filling the window.
    QProgressBar* Gauge1;

    // Moves the gauge (clamped to 0..100) and paints it at once: the job
    // runs on the UI thread and does not return to the event loop between
    // steps.
    void SettaProgresso(int percento);
};

} // namespace query
