#pragma once
// Test seams of the UI layer. Nothing here changes behaviour while no
// script is installed.
#include "ui/message_box.h"

#include <QString>
#include <functional>
#include <vector>

namespace ui { class Form; }

namespace ui::testing {

struct MessageRecord {
    QString text;
    MessageKind kind;
    MessageButtons buttons;
    ModalResult answer;
};

// A script of the modal interactions a test expects, in order. Each message
// box and ShowModal takes the next step; a step that does not match (or no
// step left) is reported to the failure handler with what was seen, and the
// box answers mrCancel / the form returns mrCancel.
class Script {
public:
    Script();   // installs itself
    ~Script();  // uninstalls; reports steps left unused
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    // Expects a message box whose text equals text (kind checked too when
    // given), answered with answer.
    Script& expectMessage(const QString& text, ModalResult answer = mrOk);
    Script& expectMessage(const QString& text, MessageKind kind, ModalResult answer = mrOk);
    // Expects a message box whose text contains fragment (a database error
    // whose full text the engine words).
    Script& expectMessageContaining(const QString& fragment, MessageKind kind, ModalResult answer = mrOk);
    // Expects ShowModal of the form whose objectName or class name is
    // formName; the handler fills controls and presses a button (or sets the
    // modal result); ShowModal returns the form's modal result.
    Script& expectModal(const QString& formName, std::function<void(Form&)> handler);

    const std::vector<MessageRecord>& messages() const { return messages_; }
    // Steps not yet consumed.
    int pending() const;

private:
    friend struct ScriptAccess;
    struct Step;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    std::vector<MessageRecord> messages_;
    Script* previous_ = nullptr;
};

// Where mismatches go; the test support library installs one that fails the
// running test. Default: qWarning.
void setFailureHandler(std::function<void(const QString&)> handler);

// Keyboard state seen by the module (the Ctrl key), settable by tests.
void setCtrlPressed(bool pressed);
void clearCtrlOverride();

} // namespace ui::testing

namespace ui {
// True while Ctrl is held (or as a test set it).
bool ctrlPressed();
}
