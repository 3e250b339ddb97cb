#pragma once
// Input as a user makes it: spontaneous key and mouse events through the
// application, so shortcuts, key preview, focus changes and the keyboard
// state the module reads all see them as real.
#include <QKeyCombination>
#include <QPoint>
#include <QString>

class QWidget;

namespace host {

// Activates widget's window and gives widget the focus, as clicking into it
// would. Precondition: no modal window blocks widget.
void focusControl(QWidget* widget);

// Focuses widget, then types text one key press and release per character.
// Each key goes where the focus is at that moment, as typing does.
void typeText(QWidget* widget, const QString& text);

// Focuses widget, then presses and releases key (with its modifiers).
void pressKey(QWidget* widget, QKeyCombination key);

// Clicks or double-clicks (press, release, double-click, release) at point,
// in surface's coordinates, with the left button; with ctrl the Ctrl key is
// held down around the clicks.
void clickAt(QWidget* surface, QPoint point);
void doubleClickAt(QWidget* surface, QPoint point, bool ctrl);

} // namespace host
