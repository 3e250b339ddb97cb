/*
 * Checks messageBox and showException against ui::testing::Script, which answers each box from its
 * queue of expected steps, records every box it sees with its text, kind, buttons and answer, and
 * reports mismatches as test failures, gathered here by CapturedFailures. Scripts nest, the
 * innermost one answering until it ends. One test lets a real QMessageBox come up and answers it
 * from a zero timer, and another holds Ctrl through the test override.
 */
#include "ui/message_box.h"
#include "ui/testing.h"
#include "captured_failures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using namespace ui;

TEST(MessageBoxScript, RecordsAndAnswersInOrder)
{
    ui::testing::Script script;
    script.expectMessage("Confermi la cancellazione?", MessageKind::Confirmation, mrNo)
        .expectMessage("Effettuata creazione data base");
    // The scripted answer comes back, and one step is left.
    EXPECT_EQ(messageBox("Confermi la cancellazione?", MessageKind::Confirmation, ButtonYes | ButtonNo), mrNo);
    EXPECT_EQ(script.pending(), 1);
    // A step without an answer gives mrOk, which fits a box shown with its default OK button.
    EXPECT_EQ(messageBox("Effettuata creazione data base", MessageKind::Information), mrOk);
    EXPECT_EQ(script.pending(), 0);

    // Every box is recorded in the order shown, with the buttons it offered and the answer it got.
    ASSERT_EQ(script.messages().size(), 2u);
    const ui::testing::MessageRecord& first = script.messages()[0];
    EXPECT_EQ(first.text, "Confermi la cancellazione?");
    EXPECT_EQ(first.kind, MessageKind::Confirmation);
    EXPECT_EQ(first.buttons, MessageButtons(ButtonYes | ButtonNo));
    EXPECT_EQ(first.answer, mrNo);
    // With no buttons given, the box offers OK only.
    EXPECT_EQ(script.messages()[1].buttons, MessageButtons(ButtonOk));
}

TEST(MessageBoxScript, ReportsWhatItDidNotExpect)
{
    CapturedFailures failures;
    {
        ui::testing::Script script;
        script.expectMessage("Errore apertura archivio", MessageKind::Error)
            .expectMessage("Dati salvati", mrYes)
            .expectMessage("Mai mostrato");

        // Another text: reported with the text seen and the step awaited.
        EXPECT_EQ(messageBox("Errore inizializzazione database utenti", MessageKind::Error), mrCancel);
        // Same text, another kind: not the box the script expects either.
        EXPECT_EQ(messageBox("Errore apertura archivio", MessageKind::Warning), mrCancel);
        // The step still waits after the two mismatches, so the right box matches it and gets the
        // default mrOk.
        EXPECT_EQ(messageBox("Errore apertura archivio", MessageKind::Error), mrOk);
        // An answer the box cannot give.
        EXPECT_EQ(messageBox("Dati salvati", MessageKind::Information, ButtonOk), mrCancel);
        // Boxes that matched no step are recorded too, each answered with mrCancel.
        EXPECT_EQ(script.messages().size(), 4u);
        EXPECT_EQ(script.messages()[0].answer, mrCancel);
    }
    // One failure each for the other text, the other kind and the impossible answer, and one when
    // the script ends with the last step unreached.
    ASSERT_EQ(failures.texts.size(), 4) << failures.texts.join("\n").toStdString();
    EXPECT_TRUE(failures.texts[0].contains("Errore inizializzazione database utenti"));
    EXPECT_TRUE(failures.texts[0].contains("Errore apertura archivio"));
    EXPECT_TRUE(failures.texts[1].contains("Warning"));
    EXPECT_TRUE(failures.texts[2].contains("Dati salvati"));
    EXPECT_TRUE(failures.texts[3].contains("Mai mostrato")); // the step never reached
}

TEST(MessageBoxScript, NoStepLeftIsReported)
{
    CapturedFailures failures;
    ui::testing::Script script;
    // An empty script cancels any box it sees and reports it.
    EXPECT_EQ(messageBox("Sovrascrivere il file?", MessageKind::Warning, ButtonYes | ButtonNo | ButtonCancel),
              mrCancel);
    ASSERT_EQ(failures.texts.size(), 1);
    EXPECT_TRUE(failures.texts[0].contains("Sovrascrivere il file?"));
    // The report lists the buttons in a fixed order, not in the order they were passed.
    EXPECT_TRUE(failures.texts[0].contains("Cancel|Yes|No"));
}

TEST(MessageBoxScript, InnerScriptHidesTheOuterOneUntilItEnds)
{
    ui::testing::Script outer;
    outer.expectMessage("fuori");
    {
        ui::testing::Script inner;
        inner.expectMessage("dentro", mrCancel);
        // The inner script answers and records this box; the outer one never sees it.
        EXPECT_EQ(messageBox("dentro", MessageKind::Plain, ButtonOk | ButtonCancel), mrCancel);
        EXPECT_EQ(inner.messages().size(), 1u);
    }
    // Once the inner script has ended, the outer one answers again.
    EXPECT_EQ(messageBox("fuori", MessageKind::Plain), mrOk);
    EXPECT_EQ(outer.messages().size(), 1u);
}

TEST(MessageBoxScript, ExceptionsReachTheErrorBox)
{
    ui::testing::Script script;
    script.expectMessage("lock conflict on no wait transaction", MessageKind::Error);
    // The exception's text is shown as an Error box with only an OK button.
    showException(std::runtime_error("lock conflict on no wait transaction"));
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages()[0].buttons, MessageButtons(ButtonOk));
}

// Without a script the real box is shown; a zero timer answers it.
TEST(MessageBoxReal, ReturnsTheButtonClicked)
{
    QString title, labels;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // A zero timer fires inside the box's own modal loop, where the box is the active modal
    // widget.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        icon = box->icon();
        QAbstractButton* no = nullptr;
        QStringList texts;
        for (QAbstractButton* button : box->buttons()) {
            texts << button->text();
            if (button->text() == "No")
                no = button;
        }
        // Sorted so that the check does not depend on how the platform orders the buttons.
        texts.sort();
        labels = texts.join('|');
        ASSERT_NE(no, nullptr);
        no->click();
    });
    EXPECT_EQ(messageBox("Continuare?", MessageKind::Confirmation, ButtonYes | ButtonNo | ButtonCancel), mrNo);
    EXPECT_EQ(title, "Vrunda");
    EXPECT_EQ(icon, QMessageBox::Question);
    // The labels are Italian, whatever the platform's language.
    EXPECT_EQ(labels, QString::fromUtf8("Annulla|No|Sì"));
}

TEST(CtrlKey, TestsCanHoldIt)
{
    // The override replaces the real keyboard state until it is cleared.
    ui::testing::setCtrlPressed(true);
    EXPECT_TRUE(ctrlPressed());
    ui::testing::clearCtrlOverride();
    EXPECT_FALSE(ctrlPressed()); // nobody holds Ctrl on the offscreen platform
}

} // namespace
