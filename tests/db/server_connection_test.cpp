// Client/server connections through a private Firebird server on loopback:
// databases named "127.0.0.1/<port>:<path>" are created and used with the
// server's own account, and a wrong password is refused by the server.
#include "db/database.h"
#include "db/error.h"
#include "support/firebird_server.h"
#include "support/temp_host.h"
#include "support/test_database.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

class ServerConnectionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new test_support::FirebirdServer; }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    void SetUp() override { ASSERT_TRUE(server->running()) << server->error().toStdString(); }

    static test_support::FirebirdServer* server;
};

test_support::FirebirdServer* ServerConnectionTest::server = nullptr;

TEST_F(ServerConnectionTest, CreatesTheArchiveThroughTheServerAndReadsItBack)
{
    const QString path = server->dataFolder() + QStringLiteral("archivio.fdb");
    const QString name = server->databaseName(path);
    ASSERT_TRUE(name.startsWith(QStringLiteral("127.0.0.1/%1:/").arg(server->port())));

    test_support::createDatabase(name, test_support::schemaScript(QStringLiteral("archive")));
    EXPECT_TRUE(QFileInfo::exists(path)) << "the server wrote the file it was named";

    test_support::TestConnection connection(name);
    EXPECT_EQ(connection.value(QStringLiteral("SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS "
                                              "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"))
                  .toString()
                  .trimmed(),
              QStringLiteral("TCPv4"));

    // The journal import inserts by column position and takes its IDs from
    // the generator: the schema made through the server must accept that.
    connection.execute(QStringLiteral("INSERT INTO VRUNCONTI (CODICE, DESCRIZIONE, DATABLOCCO) "
                                      "VALUES ('C1', 'Cassa sede', '12/31/2023')"));
    connection.execute(QStringLiteral("INSERT INTO VRUNPNOTA VALUES(GEN_ID(IDVRUNPNOTACOUNTER,1),'C1',"
                                      "'03/05/2024','Versamento ´contanti´','15.00',NULL,'0')"));
    const QList<QVariantList> rows =
        connection.rows(QStringLiteral("SELECT ID, CONTO, DATA, DESCRIZIONE, ENTRATA, USCITA FROM VRUNPNOTA"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toInt(), 1);
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("C1"));
    EXPECT_EQ(rows[0][2].toDate(), QDate(2024, 3, 5));
    EXPECT_EQ(rows[0][3].toString(), QStringLiteral("Versamento ´contanti´"));
    EXPECT_DOUBLE_EQ(rows[0][4].toDouble(), 15.0);
    EXPECT_FALSE(rows[0][5].isValid());
}

TEST_F(ServerConnectionTest, RefusesAWrongPassword)
{
    const QString name = server->databaseName(server->dataFolder() + QStringLiteral("locked.fdb"));
    test_support::createDatabase(name, QString());

    db::Database database;
    database.setDatabaseName(name);
    database.params() = test_support::loginParams(QLatin1String(test_support::kUser), QStringLiteral("wrong"));
    try {
        database.open();
        ADD_FAILURE() << "the server accepted a wrong password";
    } catch (const db::Error& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("user name and password")))
            << error.message().toStdString();
    }
    EXPECT_FALSE(database.connected());

    test_support::TestConnection connection(name);
    EXPECT_EQ(connection.value(QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE")).toString().trimmed(),
              QLatin1String(test_support::kUser));
}

// Tests arrange data with the embedded engine and then let the code under test
// reach the same file through the server: the embedded engine must have let
// go of it once its connections are closed.
TEST_F(ServerConnectionTest, ServesADatabaseMadeByTheEmbeddedEngine)
{
    test_support::TempHost host;
    host.addUser(7, QStringLiteral("Mario"), QStringLiteral("segreto"), QStringLiteral("Alfa"));
    host.setParameter(7, QStringLiteral("Alfa"), QStringLiteral("Archivio"), QStringLiteral("x"));

    test_support::TestConnection connection(server->databaseName(host.userDatabasePath()));
    EXPECT_EQ(connection.value(QStringLiteral("SELECT NOMEUTENTE FROM UTENTI WHERE CODICE='7'")).toString(),
              QStringLiteral("Mario"));
    EXPECT_EQ(connection.value(QStringLiteral("SELECT PROGRESSIVO FROM TABTREVKAN WHERE UTENTE=7")).toInt(), 1);
}

} // namespace

// A server that takes the connection and never answers: opening gives up
// within the bound instead of holding the caller.
TEST(SilentServer, OpeningGivesUpWithinTheBound)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    db::Database database;
    database.setDatabaseName(QStringLiteral("127.0.0.1/%1:/tmp/archivio.fdb").arg(silent.serverPort()));
    database.params() = test_support::loginParams();
    EXPECT_EQ(database.connectTimeout(), db::kConnectTimeoutSeconds);
    database.setConnectTimeout(2);
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(database.open(), db::Error);
    EXPECT_GE(clock.elapsed(), 1500) << "it waited for the answer";
    EXPECT_LT(clock.elapsed(), 10000) << "and gave up at the bound";
    EXPECT_FALSE(database.connected());
}
