/*
 * Checks what building a TTabXForm environment does to a host folder. In mode 0 it creates the
 * user folder, its database and the TABSCRIPT table when they are missing, and announces the
 * creation once. Mode 3 touches no database. A user database file that is not a database is
 * reported and left as it was. Each test runs under a ui::testing::Script, so any message or
 * dialog the script does not expect fails the test.
 */
#include "environment/tabx_form.h"
#include "support/temp_host.h"
#include "ui/form.h"
#include "ui/testing.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <gtest/gtest.h>

using environment::TTabXForm;
using test_support::TempHost;

namespace {

// Counts the system-table rows that name TABSCRIPT in the user database: 1 means the table exists,
// 0 means it does not.
qint64 tabScriptTables(TempHost& host)
{
    return host.userDatabase()
        .value(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME='TABSCRIPT'"))
        .toLongLong();
}

} // namespace

TEST(Construction, EmptyHostFolderGetsUserFolderDatabaseAndScriptTable)
{
    TempHost host;
    {
        ui::testing::Script script;
        script.expectMessage(QStringLiteral("Effettuata creazione data base"), ui::MessageKind::Information);
        TTabXForm env(nullptr, 0);
        EXPECT_EQ(script.pending(), 0);
        EXPECT_TRUE(env.IBDatabaseUser.connected());
        EXPECT_EQ(env.FileVerde, host.path() + QStringLiteral("Grafica/Verde.bmp"));
        EXPECT_EQ(env.FileRosso, host.path() + QStringLiteral("Grafica/Rosso.bmp"));
    }
    EXPECT_TRUE(QFileInfo(host.filePath(QStringLiteral("user"))).isDir());
    EXPECT_TRUE(QFileInfo::exists(host.userDatabasePath()));
    EXPECT_EQ(tabScriptTables(host), 1);
    // The table is created with no rows.
    EXPECT_EQ(host.userDatabase().value(QStringLiteral("SELECT COUNT(*) FROM TABSCRIPT")).toLongLong(), 0);

    // The second environment finds both and creates nothing: any message box
    // would fail the strict script.
    ui::testing::Script quiet;
    TTabXForm again(nullptr, 0);
    EXPECT_TRUE(again.IBDatabaseUser.connected());
    EXPECT_EQ(tabScriptTables(host), 1);
}

TEST(Construction, BareModeTouchesNoDatabase)
{
    TempHost host;
    ui::testing::Script quiet;
    // Mode 3 still leaves MemTabX active, although no database or picture path is set up.
    TTabXForm env(nullptr, 3);
    EXPECT_FALSE(env.IBDatabaseUser.connected());
    EXPECT_TRUE(env.FileVerde.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(host.filePath(QStringLiteral("user"))));
    EXPECT_TRUE(env.MemTabX.active());
}

TEST(Construction, UnopenableUserDatabaseIsReported)
{
    TempHost host;
    // A file that is not a database: connecting fails and creating over it
    // fails too, so nothing the user had is overwritten.
    host.writeFile(QStringLiteral("user/user.fdb"), QByteArray("not a database"));
    ui::testing::Script script;
    // The expected order is the missing dati.ini prompt, answered with Cancel, then the failed
    // opening, the user-database error and the failed TABSCRIPT creation; pending() at 0 proves
    // every one of them came.
    script.expectMessage(QStringLiteral("Non trovato dati.ini"), ui::MessageKind::Information)
        .expectModal(QStringLiteral("TOrvIn2Form"), [](ui::Form& form) {
            form.findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
        })
        .expectMessage(QStringLiteral("Apertura / creazione del database non riuscita!"))
        .expectMessage(QStringLiteral("Errore inizializzazione database utenti"), ui::MessageKind::Error)
        .expectMessage(QStringLiteral("Errore interno di CREATE: impossibile creare la tabella TABSCRIPT"),
                       ui::MessageKind::Error);
    TTabXForm env(nullptr, 0);
    EXPECT_EQ(script.pending(), 0);
    EXPECT_FALSE(env.IBDatabaseUser.connected());
    QFile file(host.userDatabasePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Unchanged bytes show that the failed creation did not overwrite the file.
    EXPECT_EQ(file.readAll(), QByteArray("not a database"));
}
