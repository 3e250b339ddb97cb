#pragma once
// The colour dialog behind the UI layer, so that tests can answer it.
#include <QColor>
#include <functional>
#include <optional>

class QWidget;

namespace ui {

// Shows the colour dialog preset with `initial`. Returns the chosen colour
// and sets *ok to true; on Cancel returns `initial` and sets *ok to false.
// ok may be null. Under a test answer the answer decides instead.
QColor chooseColor(QWidget* parent, const QColor& initial, bool* ok);

} // namespace ui

namespace ui::testing {

// Answers the colour dialog in place of the user: called with the preset
// colour, returns the chosen colour or nothing for Cancel.
using ColorAnswer = std::function<std::optional<QColor>(const QColor& initial)>;

// Installs an answer for as long as it lives, then restores the previous one.
class ColorDialogAnswer {
public:
    explicit ColorDialogAnswer(ColorAnswer answer);
    ~ColorDialogAnswer();
    ColorDialogAnswer(const ColorDialogAnswer&) = delete;
    ColorDialogAnswer& operator=(const ColorDialogAnswer&) = delete;

    // How many times the dialog was asked for, and the last preset colour.
    int calls() const { return calls_; }
    const QColor& lastInitial() const { return lastInitial_; }

private:
    friend QColor ui::chooseColor(QWidget*, const QColor&, bool*);
    ColorAnswer answer_;
    ColorDialogAnswer* previous_ = nullptr;
    int calls_ = 0;
    QColor lastInitial_;
};

} // namespace ui::testing
