/*
 * Tests how ApriDatabase turns a folder into the database names it tries, mostly through a connect
 * hook that records every name and fails, so each fallback shows. The cases cover drive-letter and
 * named shares, a dati.ini that names the database folder and server, and the dialog that asks for
 * the server and writes the answer back. Other tests connect for real to a local file, to a
 * Firebird server and to a server that never answers. The rest check the connection and creation
 * parameters, PercorsoDaCondivisione, the generated UPDATE and INSERT lists, and DataSQL.
 */
#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"
#include "db/update_sql.h"
#include "environment/database_helpers.h"
#include "environment/sql_values.h"
#include "os/ini_file.h"
#include "support/firebird_server.h"
#include "support/scoped_env.h"
#include "support/temp_host.h"
#include "support/test_database.h"
#include "ui/form.h"
#include "ui/testing.h"

#include <QDate>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace environment;

namespace {

// Records every database name ApriDatabase tries; nothing connects.
class NamesTried : public ::testing::Test {
protected:
    // The hook takes the place of a real connection: each attempt goes into created or connected
    // according to its create flag and is reported as failed, so ApriDatabase runs through every
    // name it would try.
    void SetUp() override
    {
        environment::testing::setConnectHook([this](const QString& name, bool create) {
            (create ? created : connected) << name;
            return false;
        });
    }
    // Clearing the hook keeps later tests, which connect for real, from reaching this fixture's
    // recorder.
    void TearDown() override { environment::testing::setConnectHook({}); }

    // Creates the folder first, writes dati.ini into it and returns the file's path, so a test can
    // read it back later with os::IniFile.
    QString writeIni(const QString& folder, const QString& text)
    {
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/dati.ini"));
        file.open(QIODevice::WriteOnly);
        file.write(text.toUtf8());
        return file.fileName();
    }

    test_support::TempHost host;
    test_support::ScopedEnv unc{"VRUNDA_UNC_ROOT", host.filePath(QStringLiteral("unc")).toUtf8()};
    test_support::ScopedEnv driveZ{"VRUNDA_DRIVE_Z", host.filePath(QStringLiteral("z")).toUtf8()};
    ui::testing::Script script;
    db::Database database;
    QStringList connected;
    QStringList created;
};

// Queues the server question asked when dati.ini is missing: the announcement, then the
// TOrvIn2Form modal, whose caption and empty Edit1 are checked. It fills in the server and drive
// letter and presses OK, or presses Cancel when server is empty.
void answerServer(ui::testing::Script& script, const QString& server, const QString& letter)
{
    script.expectMessage(QStringLiteral("Non trovato dati.ini"), ui::MessageKind::Information)
        .expectModal(QStringLiteral("TOrvIn2Form"), [server, letter](ui::Form& form) {
            EXPECT_EQ(form.caption(), QStringLiteral("Non trovato dati.ini"));
            EXPECT_TRUE(form.findChild<QLineEdit*>(QStringLiteral("Edit1"))->text().isEmpty());
            form.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(server);
            form.findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(letter);
            form.findChild<QPushButton*>(server.isEmpty() ? QStringLiteral("CancelBtn") : QStringLiteral("OKBtn"))->click();
        });
}

} // namespace

TEST_F(NamesTried, ShareByDriveLetterWithoutConfiguration)
{
    answerServer(script, QString(), QString());
    script.expectMessage(QStringLiteral("Apertura / creazione del database non riuscita!"), ui::MessageKind::Information);
    EXPECT_FALSE(ApriDatabase(database, QStringLiteral("\\\\SRV\\C\\dati\\"), QString(), QString(), QString(), nullptr));
    EXPECT_EQ(connected, QStringList{QStringLiteral("SRV:C:\\dati\\archivio.fdb")});
    EXPECT_EQ(created, QStringList{QStringLiteral("SRV:C:\\dati\\archivio.fdb")});
    EXPECT_EQ(script.pending(), 0);
}

TEST_F(NamesTried, NamedShareUsesTheServerFolderOrWarns)
{
    writeIni(host.filePath(QStringLiteral("unc/SRV/ARCHIVI/dati")),
             QStringLiteral("[CONFIG]\r\nPercorso Nel Server=D:\\archivi\\\r\n"));
    script.expectMessage(QStringLiteral("Errore: nonostante le configurazioni, il particolare percorso di rete sta rendendo impossibile l'attivazione del database"));
    EXPECT_FALSE(ApriDatabase(database, QStringLiteral("\\\\SRV\\ARCHIVI\\dati\\"), QString(), QString(), QString(), nullptr));
    EXPECT_EQ(connected, QStringList{QStringLiteral("SRV:D:\\archivi\\archivio.fdb")});
    EXPECT_EQ(script.pending(), 0);

    // Clears the names from the first call so the second call is checked on its own.
    connected.clear();
    created.clear();
    script.expectMessage(QStringLiteral("Attenzione: il disco con gli archivi è stato condiviso in rete con un nome - ARCHIVI - e non con la lettera che lo identifica. Si consiglia di correggere la condivisione oppure di correggere manualmente la sezione Percorso Nel Server nel file Dati.ini accanto al database"));
    EXPECT_FALSE(ApriDatabase(database, QStringLiteral("\\\\SRV\\ARCHIVI\\altro\\"), QString(), QString(), QString(), nullptr));
    EXPECT_TRUE(connected.isEmpty());
    EXPECT_TRUE(created.isEmpty());
    EXPECT_EQ(script.pending(), 0);
}

TEST_F(NamesTried, DatabaseFolderOnTheServerWinsOverTheFolderGiven)
{
    writeIni(host.filePath(QStringLiteral("z/prog")),
             QStringLiteral("[CONFIG]\nPercorsoDatabase=E:\\archivi\nNome Server=SRV\n"));
    // PercorsoDatabase and Nome Server in Z:\prog\dati.ini send the attempt to
    // \\SRV\E:\archivi\ditta.fdb; the Z: folder given plays no part in the name.
    EXPECT_FALSE(ApriDatabase(database, QStringLiteral("Z:\\prog\\"), QStringLiteral("ditta.fdb"), QString(), QString(), nullptr));
    EXPECT_EQ(connected, QStringList{QStringLiteral("\\\\SRV\\E:\\archivi\\ditta.fdb")});
    // clientName rewrites the \\server\path form as server:path with forward slashes.
    EXPECT_EQ(db::Database::clientName(connected[0]), QStringLiteral("SRV:/E:/archivi/ditta.fdb"));
}

// After Z:\prog\archivio.fdb fails to connect, the dialog answers server SRV and drive D. The Z:
// drive is replaced by D: on SRV, and both answers are written to the site file under CONFIG.
TEST_F(NamesTried, MappedDriveUnreachableAsksForTheServerAndRemembersIt)
{
    const QString ini = writeIni(host.filePath(QStringLiteral("z/prog")), QStringLiteral("; sito\n"));
    answerServer(script, QStringLiteral("SRV"), QStringLiteral("D"));
    EXPECT_FALSE(ApriDatabase(database, QStringLiteral("Z:\\prog\\"), QString(), QString(), QString(), nullptr));
    EXPECT_EQ(connected, (QStringList{QStringLiteral("Z:\\prog\\archivio.fdb"), QStringLiteral("SRV:D:\\prog\\archivio.fdb")}));
    os::IniFile file(ini);
    EXPECT_EQ(file.readString(QStringLiteral("CONFIG"), QStringLiteral("Nome Server")), QStringLiteral("SRV"));
    EXPECT_EQ(file.readString(QStringLiteral("CONFIG"), QStringLiteral("Lettera Disco Server")), QStringLiteral("D"));
    EXPECT_EQ(script.pending(), 0);

    // Next time the file answers and nobody is asked.
    connected.clear();
    // The stored Nome Server and Lettera Disco Server now give the same SRV:D: name with no
    // dialog; the script has nothing queued, so a dialog would fail the test.
    EXPECT_FALSE(ApriDatabase(database, QStringLiteral("Z:\\prog\\"), QString(), QString(), QString(), nullptr));
    EXPECT_EQ(connected.last(), QStringLiteral("SRV:D:\\prog\\archivio.fdb"));
}

TEST_F(NamesTried, ConnectionAndCreationLines)
{
    // Here the hook fails the connection, lets the creation succeed and checks the parameter list
    // each time. Connecting uses user_name and password pairs; creating uses quoted USER and
    // PASSWORD plus PAGE_SIZE 4096. The created database ends in SQL dialect 3.
    environment::testing::setConnectHook([&](const QString&, bool create) {
        if (create)
            EXPECT_EQ(database.params(), (QStringList{QStringLiteral("USER \"ospite\""), QStringLiteral("PASSWORD \"pw\""),
                                                      QStringLiteral("PAGE_SIZE 4096")}));
        else
            EXPECT_EQ(database.params(), (QStringList{QStringLiteral("user_name=ospite"), QStringLiteral("password=pw")}));
        return create;
    });
    script.expectMessage(QStringLiteral("Effettuata creazione data base"));
    EXPECT_TRUE(ConnettiOCreaDatabase(database, QStringLiteral("/x/a.fdb"), QString(), QString(), QStringLiteral("ospite"), QStringLiteral("pw")));
    EXPECT_EQ(database.sqlDialect(), 3);
}

// In both forms the call returns false and named tells whether the share was a name. For a named
// share, the server folder argument replaces both the share and the rest of the path, so dati
// drops out of SRV:D:\archivi\.
TEST(PercorsoDaCondivisione, ShareForms)
{
    QString path;
    bool named = false;
    EXPECT_FALSE(PercorsoDaCondivisione(QStringLiteral("\\\\SRV\\C\\dati\\"), QString(), path, named));
    EXPECT_EQ(path, QStringLiteral("SRV:C:\\dati\\"));
    EXPECT_FALSE(named);
    EXPECT_FALSE(PercorsoDaCondivisione(QStringLiteral("\\\\SRV\\ARCHIVI\\dati\\"), QStringLiteral("D:\\archivi\\"), path, named));
    EXPECT_EQ(path, QStringLiteral("SRV:D:\\archivi\\"));
    EXPECT_TRUE(named);
}

// With the folder on the host's drive C and no dati.ini, the first call creates archivio.fdb there
// and announces it. The second call gives the same folder in other letter case and connects with
// no message.
TEST(ApriDatabase, LocalFolderWithoutConfigurationCreatesTheDatabase)
{
    test_support::TempHost host;
    QDir().mkpath(host.driveC() + QStringLiteral("/prog/dati"));
    ui::testing::Script script;
    script.expectMessage(QStringLiteral("Effettuata creazione data base"), ui::MessageKind::Information);
    db::Database database;
    EXPECT_TRUE(ApriDatabase(database, QStringLiteral("C:\\prog\\dati\\"), QString(), QString(), QString(), nullptr));
    EXPECT_TRUE(database.connected());
    EXPECT_TRUE(QFileInfo::exists(host.driveC() + QStringLiteral("/prog/dati/archivio.fdb")));
    database.close();

    // Found the second time: no message.
    EXPECT_TRUE(ApriDatabase(database, QStringLiteral("c:\\PROG\\dati\\"), QString(), QString(), QString(), nullptr));
    EXPECT_EQ(script.pending(), 0);
}

// Needs a running Firebird server. dati.ini points the database folder and the server name at it,
// and MON$REMOTE_PROTOCOL reading TCPv4 shows that the attachment went through the server.
TEST(ApriDatabase, ServerChosenByTheSiteFile)
{
    test_support::TempHost host;
    test_support::FirebirdServer server;
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    const QString folder = host.filePath(QStringLiteral("server"));
    QDir().mkpath(folder);
    host.writeDatiIni(QStringLiteral("dati"), {{QStringLiteral("PercorsoDatabase"), folder},
                                               {QStringLiteral("Nome Server"), server.host()}});
    ui::testing::Script script;
    script.expectMessage(QStringLiteral("Effettuata creazione data base"));
    db::Database database;
    ASSERT_TRUE(ApriDatabase(database, host.filePath(QStringLiteral("dati/")), QString(), QString(), QString(), nullptr));
    EXPECT_TRUE(database.databaseName().startsWith(QStringLiteral("\\\\") + server.host()));
    db::Query query;
    query.setDatabase(&database);
    db::Transaction transaction(&database);
    query.setTransaction(&transaction);
    query.sql() = {QStringLiteral("SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION")};
    query.open();
    EXPECT_EQ(query.field(0)->asString(), QStringLiteral("TCPv4")) << "reached through the server";
    query.close();
    database.close();
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/archivio.fdb")));

    // The second opening finds the file created in the server folder and connects without a new
    // creation message.
    EXPECT_TRUE(ApriDatabase(database, host.filePath(QStringLiteral("dati/")), QString(), QString(), QString(), nullptr));
    EXPECT_EQ(script.pending(), 0);
}

// A server that takes the connection and never answers: the whole opening
// gives up at its deadline, with no creation tried and nothing asked (the
// caller then says "Errore apertura archivio").
TEST(ApriDatabase, SilentServerEndsEveryAttemptAtTheDeadline)
{
    test_support::TempHost host;
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    // Nome Server takes the form host/port here, so the name points at a listener that accepts the
    // connection and never replies.
    const QString server = QStringLiteral("127.0.0.1/%1").arg(silent.serverPort());
    host.writeDatiIni(QStringLiteral("dati"), {{QStringLiteral("PercorsoDatabase"), QStringLiteral("tmp")},
                                               {QStringLiteral("Nome Server"), server}});
    const struct {
        const char* what;
        QString folder;
    } cases[] = {
        {"database folder on the server", host.filePath(QStringLiteral("dati/"))},
        {"share named by its drive letter", QStringLiteral("\\\\%1\\C\\tmp\\").arg(server)},
    };
    // Each case gets its own strict script and database. A 3-second deadline must end the call
    // after at least 1.5 s of waiting and before 4 s, so no attempt starts once the deadline has
    // passed.
    for (const auto& c : cases) {
        ui::testing::Script script; // any message or dialog fails the test
        db::Database database;
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(ApriDatabase(database, c.folder, QString(), QString(), QString(), nullptr,
                                  QDeadlineTimer(std::chrono::seconds(3))))
            << c.what;
        EXPECT_GE(clock.elapsed(), 1500) << c.what << ": it waited for the answer";
        EXPECT_LT(clock.elapsed(), 4000) << c.what << ": and tried nothing after the deadline";
        EXPECT_FALSE(database.connected()) << c.what;
    }
}

// CreaSQLAggiornamento builds statements from the query's selected fields. The kind, given as
// update or Insert, fills modifySQL or insertSQL; each field becomes :NAME; and a comma follows
// every item but the last. The query itself stays closed.
TEST(SqlHelpers, UpdateStatementsFromTheFieldsAndDates)
{
    test_support::TempHost host;
    const QString path = host.createArchive();
    db::Database database;
    test_support::openDatabase(database, path);
    db::Transaction transaction(&database);
    db::Query query;
    query.setDatabase(&database);
    query.setTransaction(&transaction);
    query.sql() = {QStringLiteral("SELECT CODICE, DESCRIZIONE FROM VRUNCONTI")};
    db::UpdateSQL update;
    CreaSQLAggiornamento(query, QStringLiteral("VRUNCONTI"), QStringLiteral("update"), update);
    EXPECT_EQ(update.modifySQL(), (QStringList{QStringLiteral("UPDATE \"VRUNCONTI\""), QStringLiteral("SET"),
                                               QStringLiteral("CODICE=:CODICE,"), QStringLiteral("DESCRIZIONE=:DESCRIZIONE")}));
    EXPECT_TRUE(update.insertSQL().isEmpty());
    CreaSQLAggiornamento(query, QStringLiteral("VRUNCONTI"), QStringLiteral("Insert"), update);
    EXPECT_EQ(update.insertSQL(),
              (QStringList{QStringLiteral("INSERT INTO \"VRUNCONTI\""), QStringLiteral("("), QStringLiteral("CODICE,"),
                           QStringLiteral("DESCRIZIONE"), QStringLiteral(")"), QStringLiteral("VALUES"), QStringLiteral("("),
                           QStringLiteral(":CODICE,"), QStringLiteral(":DESCRIZIONE"), QStringLiteral(")")}));
    EXPECT_FALSE(query.active()) << "the caller's query is left as it was";

    // DataSQL quotes a date as month/day/year with a two-digit day and month, so 5 March 2024
    // becomes '03/05/2024'.
    EXPECT_EQ(DataSQL(QDate(2024, 12, 31)), QStringLiteral("'12/31/2024'"));
    EXPECT_EQ(DataSQL(QDate(2024, 3, 5)), QStringLiteral("'03/05/2024'"));
}
