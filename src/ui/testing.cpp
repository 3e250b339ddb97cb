/*
 * Holds the test script that answers message boxes and modal forms in place of a user. Each Script
 * constructed becomes the current one and keeps the one before it, so nested scripts stack and the
 * innermost answers. ScriptAccess takes the script's steps strictly in order through next_,
 * records every message box shown, and sends each mismatch through reportFailure to the installed
 * handler or qWarning. The Ctrl override lets a test fix what ctrlPressed reports until it is
 * cleared.
 */
#include "ui/testing.h"

#include "ui/form.h"
#include "ui/script_access.h"

#include <QDebug>
#include <QGuiApplication>
#include <optional>

namespace ui::testing {

// One expected interaction, built by the expect… methods and described in failure reports.
struct Script::Step {
    enum class Type { Message, Modal };
    Type type;
    QString text; // the message's text, or the form's name
    std::optional<MessageKind> kind;
    ModalResult answer = mrOk;
    std::function<void(Form&)> handler;
    bool partial = false; // text is a part of the message's text

    bool matchesMessage(const QString& shown, MessageKind shownKind) const
    {
        // With no kind given, a box of any kind matches. A partial step matches any text
        // containing it, so "not found" matches "Customer not found".
        return type == Type::Message && (partial ? shown.contains(text) : shown == text)
            && (!kind || *kind == shownKind);
    }

    QString describe() const
    {
        if (type == Type::Modal)
            return QStringLiteral("modal form \"%1\"").arg(text);
        if (partial)
            return QStringLiteral("a message containing \"%1\"").arg(text);
        return kind ? QStringLiteral("message \"%1\" (%2)").arg(text, kindName(*kind))
                    : QStringLiteral("message \"%1\"").arg(text);
    }
};

namespace {

// The innermost installed script, or null; Script's constructor and destructor keep this chain.
Script* g_current = nullptr;
std::optional<bool> g_ctrlOverride;

std::function<void(const QString&)>& failureHandler()
{
    // A function-local static, built on first use, so setting it never depends on the order in
    // which globals start.
    static std::function<void(const QString&)> handler;
    return handler;
}

} // namespace

QString ScriptAccess::nextStep(const Script& script)
{
    // next_ only grows while it is below the step count, so an index equal to the count means
    // every step was taken.
    return script.next_ < script.steps_.size()
        ? QStringLiteral("the script expected ") + script.steps_[script.next_].describe()
        : QStringLiteral("the script had no step left");
}

void reportFailure(const QString& text)
{
    // An empty handler means none was installed: the text goes to the log instead.
    if (failureHandler())
        failureHandler()(text);
    else
        qWarning().noquote() << text;
}

Script::Script()
    : previous_(g_current)
{
    g_current = this;
}

Script::~Script()
{
    if (g_current == this)
        g_current = previous_;
    // With two steps left, the report reads "The script ended with 2 step(s) not reached: "
    // followed by both descriptions.
    if (next_ < steps_.size()) {
        QStringList unused;
        for (std::size_t i = next_; i < steps_.size(); ++i)
            unused << steps_[i].describe();
        reportFailure(QStringLiteral("The script ended with %1 step(s) not reached: %2")
                          .arg(unused.size())
                          .arg(unused.join(QStringLiteral(", "))));
    }
}

Script& Script::expectMessage(const QString& text, ModalResult answer)
{
    steps_.push_back(Step{Step::Type::Message, text, std::nullopt, answer, {}});
    return *this;
}

Script& Script::expectMessage(const QString& text, MessageKind kind, ModalResult answer)
{
    steps_.push_back(Step{Step::Type::Message, text, kind, answer, {}});
    return *this;
}

Script& Script::expectMessageContaining(const QString& fragment, MessageKind kind, ModalResult answer)
{
    Step step{Step::Type::Message, fragment, kind, answer, {}};
    step.partial = true;
    steps_.push_back(std::move(step));
    return *this;
}

Script& Script::expectModal(const QString& formName, std::function<void(Form&)> handler)
{
    steps_.push_back(Step{Step::Type::Modal, formName, std::nullopt, mrNone, std::move(handler)});
    return *this;
}

int Script::pending() const
{
    // Never negative: next_ grows only while it is below steps_.size().
    return int(steps_.size() - next_);
}

bool ScriptAccess::installed()
{
    return g_current != nullptr;
}

ModalResult ScriptAccess::answerMessage(const QString& text, MessageKind kind, MessageButtons buttons)
{
    Script& script = *g_current;
    auto& steps = script.steps_;
    ModalResult answer = mrCancel;
    // Only the step at next_ is tried; a later step that would match does not count, so order is
    // part of what a test checks.
    const bool matches = script.next_ < steps.size() && steps[script.next_].matchesMessage(text, kind);
    if (!matches) {
        reportFailure(QStringLiteral("Unexpected message box \"%1\" (%2, %3); %4")
                          .arg(text, kindName(kind), buttonsText(buttons),
                               nextStep(script)));
    } else {
        // The step is consumed even when its answer turns out to be invalid, so the next box is
        // matched against the following step.
        const Script::Step& step = steps[script.next_++];
        if (buttonsOffer(buttons, step.answer))
            answer = step.answer;
        else
            reportFailure(QStringLiteral("The script answers message box \"%1\" with a button it does not have (%2)")
                              .arg(text, buttonsText(buttons)));
    }
    // Every box is recorded, matched or not, with the answer actually returned, so a test can
    // check messages() after a failure too.
    script.messages_.push_back(MessageRecord{text, kind, buttons, answer});
    return answer;
}

bool ScriptAccess::runModal(Form& form)
{
    Script& script = *g_current;
    auto& steps = script.steps_;
    QString className = QString::fromLatin1(form.metaObject()->className());
    // Keeps the last part of a qualified name: "app::CustomerForm" becomes "CustomerForm", which a
    // step may name instead of the objectName.
    className = className.section(QStringLiteral("::"), -1);
    const bool matches = script.next_ < steps.size() && steps[script.next_].type == Script::Step::Type::Modal
        && (steps[script.next_].text == form.objectName() || steps[script.next_].text == className);
    if (!matches) {
        reportFailure(QStringLiteral("Unexpected modal form \"%1\" (%2, caption \"%3\"); %4")
                          .arg(form.objectName(), className, form.caption(),
                               nextStep(script)));
        return false;
    }
    // Taken before the handler runs: it may show further boxes and forms.
    const std::function<void(Form&)> handler = steps[script.next_++].handler;
    if (handler)
        handler(form);
    return true;
}

void setFailureHandler(std::function<void(const QString&)> handler)
{
    failureHandler() = std::move(handler);
}

void setCtrlPressed(bool pressed)
{
    // Stays in force until clearCtrlOverride, across every later ctrlPressed call.
    g_ctrlOverride = pressed;
}

void clearCtrlOverride()
{
    g_ctrlOverride.reset();
}

} // namespace ui::testing

namespace ui {

bool ctrlPressed()
{
    // A test override, when set, wins over the real keyboard state, whether it says pressed or
    // not.
    if (testing::g_ctrlOverride)
        return *testing::g_ctrlOverride;
    // The state the delivered input events carry, not a question to the
    // window system: what the user pressed before this event, and what an
    // automation pressed, count alike on every platform.
    return QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
}

} // namespace ui
