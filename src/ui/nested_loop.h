#pragma once
// Nested event loops of a handler: modal forms, message boxes, common
// dialogs. While one runs, the host may close any window, the window whose
// handler waits included (the user logging out, the end of a script,
// SIGTERM). Two rules keep that safe:
//
// - A ui::Form whose handler waits in a nested loop does not close at
//   once: it hides, and its close (formClose, freeing) runs once that
//   handler has returned, so no handler ever runs on a freed window.
// - After the loop, stopIfClosed throws WindowClosed when the window the
//   handler belongs to is closing or gone, or the loop's own window was
//   freed meanwhile; the handler guard lets it pass without a word, so no
//   line after the loop works on a window that is going away. It throws
//   only for code that runs under the guard (ui::guarded) with no event
//   loop in between: an exception must never cross Qt's own frames, so an
//   unguarded slot carries on, on a window that is closing but whole.
#include <QPointer>
#include <QWidget>

namespace ui {

class Form;

// Not a std::exception on purpose: a handler that catches those to show an
// error and carry on must not carry on here.
struct WindowClosed {};

class NestedLoop {
public:
    // loopWindow runs the loop (null when it has none of its own); opener
    // is the window whose handler waits for it (null when unknown).
    NestedLoop(QWidget* loopWindow, QWidget* opener);
    ~NestedLoop();
    NestedLoop(const NestedLoop&) = delete;
    NestedLoop& operator=(const NestedLoop&) = delete;

    // Throws WindowClosed when the handler must not go on.
    void stopIfClosed() const;

    // The window a dialog with this parent is opened over.
    static QWidget* openerOf(QWidget* parent);

private:
    QPointer<QWidget> loopWindow_;
    bool hadLoopWindow_;
    QPointer<QWidget> opener_;
    bool hadOpener_;
    QPointer<Form> openerForm_;
    bool guardedCaller_;
};

namespace detail {
// Marks the code it spans as running under the handler guard, until a
// nested loop starts; used by ui::guarded.
class GuardedScope {
public:
    GuardedScope();
    ~GuardedScope();
    GuardedScope(const GuardedScope&) = delete;
    GuardedScope& operator=(const GuardedScope&) = delete;

private:
    bool previous_;
};
} // namespace detail

} // namespace ui
