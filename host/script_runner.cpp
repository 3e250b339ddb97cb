#include "script_runner.h"

#include "widget_lookup.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace host {

ScriptRunner::ScriptRunner(std::vector<ScriptStep> steps, ScriptOptions options, QObject* parent)
    : QObject(parent)
    , steps_(std::move(steps))
    , options_(options)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &ScriptRunner::tick);
}

void ScriptRunner::start()
{
    if (!finished_)
        schedule(0);
}

void ScriptRunner::schedule(int delayMs)
{
    // Restarting the single-shot timer gives it a fresh timer id, so it
    // fires in a nested loop even while an earlier tick is still running.
    timer_.start(delayMs);
}

void ScriptRunner::finish(std::optional<ScriptFailure> failure)
{
    if (finished_)
        return;
    finished_ = true;
    failure_ = std::move(failure);
    timer_.stop();
    emit finished();
}

void ScriptRunner::tick()
{
    if (finished_)
        return;
    if (next_ >= steps_.size()) {
        finish(std::nullopt);
        return;
    }
    const ScriptStep& step = steps_[next_];
    const auto failAt = [&](const QString& message) { finish(ScriptFailure{step.line, step.source, message}); };

    StepResult result;
    try {
        result = evaluateStep(step);
    } catch (const std::exception& error) {
        failAt(QStringLiteral("errore: %1").arg(QString::fromUtf8(error.what())));
        return;
    }
    switch (result.status) {
    case StepResult::Status::Failed:
        failAt(result.message);
        return;
    case StepResult::Status::Waiting:
        if (!isWaiting_) {
            isWaiting_ = true;
            waiting_.start();
        }
        if (waiting_.elapsed() >= options_.timeoutMs) {
            QString message = QStringLiteral("attesa scaduta dopo %1 ms: %2").arg(options_.timeoutMs).arg(result.message);
            // An unexpected box is the usual reason nothing else turns up.
            if (const QMessageBox* box = visibleMessageBox())
                message += QStringLiteral(" (messaggio visibile: %1)").arg(quoteScriptText(box->text()));
            failAt(message);
            return;
        }
        schedule(options_.pollMs);
        return;
    case StepResult::Status::Done:
        break;
    }

    isWaiting_ = false;
    ++next_;
    schedule(result.delayMs < 0 ? options_.stepDelayMs : result.delayMs);
    if (!result.action)
        return;
    // The action may run a modal loop in which the following steps, or the
    // end of the script, happen before it returns.
    const QPointer<ScriptRunner> self(this);
    const ScriptStep acted = step;
    try {
        result.action();
    } catch (const std::exception& error) {
        if (self)
            finish(ScriptFailure{acted.line, acted.source,
                                 QStringLiteral("errore: %1").arg(QString::fromUtf8(error.what()))});
    }
}

void closeOpenWindows()
{
    // Innermost modal window first: ending its loop lets the code that
    // opened it carry on, possibly into the next one out.
    QWidget* previous = nullptr;
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (modal == previous)
            break; // it refused to close
        previous = modal;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(QDialog::Rejected);
        else
            modal->close();
    }
    QList<QPointer<QWidget>> windows;
    for (QWidget* top : QApplication::topLevelWidgets())
        windows << top;
    for (const QPointer<QWidget>& window : windows) {
        if (window && window->isVisible())
            window->close();
    }
}

} // namespace host
