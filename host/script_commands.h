#pragma once
// What each script command looks for and does, apart from when it runs.
#include "script.h"

#include <QString>
#include <functional>

namespace host {

struct StepResult {
    enum class Status { Done, Waiting, Failed };
    Status status = Status::Done;
    // Waiting: what is missing; Failed: what was expected and what was seen.
    QString message;
    // The input the step makes, run once the runner has moved on: it may
    // open a modal loop that the next steps then run in.
    std::function<void()> action;
    int delayMs = -1; // before the next step; -1 is the usual pause
};

// Looks at the application's windows now and says what step finds; runs
// nothing the user would see except a screenshot, which is taken here.
StepResult evaluateStep(const ScriptStep& step);

} // namespace host
