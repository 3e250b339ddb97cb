#pragma once
// Controls made with their design name, as every form of the module names
// them for its handlers, tests and scripts.
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace ui {

// A push button that Enter presses only when the form makes it its default
// button. With a text margin above 0 it is never narrower than its caption
// (without the mnemonic "&") plus that many pixels.
QPushButton* namedButton(QWidget* parent, const QString& name, const QString& text, int textMargin = 0);

QLabel* namedLabel(QWidget* parent, const QString& name, const QString& text);

} // namespace ui
