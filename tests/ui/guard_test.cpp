#include "db/edit_aborted.h"
#include "db/error.h"
#include "ui/guard.h"
#include "ui/testing.h"

#include <QDirIterator>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using ui::MessageKind;

TEST(HandlerGuard, ShowsWhatAHandlerThrowsAndGoesOn)
{
    ui::testing::Script script;
    script.expectMessage("lock conflict on no wait transaction", MessageKind::Error)
        .expectMessage("Errore interno", MessageKind::Error);

    EXPECT_FALSE(ui::guarded([] { throw db::Error(QStringLiteral("lock conflict on no wait transaction")); }));
    // A refusal the data layer signals quietly: no box at all.
    EXPECT_FALSE(ui::guarded([] { throw db::EditAborted{}; }));
    EXPECT_FALSE(ui::guarded([] { throw 42; }));
    EXPECT_TRUE(ui::guarded([] {}));
    EXPECT_EQ(script.pending(), 0);
}

TEST(HandlerGuard, ConnectsSlotsInsideTheGuard)
{
    ui::testing::Script script;
    script.expectMessage("tabella VRUNPNOTA mancante", MessageKind::Error);
    QPushButton button;
    int clicks = 0;
    bool checked = true;
    // A slot taking fewer arguments than the signal, and one taking them all.
    ui::connect(&button, &QPushButton::clicked, &button, [&] {
        ++clicks;
        throw db::Error(QStringLiteral("tabella VRUNPNOTA mancante"));
    });
    ui::connect(&button, &QPushButton::clicked, &button, [&](bool value) { checked = value; });
    button.click();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(checked);
    EXPECT_EQ(script.pending(), 0);
}

// Every handler of the module's windows goes through the guard: a raw
// connect in a module folder would let an exception end the host.
TEST(HandlerGuard, ModuleCodeConnectsOnlyThroughTheGuard)
{
    const QRegularExpression raw(QStringLiteral(R"((?<![\w:])(QObject::)?connect\s*\()"));
    QStringList offenders;
    for (const char* folder : {"entry", "environment", "cashbook", "grid", "query", "output"}) {
        QDirIterator it(QStringLiteral(VRUNDA_SOURCE_DIR "/src/") + QLatin1String(folder), {"*.cpp", "*.h"},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            if (text.contains(raw))
                offenders << file.fileName();
        }
    }
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1Char('\n')).toStdString();
}

} // namespace
