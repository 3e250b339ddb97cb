#pragma once
// How the UI layer consults the installed test script. Private to src/ui.
#include "ui/testing.h"

namespace ui::testing {

struct ScriptAccess {
    static bool installed();
    // Records the box and returns the script's answer (mrCancel, after
    // reporting, when the script expected something else).
    static ModalResult answerMessage(const QString& text, MessageKind kind, MessageButtons buttons);
    // Runs the script's handler for form; false, after reporting, when the
    // script expected something else (the handler is not run then).
    static bool runModal(Form& form);

private:
    // What the script waits for next, for failure reports.
    static QString nextStep(const Script& script);
};

// Sends text to the failure handler.
void reportFailure(const QString& text);

} // namespace ui::testing

namespace ui {
// True when one of buttons gives result.
bool buttonsOffer(MessageButtons buttons, ModalResult result);
}
