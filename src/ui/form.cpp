#include "ui/form.h"

#include "ui/guard.h"
#include "ui/nested_loop.h"
#include "ui/script_access.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QShowEvent>

namespace ui {


Form::Form(QWidget* owner)
    : QDialog(owner)
{
    setBorderStyle(BorderStyle::Sizeable);
}

Form::~Form()
{
    // Children die after this destructor; their events must not reach a
    // form that is no longer whole.
    if (qApp)
        qApp->removeEventFilter(this);
}

int Form::left() const { return pos().x(); }
int Form::top() const { return pos().y(); }
int Form::formWidth() const { return width(); }
int Form::formHeight() const { return height(); }

void Form::setLeft(int v) { move(v, top()); }
void Form::setTop(int v) { move(left(), v); }
void Form::setFormWidth(int v) { resizeForm(v, height()); }
void Form::setFormHeight(int v) { resizeForm(width(), v); }

void Form::setBounds(int left, int top, int width, int height)
{
    move(left, top);
    resizeForm(width, height);
}

void Form::setClientSize(int width, int height)
{
    resizeForm(width, height);
}

bool Form::fixedSize() const
{
    return borderStyle_ != BorderStyle::Sizeable;
}

void Form::resizeForm(int width, int height)
{
    // A fixed size is pinned once the form has been shown; until then the
    // size may still change freely.
    if (fixedSize() && shownOnce_)
        setFixedSize(width, height);
    else
        resize(width, height);
}

void Form::centre()
{
    QScreen* screen = this->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void Form::applyPosition()
{
    if (position_ == Position::ScreenCenter) {
        centre();
    } else if (position_ == Position::OwnerCenter) {
        const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
        if (!owner) {
            centre();
            return;
        }
        const QRect frame = owner->frameGeometry();
        move(frame.x() + (frame.width() - width()) / 2, frame.y() + (frame.height() - height()) / 2);
    }
}

void Form::setMinMaxButtons(bool on)
{
    minMaxButtons_ = on;
    setBorderStyle(borderStyle_);
}

void Form::setBorderStyle(BorderStyle style)
{
    const bool wasFixed = fixedSize() && shownOnce_;
    borderStyle_ = style;
    const Qt::WindowFlags titleBar = Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    Qt::WindowFlags flags;
    switch (style) {
    case BorderStyle::Sizeable:
        flags = Qt::Window | titleBar;
        if (minMaxButtons_)
            flags |= Qt::WindowMinMaxButtonsHint;
        break;
    case BorderStyle::Dialog:
        flags = Qt::Dialog | titleBar | Qt::MSWindowsFixedSizeDialogHint;
        break;
    case BorderStyle::Single:
        flags = Qt::Window | titleBar | Qt::MSWindowsFixedSizeDialogHint;
        if (minMaxButtons_)
            flags |= Qt::WindowMinMaxButtonsHint;
        break;
    case BorderStyle::None:
        flags = Qt::Window | Qt::FramelessWindowHint;
        break;
    case BorderStyle::ToolWindow:
        flags = Qt::Tool | titleBar;
        break;
    }
    const bool visible = isVisible();
    setWindowFlags(flags);
    if (fixedSize() && shownOnce_) {
        setFixedSize(size());
    } else if (wasFixed) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    if (visible)
        show();
}

void Form::setKeyPreview(bool on)
{
    if (on == keyPreview_)
        return;
    keyPreview_ = on;
    // Watching the whole application sees a key before the focused control,
    // however deep it sits and whenever it was added.
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void Form::setButtonResult(QAbstractButton* button, ModalResult result)
{
    connect(button, &QAbstractButton::clicked, this, [this, result] { setModalResult(result); });
}

void Form::setDefaultButton(QPushButton* button)
{
    if (defaultButton_)
        defaultButton_->setDefault(false);
    defaultButton_ = button;
    if (button)
        button->setDefault(true);
}

void Form::setCancelButton(QAbstractButton* button)
{
    cancelButton_ = button;
}

void Form::setModalResult(ModalResult result)
{
    modalResult_ = result;
    if (result != mrNone && inModal_)
        endModal();
}

CloseAction Form::askClose()
{
    CloseAction action = CloseAction::Hide;
    // A hook that fails keeps the form open, as an exception in a close
    // handler would.
    if (!guarded([&] { formClose(action); }))
        action = CloseAction::None;
    return action;
}

bool Form::endModal()
{
    // No result yet: the form is being closed some other way than a button.
    if (modalResult_ == mrNone && !withoutResult_)
        modalResult_ = mrCancel;
    if (busy_ > 0) {
        postponeClose();
        return true;
    }
    const CloseAction action = askClose();
    if (action == CloseAction::None) {
        modalResult_ = mrNone;
        return false;
    }
    freeAfterModal_ = action == CloseAction::Free;
    QScopedValueRollback<bool> ending(ending_, true);
    QDialog::done(modalResult_);
    return true;
}

void Form::postponeClose()
{
    // Hiding also ends this form's own modal loop, if it runs one.
    closePending_ = true;
    hide();
}

void Form::leaveNestedLoop()
{
    if (--busy_ > 0 || !closePending_)
        return;
    // The handler is still unwinding: the close runs once it has returned.
    QMetaObject::invokeMethod(this, [this] { finishPostponedClose(); }, Qt::QueuedConnection);
}

void Form::finishPostponedClose()
{
    if (!closePending_ || busy_ > 0)
        return;
    closePending_ = false;
    if (inModal_)
        endModal();
    else
        close();
}

ModalResult Form::ShowModal()
{
    // The loop may outlive this form (its owner freed it meanwhile) or the
    // window whose handler called it: nothing below touches a freed form,
    // and the caller stops when its window is going.
    const QPointer<Form> self(this);
    NestedLoop loop(this, NestedLoop::openerOf(parentWidget()));
    modalResult_ = mrNone;
    freeAfterModal_ = false;
    const bool wasModal = inModal_;
    inModal_ = true;
    const auto leaveModal = qScopeGuard([&] {
        if (self)
            inModal_ = wasModal;
    });
    if (!testing::ScriptAccess::installed()) {
        exec();
    } else {
        // What exec would do, with the test's handler in place of the user.
        const QPointer<QWidget> previouslyActive = QApplication::activeWindow();
        show();
        QApplication::setActiveWindow(this);
        testing::ScriptAccess::runModal(*this);
        if (self && isVisible() && !endModal()) {
            testing::reportFailure(QStringLiteral("Modal form \"%1\" refused to close after its script step")
                                       .arg(objectName()));
            QScopedValueRollback<bool> ending(ending_, true);
            QDialog::done(mrCancel);
            modalResult_ = mrCancel;
        }
        if (previouslyActive && previouslyActive->isVisible())
            QApplication::setActiveWindow(previouslyActive);
    }
    if (!self) {
        loop.stopIfClosed();
        return mrCancel;
    }
    // Closed while one of its own handlers waited: the close is due now.
    if (closePending_ && busy_ == 0)
        finishPostponedClose();
    if (freeAfterModal_)
        deleteLater();
    loop.stopIfClosed();
    return modalResult_;
}

void Form::closeWithoutResult()
{
    if (!inModal_) {
        close();
        return;
    }
    QScopedValueRollback<bool> withoutResult(withoutResult_, true);
    modalResult_ = mrNone;
    endModal();
}

void Form::Show()
{
    show();
    raise();
    activateWindow();
}

void Form::done(int result)
{
    if (ending_) {
        QDialog::done(result);
        return;
    }
    // accept() / reject() from a control: the same as a modal result.
    if (inModal_)
        setModalResult(result == QDialog::Rejected ? mrCancel : ModalResult(result));
    else
        close();
}

void Form::closeEvent(QCloseEvent* event)
{
    if (busy_ > 0) {
        postponeClose();
        event->ignore();
        return;
    }
    if (inModal_) {
        // Closing a modal form through its frame answers Cancel.
        if (endModal())
            event->accept();
        else
            event->ignore();
        return;
    }
    switch (askClose()) {
    case CloseAction::None:
        event->ignore();
        break;
    case CloseAction::Minimize:
        event->ignore();
        showMinimized();
        break;
    case CloseAction::Hide:
        event->accept();
        break;
    case CloseAction::Free:
        event->accept();
        deleteLater();
        break;
    }
}

void Form::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    if (!shownOnce_) {
        shownOnce_ = true;
        applyPosition();
        // A button made default before showing is the form's default button.
        // QDialog makes some button default as it shows, whether the form
        // wants one or not: that happens after this and is not taken.
        if (!defaultButton_) {
            for (QPushButton* button : findChildren<QPushButton*>()) {
                if (button->isDefault() && button->window() == this) {
                    defaultButton_ = button;
                    break;
                }
            }
        }
    }
    if (fixedSize())
        setFixedSize(size());
    guarded([this] { formShow(); });
}

bool Form::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        guarded([this] { formActivate(); });
    return handled;
}

void Form::keyPressEvent(QKeyEvent* event)
{
    // Only the buttons named for it answer Enter and Escape; QDialog would
    // otherwise pick a default button and close on Escape by itself.
    QAbstractButton* button = nullptr;
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            button = defaultButton_;
        else if (event->key() == Qt::Key_Escape)
            button = cancelButton_;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        if (button && button->isVisible() && button->isEnabled())
            button->click();
        else
            event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    const bool isKey = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (!keyPreview_ || !isKey || event == resending_ || !watched->isWidgetType())
        return QDialog::eventFilter(watched, event);
    auto* target = static_cast<QWidget*>(watched);
    if (target != this && !isAncestorOf(target))
        return QDialog::eventFilter(watched, event);

    auto* keyEvent = static_cast<QKeyEvent*>(event);
    int key = keyEvent->key();
    guarded([&] {
        if (event->type() == QEvent::KeyPress)
            formKeyDown(key, keyEvent->modifiers());
        else
            formKeyUp(key, keyEvent->modifiers());
    });
    if (key != 0) {
        // The control gets the event now, so that when it passes the key up
        // to its parents the form does not preview it a second time.
        const QPointer<Form> self(this);
        const QPointer<QWidget> receiver(target);
        QEvent* const outer = resending_;
        resending_ = event;
        if (receiver)
            QCoreApplication::sendEvent(receiver, event);
        if (self)
            resending_ = outer;
    }
    event->accept();
    return true;
}

} // namespace ui
