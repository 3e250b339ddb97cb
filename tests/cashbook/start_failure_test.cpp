// The show procedure when a step before the window fails: the user is told,
// nothing is left behind, and the host goes on.
#include "environment/tabx_form.h"
#include "ui/form.h"
#include "support/temp_host.h"
#include "ui/testing.h"

#include <QApplication>
#include <QFile>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>

extern "C" int32_t ShowVrunPNotaFormX(int32_t utente, int32_t idFinestra);

TEST(StartFailure, AnUnreadableUserDatabaseLeavesNoEnvironmentBehind)
{
    test_support::TempHost host;
    // Not a database: the environment cannot open it, and cannot create it.
    host.writeFile(QStringLiteral("user/user.fdb"), QByteArray("questo non è un archivio"));
    ui::testing::Script script;
    // Asked for a server to reach it on, the user declines.
    script.expectMessage(QStringLiteral("Non trovato dati.ini"))
        .expectModal(QStringLiteral("OrvIn2Form"), [](ui::Form& form) { form.close(); })
        .expectMessage(QStringLiteral("Apertura / creazione del database non riuscita!"))
        .expectMessage(QStringLiteral("Errore inizializzazione database utenti"), ui::MessageKind::Error)
        .expectMessage(QStringLiteral("Errore interno di CREATE: impossibile creare la tabella TABSCRIPT"), ui::MessageKind::Error)
        // The user lookup that follows fails with the data layer's own text,
        // and the show procedure stops there.
        .expectMessageContaining(QStringLiteral("non è connesso"), ui::MessageKind::Error);
    EXPECT_EQ(ShowVrunPNotaFormX(1, 1), 0);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(script.pending(), 0);
    EXPECT_TRUE(qApp->findChildren<environment::TTabXForm*>().isEmpty()) << "the environment went with the failure";
    const QWidgetList finestre = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::none_of(finestre.begin(), finestre.end(), [](QWidget* w) { return w->isVisible(); }));

    // The host goes on: once the user database is sound, a window opens
    // and closes as usual.
    ASSERT_TRUE(QFile::remove(host.userDatabasePath()));
    host.addUser(1, QStringLiteral("Mario"), QString(), QStringLiteral("Alfa"));
    host.setParameter(1, QStringLiteral("Alfa"), QStringLiteral("Archivio"), host.createArchive(QStringLiteral("Alfa/archivio.fdb")));
    EXPECT_EQ(ShowVrunPNotaFormX(1, 1), 0);
    QWidget* finestra = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("VrunPNotaForm") && w->isVisible())
            finestra = w;
    ASSERT_NE(finestra, nullptr);
    finestra->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(qApp->findChildren<environment::TTabXForm*>().isEmpty());
}
