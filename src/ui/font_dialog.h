#pragma once
// The font dialog behind the UI layer, so that tests can answer it.
#include <QFont>
#include <functional>
#include <optional>

class QWidget;

namespace ui {

// Shows the font dialog preset with `initial`. Returns the chosen font and
// sets *ok to true; on Cancel returns `initial` and sets *ok to false. ok
// may be null. Under a test answer the answer decides instead.
QFont chooseFont(QWidget* parent, const QFont& initial, bool* ok);

} // namespace ui

namespace ui::testing {

// Answers the font dialog in place of the user: called with the preset
// font, returns the chosen font or nothing for Cancel.
using FontAnswer = std::function<std::optional<QFont>(const QFont& initial)>;

// Installs an answer for as long as it lives, then restores the previous one.
class FontDialogAnswer {
public:
    explicit FontDialogAnswer(FontAnswer answer);
    ~FontDialogAnswer();
    FontDialogAnswer(const FontDialogAnswer&) = delete;
    FontDialogAnswer& operator=(const FontDialogAnswer&) = delete;

    int calls() const { return calls_; }

private:
    friend QFont ui::chooseFont(QWidget*, const QFont&, bool*);
    FontAnswer answer_;
    FontDialogAnswer* previous_ = nullptr;
    int calls_ = 0;
};

} // namespace ui::testing
