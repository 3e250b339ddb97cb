/*
 * Checks that a database name carrying a server address reaches a running Firebird server over the
 * network, and which account the library attaches with. The test starts a server, creates a
 * database in its data folder and selects T joined with the library's own row of MON$ATTACHMENTS,
 * so the exported row reports the protocol and user. It runs once with both credential variables
 * emptied and once with a wrong password set.
 */
#include "support/firebird_server.h"
#include "support/scoped_env.h"
#include "support/test_database.h"
#include "zerkel_client.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace zerkel_test;

TEST(ZerkelServer, HostAndPortNameAServerDatabase)
{
    ZerkelLibrary zerkel;
    ASSERT_TRUE(zerkel.loaded()) << zerkel.loadError().toStdString();
    test_support::FirebirdServer server;
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    // The name handed to the library is whatever server.databaseName makes of a file in the
    // server's data folder.
    const QString database = server.databaseName(server.dataFolder() + QStringLiteral("archivio.fdb"));
    test_support::createDatabase(database, QStringLiteral("CREATE TABLE T (N INTEGER);\nINSERT INTO T VALUES (5);\n"));
    QTemporaryDir out;
    // CURRENT_CONNECTION picks out the library's own attachment, so the single data row reports
    // how the library connected.
    const QString sql = QStringLiteral(
        "SELECT T.N, A.MON$REMOTE_PROTOCOL AS PROTOCOLLO, A.MON$USER AS UTENTE\n"
        "FROM T CROSS JOIN MON$ATTACHMENTS A WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION");

    {
        // The house account when the environment names none.
        const test_support::ScopedEnv user("ISC_USER", QByteArray());
        // ScopedEnv restores both variables when the block ends, so the second block starts from
        // the real environment.
        const test_support::ScopedEnv password("ISC_PASSWORD", QByteArray());
        const Outcome outcome = zerkel.run(Format::Xlsx, sql, database, out.path(), QStringLiteral("SERVER.xlsx"));
        ASSERT_EQ(outcome.result, 1) << outcome.reason.toStdString();
        const Workbook book = readWorkbook(out.filePath(QStringLiteral("SERVER.xlsx")));
        // Row 0 holds the titles, so row 1 is the only data row.
        EXPECT_EQ(book.row(0, 1), (QStringList{"n:5", "s:TCPv4", "s:SYSDBA"}));
    }
    {
        // The environment's account, when it names one.
        const test_support::ScopedEnv password("ISC_PASSWORD", "sbagliata");
        // A wrong password makes the attach fail. The reason names the database and then, after ":
        // ", the server's own message.
        const Outcome outcome = zerkel.run(Format::Xls, sql, database, out.path(), QStringLiteral("SERVER.xls"));
        EXPECT_EQ(outcome.result, -2);
        EXPECT_TRUE(outcome.reason.startsWith("Impossibile aprire l'archivio " + database + ": "))
            << outcome.reason.toStdString();
    }
}

} // namespace
