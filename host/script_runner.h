#pragma once
// Runs an automation script against the windows of the running application.
#include "script.h"
#include "script_commands.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <optional>
#include <vector>

namespace host {

struct ScriptOptions {
    int timeoutMs = 10000; // longest wait for a window, control or message box
    int pollMs = 20;       // how often a waiting step looks again
    int stepDelayMs = 10;  // pause between steps, so posted events are handled
};

// Runs steps one at a time from a timer on the UI thread. Because timers
// fire inside every event loop, the script goes on while a modal dialog or
// message box runs its own loop: a step that opens one returns only when it
// closes, and meanwhile the next steps run inside that loop.
//
// A step that cannot find its window, control or message box yet (or finds
// its control disabled or behind a modal window) looks again until
// timeoutMs has passed. A check that finds something else fails at once.
// The first failure, or the end of the script, stops the runner and emits
// finished exactly once; what remains open stays open (see
// closeOpenWindows).
class ScriptRunner : public QObject {
    Q_OBJECT
public:
    explicit ScriptRunner(std::vector<ScriptStep> steps, ScriptOptions options = {},
                          QObject* parent = nullptr);

    // Schedules the first step; returns at once.
    void start();
    bool isFinished() const { return finished_; }
    // Why the script stopped early; empty once it ran to the end.
    const std::optional<ScriptFailure>& failure() const { return failure_; }

signals:
    void finished();

private:
    void tick();
    void finish(std::optional<ScriptFailure> failure);
    void schedule(int delayMs);

    std::vector<ScriptStep> steps_;
    ScriptOptions options_;
    std::size_t next_ = 0;
    bool finished_ = false;
    std::optional<ScriptFailure> failure_;
    QTimer timer_;
    QElapsedTimer waiting_; // since the current step first looked
    bool isWaiting_ = false;
};

// Closes what a script left open: modal dialogs and message boxes from the
// innermost out (ending their loops), then every visible window. A window
// that refuses to close stays open.
void closeOpenWindows();

} // namespace host
