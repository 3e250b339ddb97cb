#pragma once
#include <QString>
#include <exception>

class QWidget;

namespace ui {

enum class MessageKind { Error, Warning, Information, Confirmation, Plain };

// Buttons, combinable; the value a message box returns is one ModalResult.
enum MessageButton : unsigned {
    ButtonOk = 1u << 0, ButtonCancel = 1u << 1, ButtonYes = 1u << 2, ButtonNo = 1u << 3,
    ButtonAbort = 1u << 4, ButtonRetry = 1u << 5, ButtonIgnore = 1u << 6,
};
using MessageButtons = unsigned;

// Results of dialogs and message boxes, with the classic values.
enum ModalResult : int {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
    mrYes = 6, mrNo = 7,
};

// Shows a modal message box and returns the button pressed (mrCancel when it
// is closed otherwise). Under a test script the box is recorded and
// answered by the script instead.
ModalResult messageBox(const QString& text, MessageKind kind,
                       MessageButtons buttons = ButtonOk, QWidget* parent = nullptr);
// The same with a caption of its own instead of the module's name.
ModalResult titledMessageBox(const QString& caption, const QString& text, MessageKind kind,
                             MessageButtons buttons = ButtonOk, QWidget* parent = nullptr);

// What a user reads about an exception: its text, or for a database
// failure its Italian reason (db::userText, which logs the engine's text).
QString exceptionText(const std::exception& error);
// The standard error display: an error box with exceptionText().
void showException(const std::exception& error);
void showError(const QString& text);

QString kindName(MessageKind kind);     // "Error", "Warning", ... for records
QString buttonsText(MessageButtons b);  // "Ok|Cancel" ...

} // namespace ui
