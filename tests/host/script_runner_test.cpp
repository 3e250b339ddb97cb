/*
 * Tests the host's script runner against a real window. TestWindow builds named controls, a grid,
 * a confirmation box and a modal dialog, and records what reaches them. runScript parses a script,
 * runs its steps in an event loop and, when the runner finishes, closes every open window so each
 * modal loop the script entered returns before the result is read. The tests check a full
 * successful run, the line, source and message of the first failing step, and a timeout that fires
 * while a modal dialog's loop is running.
 */
#include "script_runner.h"
#include "ui/form.h"
#include "ui/message_box.h"
#include "ui/testing.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFrame>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A window built the way the module builds its forms: named controls, key
// preview, a grid, a confirmation box and a modal dialog.
class TestWindow : public ui::Form {
    Q_OBJECT
public:
    TestWindow()
    {
        setObjectName("FinestraProva");
        setCaption("Prova automazione");
        // Key preview routes key releases to formKeyUp, which records them in released.
        setKeyPreview(true);
        auto* layout = new QVBoxLayout(this);

        auto* count = add<QPushButton>("ButtonConta", layout);
        count->setText("Conta");
        countLabel = add<QLabel>("LabelConta", layout);
        // Each click raises clicks and shows the new count, so after two clicks expect-text on
        // LabelConta sees 2.
        connect(count, &QPushButton::clicked, this, [this] { countLabel->setText(QString::number(++clicks)); });

        auto* frame = add<QFrame>("Frame1", layout);
        // EditNome sits inside Frame1; the script reaches it both through Frame1 and directly
        // under the window.
        edit = new QLineEdit(frame);
        edit->setObjectName("EditNome");
        (new QVBoxLayout(frame))->addWidget(edit);

        check = add<QCheckBox>("CheckAttivo", layout);
        // Disabled, so expect-state sees disabled and a click on it must fail.
        check->setEnabled(false);

        model.setHorizontalHeaderLabels({"Codice", "Nome"});
        for (const char* name : {"Rossi", "Bianchi", "Verdi"})
            model.appendRow({new QStandardItem(QString::number(model.rowCount() + 1)), new QStandardItem(name)});
        grid = add<QTableView>("GridDati", layout);
        grid->setModel(&model);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        connect(grid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
            cellClicks << QPoint(index.column(), index.row());
        });
        // A title double click records the section and whether Ctrl was held at that moment.
        connect(grid->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int section) {
            titleClicks << qMakePair(section, ui::ctrlPressed());
        });

        auto* ask = add<QPushButton>("ButtonChiedi", layout);
        connect(ask, &QPushButton::clicked, this, [this] {
            answers << ui::messageBox("Cancellare il movimento?", ui::MessageKind::Confirmation,
                                      ui::ButtonYes | ui::ButtonNo, this);
        });

        auto* open = add<QPushButton>("ButtonDialogo", layout);
        // The dialog lives on the stack. ShowModal blocks this handler in its own loop until the
        // dialog closes, and only then are its result and its edit text recorded.
        connect(open, &QPushButton::clicked, this, [this] {
            ui::Form dialog(this);
            dialog.setObjectName("DialogoProva");
            auto* dialogLayout = new QVBoxLayout(&dialog);
            auto* dialogEdit = new QLineEdit(&dialog);
            dialogEdit->setObjectName("EditDialogo");
            auto* ok = new QPushButton("OK", &dialog);
            ok->setObjectName("ButtonOk");
            dialogLayout->addWidget(dialogEdit);
            dialogLayout->addWidget(ok);
            // Clicking OK ends the modal loop with mrOk.
            dialog.setButtonResult(ok, ui::mrOk);
            dialogResults << dialog.ShowModal();
            dialogTexts << dialogEdit->text();
        });
        resize(400, 500);
    }

    QLabel* countLabel;
    QLineEdit* edit;
    QCheckBox* check;
    QTableView* grid;
    QStandardItemModel model;
    int clicks = 0;
    QList<int> released;               // keys, as key preview saw them released
    QList<QPoint> cellClicks;          // (column, row)
    QList<QPair<int, bool>> titleClicks; // (column, Ctrl held)
    QList<ui::ModalResult> answers;
    QList<ui::ModalResult> dialogResults;
    QStringList dialogTexts;

protected:
    void formKeyUp(int& key, Qt::KeyboardModifiers) override { released << key; }

private:
    template <typename Widget>
    Widget* add(const char* name, QVBoxLayout* layout)
    {
        auto* widget = new Widget(this);
        widget->setObjectName(name);
        layout->addWidget(widget);
        return widget;
    }
};

// Runs text on the open windows the way vrunda-host does, then closes what
// is left open so that every modal loop the script entered has returned.
std::optional<host::ScriptFailure> runScript(const QString& text, int timeoutMs = 3000)
{
    host::ParsedScript parsed = host::parseScript(text);
    // A parse error is returned without running any step.
    if (parsed.error)
        return parsed.error;
    // timeoutMs is the wait limit that failure messages report, such as 200 ms in the
    // modal-timeout test.
    host::ScriptRunner runner(std::move(parsed.steps), {timeoutMs, 10, 5});
    QEventLoop loop;
    QObject::connect(&runner, &host::ScriptRunner::finished, &loop, [&loop] {
        // Closing the windows here ends any modal loop still running, so that loop.exec() can
        // return.
        host::closeOpenWindows();
        loop.quit();
    });
    runner.start();
    loop.exec();
    return runner.failure();
}

class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<TestWindow>();
        // Each test starts with a fresh window on screen, which the scripts find by its object
        // name.
        window->Show();
    }

    std::unique_ptr<TestWindow> window;
};

TEST_F(ScriptRunnerTest, DrivesRealControlsThroughModalLoops)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString picture = dir.filePath("shots/grid.png");
    // %1 becomes a path inside a shots folder that does not yet exist, so the screenshot step must
    // create the folder.
    const QString script = QStringLiteral(R"(# a whole round over the test window
expect-window FinestraProva
expect-text FinestraProva "Prova automazione"
click FinestraProva/ButtonConta
click FinestraProva/ButtonConta
expect-text FinestraProva/LabelConta 2
type FinestraProva/Frame1/EditNome "Rossi è"
key FinestraProva/EditNome Backspace
expect-text FinestraProva/EditNome "Rossi "
expect-state FinestraProva/EditNome focused
settext FinestraProva/EditNome "Bianchi \"jr\""
expect-state FinestraProva/CheckAttivo disabled
expect-state FinestraProva/ButtonConta enabled
expect-cell FinestraProva/GridDati 2 1 Verdi
dblclick FinestraProva/GridDati 2 1
dbltitle ctrl FinestraProva/GridDati 1
dbltitle FinestraProva/GridDati 0
click FinestraProva/ButtonChiedi
expect-message "Cancellare il movimento?" Yes
click FinestraProva/ButtonChiedi
expect-message "Cancellare il movimento?" No
click FinestraProva/ButtonDialogo
expect-window DialogoProva
type DialogoProva/EditDialogo abc
click DialogoProva/ButtonOk
expect-no-window DialogoProva
screenshot FinestraProva/GridDati "%1"
close FinestraProva
expect-no-window FinestraProva
)").arg(picture);

    const auto failure = runScript(script);
    ASSERT_FALSE(failure) << host::describeFailure(*failure).toStdString();

    EXPECT_EQ(window->clicks, 2);
    EXPECT_EQ(window->edit->text(), "Bianchi \"jr\"");
    // The form's key-release handler saw every typed character, the
    // Backspace and the Ctrl let go after the title click; the dialog's keys
    // are its own.
    EXPECT_EQ(window->released, (QList<int>{Qt::Key_R, Qt::Key_O, Qt::Key_S, Qt::Key_S, Qt::Key_I, Qt::Key_Space,
                                            Qt::Key_Egrave, Qt::Key_Backspace, Qt::Key_Control}));
    // The grid double click at row 2, column 1 is recorded as (column 1, row 2).
    EXPECT_EQ(window->cellClicks, QList<QPoint>{QPoint(1, 2)});
    // The Ctrl title click and the plain one are recorded in order, and Ctrl is released
    // afterwards.
    EXPECT_EQ(window->titleClicks, (QList<QPair<int, bool>>{{1, true}, {0, false}}));
    EXPECT_FALSE(ui::ctrlPressed());
    EXPECT_EQ(window->answers, (QList<ui::ModalResult>{ui::mrYes, ui::mrNo}));
    EXPECT_EQ(window->dialogResults, QList<ui::ModalResult>{ui::mrOk});
    EXPECT_EQ(window->dialogTexts, QStringList{"abc"});
    const QImage shot(picture);
    ASSERT_FALSE(shot.isNull());
    // The saved image is the grid at device pixels.
    EXPECT_EQ(shot.size(), window->grid->size() * window->grid->devicePixelRatio());
    // The close step hid the window.
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ScriptRunnerTest, StopsAtTheFirstMismatchWithWhatItSaw)
{
    struct Case {
        const char* script;
        int line;
        const char* seen;
        int timeoutMs = 3000;
    };
    const Case cases[] = {
        {"click FinestraProva/ButtonConta\nexpect-text FinestraProva/LabelConta 5\nclick FinestraProva/ButtonConta",
         2, "visto \"1\""},
        {"expect-text FinestraProva \"Altro titolo\"", 1, "\"Prova automazione\""},
        {"# griglia\nexpect-cell FinestraProva/GridDati 0 1 Verdi", 2, "vista \"Rossi\""},
        {"expect-cell FinestraProva/GridDati 3 0 x", 1, "3 righe e 2 colonne"},
        {"dblclick FinestraProva/GridDati 0 7", 1, "3 righe e 2 colonne"},
        {"expect-state FinestraProva/CheckAttivo enabled", 1, "visto disabled, visible, unchecked"},
        {"expect-state FinestraProva/LabelConta checked", 1, "non può essere checked"},
        {"type FinestraProva/EditNome x\nexpect-text FinestraProva/EditNome y", 2, "visto \"x\""},
        // A box with another text, or without the answer: seen while its own loop runs.
        {"click FinestraProva/ButtonChiedi\nexpect-message \"Cancellare tutto?\" Yes", 2,
         "visto \"Cancellare il movimento?\""},
        {"click FinestraProva/ButtonChiedi\nexpect-message \"Cancellare il movimento?\" Ok", 2, "pulsanti: Yes, No"},
        {"settext FinestraProva/LabelConta x", 1, "settext non sa scrivere"},
        {"wait 1\nscreenshot FinestraProva \"/proc/no/such/dir/x.png\"", 2, "impossibile salvare"},
        // What never turns up fails when the wait runs out.
        {"click FinestraProva/ButtonConta\nclick FinestraProva/Manca", 2, "nessun \"Manca\" dentro \"FinestraProva\"", 100},
        {"expect-window Altra", 1, "nessuna finestra visibile \"Altra\"", 100},
        {"expect-no-window FinestraProva", 1, "ancora visibile", 100},
        {"click FinestraProva/CheckAttivo", 1, "non è abilitato", 100},
        {"click FinestraProva/ButtonChiedi\nclick FinestraProva/ButtonConta", 2,
         "bloccato dalla finestra modale QMessageBox \"\" (messaggio visibile: \"Cancellare il movimento?\")", 100},
        {"expect-message \"Cancellare il movimento?\" Yes", 1, "nessun messaggio visibile", 100},
    };
    // Each case gets a new window, so counts from earlier cases do not carry over.
    for (const Case& c : cases) {
        window = std::make_unique<TestWindow>();
        window->Show();
        const QString script = QString::fromUtf8(c.script);
        const auto failure = runScript(script, c.timeoutMs);
        // The first case has a third click after its failing line, so clicks of at most 1 shows
        // the run stopped at the failure.
        ASSERT_TRUE(failure) << c.script;
        EXPECT_EQ(failure->line, c.line) << c.script;
        // source is the failing line's own text, and line counts from 1.
        EXPECT_EQ(failure->source, script.split('\n')[c.line - 1]);
        EXPECT_TRUE(failure->message.contains(QString::fromUtf8(c.seen)))
            << c.script << "\n -> " << failure->message.toStdString();
        // The cases with a short timeout wait for something that never comes, so their message
        // must say that the wait ran out.
        if (c.timeoutMs < 3000) {
            EXPECT_TRUE(failure->message.contains("attesa scaduta")) << failure->message.toStdString();
        }
        // Nothing after the failing line ran.
        EXPECT_LE(window->clicks, 1) << c.script;
    }
}

TEST_F(ScriptRunnerTest, TimeoutInsideAModalDialogEndsTheRunAndItsLoop)
{
    QElapsedTimer elapsed;
    elapsed.start();
    // The third step waits for a message box while the dialog opened by the first step is still in
    // its modal loop. With a 200 ms limit it must fail at the end of that wait instead of hanging.
    const auto failure = runScript("click FinestraProva/ButtonDialogo\n"
                                   "expect-window DialogoProva\n"
                                   "expect-message \"Salvare?\" Yes\n",
                                   200);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->line, 3);
    EXPECT_TRUE(failure->message.contains("attesa scaduta dopo 200 ms")) << failure->message.toStdString();
    // The run takes at least the 200 ms limit and stays well under 5 s; taking longer would mean a
    // loop kept running.
    EXPECT_GE(elapsed.elapsed(), 200);
    EXPECT_LT(elapsed.elapsed(), 5000);
    // The dialog's loop returned: closed as Cancel, as closing a modal form answers.
    EXPECT_EQ(window->dialogResults, QList<ui::ModalResult>{ui::mrCancel});
}

} // namespace

#include "script_runner_test.moc"
