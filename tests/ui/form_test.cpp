/*
 * Exercises Form's geometry, modal, close and key-preview behaviour through two small test forms:
 * EntryDialog, which counts its show, activate and close callbacks and can refuse to close, and
 * PreviewForm, which records the keys that key preview hands it. The modal tests queue
 * ui::testing::Script handlers, one per ShowModal call, keyed by a name ("EntryDialog" for the
 * unnamed dialog, "OrvIn2" once that object name is set); each handler runs while the dialog is
 * shown. Without a script, ShowModal runs a real loop, which zero timers feed with key events.
 * Deleted forms are observed through QPointer after flushDeletes has processed the pending
 * deferred deletions.
 */
#include "ui/form.h"
#include "ui/testing.h"
#include "captured_failures.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace ui;

// A two-value input dialog, built the way the module builds its dialogs.
class EntryDialog : public Form {
    Q_OBJECT
public:
    // Set up the way the module builds its dialogs: a fixed 329x148 client area centred on the
    // screen, two edits, OK bound to mrOk as the default button, and Annulla bound to mrCancel as
    // the cancel button.
    explicit EntryDialog(QWidget* owner = nullptr)
        : Form(owner)
    {
        setCaption("Dialog");
        // The Dialog border is what fixes the size and drops the minimize and maximize hints that
        // DialogIsCentredAndKeepsItsSize checks.
        setBorderStyle(BorderStyle::Dialog);
        setPosition(Position::ScreenCenter);
        setClientSize(329, 148);
        edit1 = new QLineEdit(this);
        edit1->setObjectName("Edit1");
        edit2 = new QLineEdit(this);
        edit2->setObjectName("Edit2");
        ok = new QPushButton("OK", this);
        cancel = new QPushButton("Annulla", this);
        auto* layout = new QHBoxLayout(this);
        for (QWidget* w : std::initializer_list<QWidget*>{edit1, edit2, ok, cancel})
            layout->addWidget(w);
        // Clicking a button with a result sets modalResult, which is what ends a ShowModal,
        // scripted or real.
        setButtonResult(ok, mrOk);
        setButtonResult(cancel, mrCancel);
        // Together with setCancelButton below, this lets Return end the real loop with mrOk and
        // Escape end it with mrCancel, as RealLoopEndsWithEnterOrEscape expects.
        ok->setDefault(true);
        setCancelButton(cancel);
    }

    QLineEdit* edit1;
    QLineEdit* edit2;
    QPushButton* ok;
    QPushButton* cancel;
    bool requireText = false; // OK closes only with Edit1 filled in
    // What formClose hands back whenever it does not refuse, so FormClose and Free tests can pick
    // Hide, None or Free per dialog.
    CloseAction closeAction = CloseAction::Hide;
    // Callback counters that the modal tests read after ShowModal returns.
    int shows = 0, activations = 0, closes = 0;

protected:
    void formShow() override { ++shows; }
    void formActivate() override
    {
        ++activations;
        // Focus goes to Edit1 on every activation; the script handler checks that it is already
        // there when the handler runs.
        edit1->setFocus();
    }
    void formClose(CloseAction& action) override
    {
        ++closes;
        // Refuses only when all three hold; with requireText set, a click on OK while Edit1 is
        // empty yields None and the dialog stays shown, and every other close gets closeAction.
        action = requireText && modalResult() == mrOk && edit1->text().isEmpty() ? CloseAction::None : closeAction;
    }
};

// Records what key preview hands the form.
class PreviewForm : public Form {
    Q_OBJECT
public:
    PreviewForm()
    {
        edit = new QLineEdit(this);
        auto* layout = new QHBoxLayout(this);
        layout->addWidget(edit);
    }
    QLineEdit* edit;
    QList<int> downs, ups;

protected:
    // key arrives by reference; setting it to zero keeps the key from the focused control, so the
    // edit never types an "a".
    void formKeyDown(int& key, Qt::KeyboardModifiers) override
    {
        downs << key;
        if (key == Qt::Key_A)
            key = 0; // the form keeps this one
    }
    void formKeyUp(int& key, Qt::KeyboardModifiers) override { ups << key; }
};

// sendEvent delivers synchronously to the given widget, whatever window is active, so the effects
// can be checked on the next line.
void sendKey(QWidget* target, QEvent::Type type, int key, const QString& text = QString())
{
    QKeyEvent event(type, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &event);
}

// Objects released with deleteLater only disappear when their DeferredDelete events are handled;
// this handles them now for every receiver, so QPointer checks see the result.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(FormGeometry, ReadsBackWhatWasSetBeforeAndAfterShowing)
{
    Form form;
    form.setBounds(120, 80, 400, 300);
    // Packs the four geometry readers into one list so that a single EXPECT compares all of them.
    const auto bounds = [&] { return QList<int>{form.left(), form.top(), form.formWidth(), form.formHeight()}; };
    EXPECT_EQ(bounds(), (QList<int>{120, 80, 400, 300}));
    form.show();
    EXPECT_EQ(bounds(), (QList<int>{120, 80, 400, 300}));
    form.setLeft(10);
    form.setTop(20);
    form.setFormWidth(500);
    form.setFormHeight(350);
    EXPECT_EQ(bounds(), (QList<int>{10, 20, 500, 350}));
    // Hiding and showing again must not reset the position or size set while the form was visible.
    form.hide();
    form.show();
    EXPECT_EQ(bounds(), (QList<int>{10, 20, 500, 350}));
}

TEST(FormGeometry, DialogIsCentredAndKeepsItsSize)
{
    EntryDialog dialog;
    dialog.show();
    const QRect area = dialog.screen()->availableGeometry();
    // The centre is computed from the available area with integer division; on a 1920x1080 area at
    // 0,0 this gives left (1920-329)/2 = 795 and top (1080-148)/2 = 466.
    EXPECT_EQ(dialog.left(), area.x() + (area.width() - 329) / 2);
    EXPECT_EQ(dialog.top(), area.y() + (area.height() - 148) / 2);
    // Equal minimum and maximum sizes are how the dialog border keeps the size fixed.
    EXPECT_EQ(dialog.minimumSize(), QSize(329, 148));
    EXPECT_EQ(dialog.maximumSize(), QSize(329, 148));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // The program may still change a fixed size.
    dialog.setFormWidth(360);
    // Setting the width moves the fixed size too, so the maximum follows to 360 while the height
    // stays 148.
    EXPECT_EQ(dialog.size(), QSize(360, 148));
    EXPECT_EQ(dialog.maximumSize(), QSize(360, 148));
}

TEST(FormModal, ScriptHandlerFillsTheDialogAndPressesAButton)
{
    EntryDialog dialog;
    ui::testing::Script script;
    // Handlers are used in the order they were queued, one for each ShowModal; this one runs for
    // the first call while the dialog is unnamed.
    script.expectModal("EntryDialog", [&](Form& form) {
        ASSERT_EQ(&form, &dialog);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.isModal());
        // Activation put the focus where the dialog wants it, as in real use.
        EXPECT_EQ(QApplication::focusWidget(), dialog.edit1);
        dialog.edit1->setText("SRV01");
        dialog.edit2->setText("D");
        dialog.ok->click();
    });
    dialog.setObjectName("OrvIn2");
    // After the rename the dialog is looked up under its new object name.
    script.expectModal("OrvIn2", [&](Form&) { dialog.cancel->click(); });
    // A handler that presses nothing leaves the form as its frame would.
    script.expectModal("OrvIn2", [](Form&) {});

    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.isModal());
    EXPECT_EQ(dialog.edit1->text(), "SRV01");
    EXPECT_EQ(dialog.shows, 1);
    // At least once, since activation may fire more than one time while the dialog comes up.
    EXPECT_GE(dialog.activations, 1);
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    // The third handler presses nothing, and the dialog ends as its frame would, with mrCancel.
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    // One close per ShowModal, the one whose handler pressed nothing included.
    EXPECT_EQ(dialog.closes, 3);
    EXPECT_EQ(script.pending(), 0);
}

TEST(FormModal, FormCloseCanRefuseAndTheHandlerTriesAgain)
{
    EntryDialog dialog;
    dialog.requireText = true;
    ui::testing::Script script;
    script.expectModal("EntryDialog", [&](Form&) {
        dialog.ok->click();
        EXPECT_TRUE(dialog.isVisible());
        // A refused close leaves the result back at mrNone, so the next click is seen afresh.
        EXPECT_EQ(dialog.modalResult(), mrNone);
        dialog.edit1->setText("SRV01");
        dialog.ok->click();
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    // Two attempts: the first was refused, the second accepted.
    EXPECT_EQ(dialog.closes, 2);
}

TEST(FormModal, FreeDeletesTheFormAfterShowModal)
{
    QPointer<EntryDialog> dialog = new EntryDialog;
    dialog->closeAction = CloseAction::Free;
    ui::testing::Script script;
    script.expectModal("EntryDialog", [&](Form&) { dialog->ok->click(); });
    // With Free the dialog is still alive when ShowModal returns, so the result can be read; the
    // deletion waits for the deferred-delete pass.
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    ASSERT_TRUE(dialog);
    flushDeletes();
    EXPECT_FALSE(dialog);
}

TEST(FormModal, UnexpectedFormIsReportedAndCancelled)
{
    CapturedFailures failures;
    EntryDialog dialog;
    dialog.setCaption("Non trovato dati.ini");
    {
        ui::testing::Script script;
        script.expectMessage("Non trovato dati.ini");
        // The script awaits a message, not this form, so ShowModal cancels it and reports the
        // mismatch.
        EXPECT_EQ(dialog.ShowModal(), mrCancel);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(script.pending(), 1);
    }
    // Two failures once the script's scope has ended: the unexpected form, and the message step
    // still pending.
    ASSERT_EQ(failures.texts.size(), 2) << failures.texts.join("\n").toStdString();
    EXPECT_TRUE(failures.texts[0].contains("EntryDialog"));
    EXPECT_TRUE(failures.texts[0].contains("Non trovato dati.ini"));
}

// Without a script ShowModal runs a real modal loop; the keys reach the
// dialog through the focused edit.
TEST(FormModal, RealLoopEndsWithEnterOrEscape)
{
    const struct {
        int key;
        ModalResult expected;
    } cases[] = {{Qt::Key_Return, mrOk}, {Qt::Key_Escape, mrCancel}};
    for (const auto& c : cases) {
        EntryDialog dialog;
        // Should the key be lost, this ends the loop so the test fails
        // instead of hanging.
        QTimer::singleShot(10000, &dialog, [&] { dialog.setModalResult(mrAbort); });
        QTimer::singleShot(0, &dialog, [&] {
            sendKey(dialog.edit1, QEvent::KeyPress, Qt::Key_X, "x");
            sendKey(dialog.edit1, QEvent::KeyPress, c.key);
        });
        EXPECT_EQ(dialog.ShowModal(), c.expected);
        EXPECT_EQ(dialog.edit1->text(), "x");
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST(FormClose, ActionDecidesWhatClosingDoes)
{
    const struct {
        CloseAction action;
        bool visible;
        bool alive;
    } cases[] = {
        {CloseAction::Hide, false, true},
        {CloseAction::None, true, true},
        {CloseAction::Free, false, false},
    };
    for (const auto& c : cases) {
        QPointer<EntryDialog> dialog = new EntryDialog;
        dialog->closeAction = c.action;
        dialog->Show();
        // close goes through formClose, whose action decides between hiding, staying open and
        // deferred deletion.
        dialog->close();
        flushDeletes();
        // Only the Free case is gone after the deferred deletions have run.
        EXPECT_EQ(bool(dialog), c.alive) << int(c.action);
        if (dialog) {
            EXPECT_EQ(dialog->isVisible(), c.visible) << int(c.action);
            EXPECT_EQ(dialog->closes, 1);
            // QPointer does not own, so each survivor is deleted here before the next case.
            delete dialog;
        }
    }
}

TEST(FormKeyPreview, FormSeesKeysBeforeItsControlsOnce)
{
    PreviewForm form;
    // With key preview on, the form's key handlers see each key before the focused control does.
    form.setKeyPreview(true);
    form.show();
    // The form zeroes A, so only B reaches the edit.
    sendKey(form.edit, QEvent::KeyPress, Qt::Key_A, "a");
    sendKey(form.edit, QEvent::KeyPress, Qt::Key_B, "b");
    // The edit ignores releases, so this one also travels up to the form.
    sendKey(form.edit, QEvent::KeyRelease, Qt::Key_F8);
    // Each key is recorded once, not once by preview and again on its way up.
    EXPECT_EQ(form.downs, (QList<int>{Qt::Key_A, Qt::Key_B}));
    EXPECT_EQ(form.ups, (QList<int>{Qt::Key_F8}));
    EXPECT_EQ(form.edit->text(), "b");

    // Keys of other windows are none of its business.
    QLineEdit elsewhere;
    // A release sent to a widget of another window must not reach this form.
    sendKey(&elsewhere, QEvent::KeyRelease, Qt::Key_F5);
    EXPECT_EQ(form.ups.size(), 1);

    form.setKeyPreview(false);
    sendKey(form.edit, QEvent::KeyPress, Qt::Key_A, "a");
    EXPECT_EQ(form.downs.size(), 2);
    // With preview off the form records nothing more, and A now reaches the edit.
    EXPECT_EQ(form.edit->text(), "ba");
}

} // namespace

#include "form_test.moc"
