/*
 * Shows the colour dialog or, while a ColorDialogAnswer lives, lets the innermost one answer.
 * g_answer points at that answer, and each answer keeps the one it replaced, so the answers form a
 * stack.
 */
#include "ui/color_dialog.h"

#include "ui/nested_loop.h"

#include <QColorDialog>

namespace ui {

namespace {

testing::ColorDialogAnswer* g_answer = nullptr;

} // namespace

QColor chooseColor(QWidget* parent, const QColor& initial, bool* ok)
{
    std::optional<QColor> chosen;
    if (g_answer) {
        ++g_answer->calls_;
        g_answer->lastInitial_ = initial;
        if (g_answer->answer_)
            chosen = g_answer->answer_(initial);
    } else {
        NestedLoop loop(nullptr, NestedLoop::openerOf(parent));
        const QColor picked = QColorDialog::getColor(initial, parent);
        loop.stopIfClosed();
        // Cancel gives an invalid colour, which leaves chosen empty.
        if (picked.isValid())
            chosen = picked;
    }
    if (ok)
        *ok = chosen.has_value();
    return chosen.value_or(initial);
}

} // namespace ui

namespace ui::testing {

ColorDialogAnswer::ColorDialogAnswer(ColorAnswer answer)
    : answer_(std::move(answer))
    , previous_(g_answer)
{
    g_answer = this;
}

ColorDialogAnswer::~ColorDialogAnswer()
{
    // Only the innermost answer restores its predecessor.
    if (g_answer == this)
        g_answer = previous_;
}

} // namespace ui::testing
