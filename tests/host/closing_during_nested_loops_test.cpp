// The host closes every window (logout, the end of a script, SIGTERM) while
// a handler of a window waits in a nested loop: the handler stops where it
// waited, nothing runs on a freed window, and the window then closes as a
// user would have closed it, once.
#include "script_runner.h"
#include "ui/form.h"
#include "ui/guard.h"
#include "ui/message_box.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct Record {
    int closes = 0;
    bool closedUnderTheHandler = false; // formClose ran while the handler was on the stack
    bool handlerWentOn = false;         // a line after the nested loop ran
    bool toolAliveAtTheEnd = false;     // what the handler's scope guard found
};

// Built the way the module builds its windows: frees itself on close, owns
// a dialog (as the query tool owns its generator) that it frees when it
// closes, and runs its handlers through the guarded connect.
class Owner : public ui::Form {
    Q_OBJECT
public:
    Owner(Record& record, std::function<void(Owner&)> wait)
        : record_(record)
        , wait_(std::move(wait))
    {
        setObjectName("Finestra");
        tool = std::make_unique<ui::Form>(this);
        tool->setObjectName("Strumento");
        button = new QPushButton("Avvia", this);
        (new QVBoxLayout(this))->addWidget(button);
        ui::connect(button, &QPushButton::clicked, this, [this] {
            running_ = true;
            const auto done = qScopeGuard([this] {
                running_ = false;
                record_.toolAliveAtTheEnd = tool != nullptr;
            });
            wait_(*this);
            record_.handlerWentOn = true;
        });
    }

    std::unique_ptr<ui::Form> tool;
    QPushButton* button;

protected:
    void formClose(ui::CloseAction& action) override
    {
        ++record_.closes;
        record_.closedUnderTheHandler |= running_;
        tool.reset();
        action = ui::CloseAction::Free;
    }

private:
    Record& record_;
    std::function<void(Owner&)> wait_;
    bool running_ = false;
};

void endHostSoon()
{
    QTimer::singleShot(0, qApp, [] { host::closeOpenWindows(); });
}

TEST(ClosingDuringNestedLoops, HandlerStopsAndTheWindowClosesOnceAfterIt)
{
    const struct {
        const char* what;
        bool modalOwner;
        std::function<void(Owner&)> wait;
    } cases[] = {
        {"a dialog the window owns", false, [](Owner& owner) { owner.tool->ShowModal(); }},
        {"a dialog on the stack", false,
         [](Owner& owner) {
             ui::Form dialog(&owner);
             dialog.ShowModal();
         }},
        {"a message box", false,
         [](Owner& owner) { ui::messageBox("Continuare?", ui::MessageKind::Confirmation, ui::ButtonYes, &owner); }},
        {"a dialog over a modal window", true, [](Owner& owner) { owner.tool->ShowModal(); }},
        {"a message box over a modal window", true,
         [](Owner& owner) { ui::messageBox("Continuare?", ui::MessageKind::Confirmation, ui::ButtonYes, &owner); }},
    };
    for (const auto& c : cases) {
        Record record;
        QPointer<Owner> owner = new Owner(record, c.wait);
        // Should a loop fail to end, this ends it so the test fails instead
        // of hanging.
        QObject watchdog;
        QTimer::singleShot(10000, &watchdog, [] { QCoreApplication::exit(1); });
        const auto start = [&] {
            endHostSoon();
            owner->button->click();
            EXPECT_TRUE(owner) << c.what << ": the window was freed under its handler";
        };
        if (c.modalOwner) {
            QTimer::singleShot(0, owner, start);
            owner->ShowModal();
        } else {
            owner->Show();
            start();
        }
        EXPECT_FALSE(record.handlerWentOn) << c.what;
        EXPECT_TRUE(record.toolAliveAtTheEnd) << c.what;
        EXPECT_FALSE(record.closedUnderTheHandler) << c.what;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(record.closes, 1) << c.what;
        EXPECT_FALSE(owner) << c.what << ": closing frees the window";
        delete owner;
    }
}

// A window that is not waiting closes at once, as before.
TEST(ClosingDuringNestedLoops, IdleWindowClosesAtOnce)
{
    Record record;
    QPointer<Owner> owner = new Owner(record, [](Owner&) {});
    owner->Show();
    host::closeOpenWindows();
    EXPECT_EQ(record.closes, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(owner);
    delete owner;
}

} // namespace

#include "closing_during_nested_loops_test.moc"
