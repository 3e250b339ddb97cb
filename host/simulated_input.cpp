/*
 * Turns script steps into key and mouse events that QTest sends through the application, after
 * making the target's window the active one. Keys go to whichever control holds the focus in that
 * window as each one is sent, so a handler that moves the focus redirects the keys after it. Where
 * an event can delete its target, as in typing or double-clicking, a QPointer guard stops the
 * events that would follow.
 */
#include "simulated_input.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>

namespace host {

namespace {

// Where a key typed now lands: the focused control when it is in widget's
// window (a key handler may have moved the focus on), else widget itself.
QWidget* keyReceiver(QWidget* widget)
{
    // When the focus is in another window or nowhere, the chain of focus proxies below widget is
    // followed to its end.
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == widget->window())
        return focus;
    QWidget* target = widget;
    while (target->focusProxy())
        target = target->focusProxy();
    return target;
}

void activateWindowOf(QWidget* widget)
{
    QWidget* window = widget->window();
    if (QApplication::activeWindow() != window)
        QApplication::setActiveWindow(window);
}

Qt::Key keyOfCharacter(QChar c)
{
    // Newline and tab map to their own keys; any other character maps to its upper-case code
    // point, so 'a' and 'A' both give Qt::Key_A.
    if (c == QLatin1Char('\n'))
        return Qt::Key_Return;
    if (c == QLatin1Char('\t'))
        return Qt::Key_Tab;
    // Qt names a character's key by its upper-case code point.
    return Qt::Key(c.toUpper().unicode());
}

// The text a key press carries, as a keyboard would send it.
QString keyText(QKeyCombination key)
{
    // With Ctrl, Alt or Meta held the press carries no text, so Ctrl+S sends no 's' along with it.
    if (key.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return QString();
    switch (key.key()) {
    case Qt::Key_Return: return QStringLiteral("\r");
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Backspace: return QStringLiteral("\b");
    case Qt::Key_Escape: return QStringLiteral("\x1b");
    case Qt::Key_Delete: return QStringLiteral("\x7f");
    default: break;
    }
    // Codes below space and above 0xffff carry no text. Key codes are upper case, so without Shift
    // the text is lowered: Key_A gives "a", and Shift+Key_A gives "A".
    const int code = key.key();
    if (code < Qt::Key_Space || code > 0xffff)
        return QString();
    const QChar c(code);
    return (key.keyboardModifiers() & Qt::ShiftModifier) ? QString(c) : QString(c.toLower());
}

void sendKey(QWidget* widget, Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers)
{
    QTest::sendKeyEvent(QTest::Click, keyReceiver(widget), key, text, modifiers);
}

} // namespace

void focusControl(QWidget* widget)
{
    activateWindowOf(widget);
    widget->setFocus(Qt::OtherFocusReason);
}

void typeText(QWidget* widget, const QString& text)
{
    const QPointer<QWidget> guard(widget);
    focusControl(widget);
    // Checked before every character, because an earlier key such as a Return that closes a dialog
    // may delete widget.
    for (const QChar c : text) {
        if (!guard)
            return;
        // Newline and tab go as bare Return and Tab presses with no text, unlike pressKey, where
        // keyText gives them "\r" and "\t".
        const bool control = c == QLatin1Char('\n') || c == QLatin1Char('\t');
        sendKey(widget, keyOfCharacter(c), control ? QString() : QString(c), Qt::NoModifier);
    }
}

void pressKey(QWidget* widget, QKeyCombination key)
{
    focusControl(widget);
    sendKey(widget, key.key(), keyText(key), key.keyboardModifiers());
}

void clickAt(QWidget* surface, QPoint point)
{
    activateWindowOf(surface);
    QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, point);
}

void doubleClickAt(QWidget* surface, QPoint point, bool ctrl)
{
    const QPointer<QWidget> guard(surface);
    activateWindowOf(surface);
    const Qt::KeyboardModifiers modifiers = ctrl ? Qt::ControlModifier : Qt::NoModifier;
    if (ctrl)
        QTest::simulateEvent(keyReceiver(surface), true, Qt::Key_Control, modifiers, QString(), false);
    QTest::mousePress(surface, Qt::LeftButton, modifiers, point);
    // Each later event needs the surface alive, because the press or the double-click may close
    // the window that holds it.
    if (guard)
        QTest::mouseRelease(surface, Qt::LeftButton, modifiers, point);
    if (guard)
        QTest::mouseDClick(surface, Qt::LeftButton, modifiers, point);
    if (guard)
        QTest::mouseRelease(surface, Qt::LeftButton, modifiers, point);
    // Letting go of Ctrl clears the keyboard state the module reads.
    if (ctrl && guard)
        QTest::simulateEvent(keyReceiver(surface), false, Qt::Key_Control, Qt::NoModifier, QString(), false);
}

} // namespace host
