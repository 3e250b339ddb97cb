/*
 * Shows Qt's font dialog or, while a testing::FontDialogAnswer is alive, asks the newest one
 * instead, counting every call. Answers form a stack through previous_: each constructor makes
 * itself g_answer, and its destructor restores the previous one only while it is still on top.
 */
#include "ui/font_dialog.h"

#include "ui/nested_loop.h"

#include <QFontDialog>
#include <utility>

namespace ui {

namespace {

testing::FontDialogAnswer* g_answer = nullptr;

} // namespace

QFont chooseFont(QWidget* parent, const QFont& initial, bool* ok)
{
    std::optional<QFont> chosen;
    if (g_answer) {
        ++g_answer->calls_;
        if (g_answer->answer_)
            chosen = g_answer->answer_(initial);
    } else {
        bool accepted = false;
        NestedLoop loop(nullptr, NestedLoop::openerOf(parent));
        const QFont picked = QFontDialog::getFont(&accepted, initial, parent);
        loop.stopIfClosed();
        if (accepted)
            chosen = picked;
    }
    if (ok)
        *ok = chosen.has_value();
    // Cancel, an answer holding no function, or an answer returning nothing all give back initial.
    return chosen.value_or(initial);
}

} // namespace ui

namespace ui::testing {

FontDialogAnswer::FontDialogAnswer(FontAnswer answer)
    : answer_(std::move(answer))
    , previous_(g_answer)
{
    g_answer = this;
}

FontDialogAnswer::~FontDialogAnswer()
{
    if (g_answer == this)
        g_answer = previous_;
}

} // namespace ui::testing
