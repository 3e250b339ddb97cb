#pragma once
#include "ui/message_box.h"

#include <QDialog>
#include <QPointer>
#include <QString>

class QAbstractButton;
class QPushButton;

namespace ui {

enum class CloseAction { None, Hide, Free, Minimize };
enum class BorderStyle { Sizeable, Dialog, Single, None, ToolWindow };
enum class Position { Designed, ScreenCenter, OwnerCenter };

// A window of the module: a QDialog with the classic form vocabulary.
// Geometry in pixels: left and top place the window on the desktop (its
// frame's corner); width and height are the window's own size. The window
// manager's decoration is not counted, since it is unknown until the window
// is shown: so numbers set before showing read back the same afterwards,
// and a saved position restores exactly. ShowModal returns the modal
// result; a button with a modal result closes the form with it.
// Closing runs formClose(action): the form decides what closing does
// (Hide by default, Free deletes it later, None keeps it open).
class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget* owner = nullptr);
    ~Form() override;

    QString caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }

    int left() const;
    int top() const;
    int formWidth() const;
    int formHeight() const;
    void setLeft(int v);
    void setTop(int v);
    void setFormWidth(int v);
    void setFormHeight(int v);
    void setBounds(int left, int top, int width, int height);
    void setClientSize(int width, int height);

    void setPosition(Position position) { position_ = position; }
    Position position() const { return position_; }
    void centre(); // on the screen
    void setBorderStyle(BorderStyle style);
    BorderStyle borderStyle() const { return borderStyle_; }
    // Minimise and maximise buttons beside the close box (a window with
    // only the system menu has none); on by default.
    void setMinMaxButtons(bool on);
    bool minMaxButtons() const { return minMaxButtons_; }
    // With key preview on, key presses and releases aimed at any control of
    // the form reach formKeyDown / formKeyUp first.
    void setKeyPreview(bool on);
    bool keyPreview() const { return keyPreview_; }

    ModalResult modalResult() const { return modalResult_; }
    // Setting a result other than mrNone while the form is modal closes it.
    void setModalResult(ModalResult result);

    // Shows the form modally and returns its modal result. Under a test
    // script the test's handler for this form runs instead of a loop.
    ModalResult ShowModal();
    // Ends a modal form with no result at all (ShowModal returns mrNone),
    // which a form's caller may tell apart from Cancel.
    void closeWithoutResult();
    // Clicking button sets the form's modal result (so a modal form closes).
    void setButtonResult(QAbstractButton* button, ModalResult result);
    // Enter, when the focused control does not use it, clicks the default
    // button (this one, or a push button made default before the form was
    // first shown); Escape clicks the cancel button. Without one, the key
    // does nothing.
    void setDefaultButton(QPushButton* button);
    void setCancelButton(QAbstractButton* button);
    // Shows the form without waiting.
    void Show();
    bool isModal() const { return inModal_; }

    // A handler of this form waits in a nested loop (ui/nested_loop.h):
    // until it returns, closing the form only hides it.
    void enterNestedLoop() { ++busy_; }
    void leaveNestedLoop();
    // Closed while a handler waited; the close itself is still to come.
    bool closePending() const { return closePending_; }

protected:
    // Called when the form is about to close; the action starts as Hide.
    virtual void formClose(CloseAction& action) {}
    // Called when the form is shown / activated.
    virtual void formShow() {}
    virtual void formActivate() {}
    // Key preview: a key pressed or released on any control of the form.
    // Setting key to 0 keeps the control from seeing it.
    virtual void formKeyDown(int& key, Qt::KeyboardModifiers modifiers) {}
    virtual void formKeyUp(int& key, Qt::KeyboardModifiers modifiers) {}

    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs formClose and, unless the form refuses, ends the modal state.
    bool endModal();
    CloseAction askClose();
    void resizeForm(int width, int height);
    void applyPosition();
    bool fixedSize() const;
    void postponeClose();
    void finishPostponedClose();

    ModalResult modalResult_ = mrNone;
    Position position_ = Position::Designed;
    BorderStyle borderStyle_ = BorderStyle::Sizeable;
    bool keyPreview_ = false;
    bool minMaxButtons_ = true;
    bool inModal_ = false;
    bool shownOnce_ = false;
    bool withoutResult_ = false;  // inside closeWithoutResult
    bool ending_ = false;         // inside endModal's own QDialog::done
    bool freeAfterModal_ = false; // formClose chose Free while modal
    QEvent* resending_ = nullptr; // the key event key preview passes on
    int busy_ = 0;                // handlers of this form in nested loops
    bool closePending_ = false;   // closed while busy, not yet for real
    QPointer<QPushButton> defaultButton_;
    QPointer<QAbstractButton> cancelButton_;
};

} // namespace ui
