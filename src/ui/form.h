#pragma once
#include "ui/message_box.h"

#include <QDialog>
#include <QString>

namespace ui {

enum class CloseAction { None, Hide, Free, Minimize };
enum class BorderStyle { Sizeable, Dialog, Single, None, ToolWindow };
enum class Position { Designed, ScreenCenter, OwnerCenter };

// A window of the module: a QDialog with the classic form vocabulary.
// Geometry is the frame's outer rectangle in pixels (left, top, width,
// height); client size is the inner area. ShowModal returns the modal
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
    void setKeyPreview(bool on) { keyPreview_ = on; }
    bool keyPreview() const { return keyPreview_; }

    ModalResult modalResult() const { return modalResult_; }
    // Setting a result other than mrNone while the form is modal closes it.
    void setModalResult(ModalResult result);

    // Shows the form modally and returns its modal result. Under a test
    // script the test's handler for this form runs instead of a loop.
    ModalResult ShowModal();
    // Shows the form without waiting.
    void Show();
    bool isModal() const { return inModal_; }

protected:
    // Called when the form is about to close; the action starts as Hide.
    virtual void formClose(CloseAction& action) {}
    // Called when the form is shown / activated.
    virtual void formShow() {}
    virtual void formActivate() {}

    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ModalResult modalResult_ = mrNone;
    Position position_ = Position::Designed;
    BorderStyle borderStyle_ = BorderStyle::Sizeable;
    bool keyPreview_ = false;
    bool inModal_ = false;
    bool shownOnce_ = false;
};

} // namespace ui
