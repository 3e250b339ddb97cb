#include "ui/nested_loop.h"

#include "ui/form.h"

#include <QApplication>

namespace ui {

namespace {

// True while the running code was called by the handler guard, with no
// event loop started since.
bool g_guarded = false;

} // namespace

detail::GuardedScope::GuardedScope()
    : previous_(g_guarded)
{
    g_guarded = true;
}

detail::GuardedScope::~GuardedScope()
{
    g_guarded = previous_;
}

NestedLoop::NestedLoop(QWidget* loopWindow, QWidget* opener)
    : loopWindow_(loopWindow)
    , hadLoopWindow_(loopWindow != nullptr)
    , opener_(opener)
    , hadOpener_(opener != nullptr)
    , openerForm_(qobject_cast<Form*>(opener))
    , guardedCaller_(g_guarded)
{
    // What runs inside the loop is guarded only if it calls the guard.
    g_guarded = false;
    if (openerForm_)
        openerForm_->enterNestedLoop();
}

NestedLoop::~NestedLoop()
{
    g_guarded = guardedCaller_;
    if (openerForm_)
        openerForm_->leaveNestedLoop();
}

void NestedLoop::stopIfClosed() const
{
    if (!guardedCaller_)
        return;
    if ((hadLoopWindow_ && !loopWindow_) || (hadOpener_ && !opener_)
        || (openerForm_ && openerForm_->closePending()))
        throw WindowClosed{};
}

QWidget* NestedLoop::openerOf(QWidget* parent)
{
    if (parent)
        return parent->window();
    return QApplication::activeWindow();
}

} // namespace ui
