/*
 * Tests the database layer against real Firebird files created for each test. They cover the
 * dialect, page size and character set of a created database, and reconnecting with either set of
 * parameters. They also cover how a failed open is reported, what close does to the open
 * transaction and queries, and how clientName rewrites a given file name. TempDatabase creates and
 * connects an archive and offers the exec and scalar helpers. The other tests build db::Database
 * by hand, where creation options or a failure are under test.
 */
#include "support/temp_database.h"

#include "db/error.h"
#include "db/query.h"
#include "os/native_path.h"
#include "support/scoped_env.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using test_support::TempDatabase;

TEST(Database, CreatedDatabaseHasDialect3PageSizeAndCharset)
{
    TempDatabase t;
    ASSERT_TRUE(t.database.connected());
    // The MON$ tables describe the connected database, so these checks read what creation
    // produced, not what was asked for.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT MON$SQL_DIALECT FROM MON$DATABASE")).toInt(), 3);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT MON$PAGE_SIZE FROM MON$DATABASE")).toInt(), 4096);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT RDB$CHARACTER_SET_NAME FROM RDB$DATABASE")).toString(),
              QStringLiteral("UTF8"));
    // The connection itself talks UTF8 whatever the creation lines said.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT C.RDB$CHARACTER_SET_NAME FROM MON$ATTACHMENTS A"
                                      " JOIN RDB$CHARACTER_SETS C ON C.RDB$CHARACTER_SET_ID = A.MON$CHARACTER_SET_ID"
                                      " WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION")).toString(),
              QStringLiteral("UTF8"));
}

TEST(Database, DialectReachesTheCreatedDatabase)
{
    QTemporaryDir dir;
    db::Database database;
    test_support::prepareCreation(database, dir.filePath(QStringLiteral("old.fdb")));
    // The dialect is set between prepareCreation and createDatabase, so the file carries dialect 1
    // instead of the 3 seen above.
    database.setSqlDialect(1);
    database.createDatabase();
    db::Transaction t(&database);
    db::Query q;
    q.setDatabase(&database);
    q.setTransaction(&t);
    q.sql() << QStringLiteral("SELECT MON$SQL_DIALECT FROM MON$DATABASE");
    q.open();
    EXPECT_EQ(q.field(0)->asInteger(), 1);
}

TEST(Database, ReconnectsWithConnectionLinesAndCreationLines)
{
    TempDatabase t;
    t.exec(QStringLiteral("CREATE TABLE T (ID INTEGER)"));
    t.exec(QStringLiteral("INSERT INTO T VALUES (7)"));
    t.database.close();
    EXPECT_FALSE(t.database.connected());

    // The creation lines left in params() still open the database.
    t.database.open();
    // The row inserted before close reads back as 7. Since close rolls back, exec must have
    // committed it.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT ID FROM T")).toInt(), 7);
    t.database.close();

    // The creation lines are replaced by plain login lines, and setConnected(true) serves as the
    // other way to open. The dialect stays 3 on this connection.
    t.database.params() = test_support::loginParams();
    t.database.setConnected(true);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE")).toString(), QLatin1String(test_support::kUser));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT MON$SQL_DIALECT FROM MON$DATABASE")).toInt(), 3);
}

TEST(Database, OpenFailureCarriesFirebirdStatus)
{
    QTemporaryDir dir;
    db::Database database;
    // No creation parameters are set, so open tries to attach to a file that does not exist in the
    // fresh folder.
    database.setDatabaseName(dir.filePath(QStringLiteral("missing.fdb")));
    try {
        database.open();
        FAIL() << "opening a missing file succeeded";
    } catch (const db::Error& e) {
        // The message names the file and the gds code is non-zero, so the error carries the
        // engine's status and not only a text.
        EXPECT_TRUE(e.message().contains(QStringLiteral("missing.fdb"))) << e.what();
        EXPECT_NE(e.gdsCode(), 0);
    }
    EXPECT_FALSE(database.connected());
}

TEST(Database, CloseRollsBackAndClosesDataSets)
{
    TempDatabase t;
    t.exec(QStringLiteral("CREATE TABLE T (ID INTEGER)"));
    db::Query insert;
    insert.setDatabase(&t.database);
    insert.sql() << QStringLiteral("INSERT INTO T VALUES (1)");
    // The insert runs in the transaction TempDatabase holds and is not committed.
    insert.execSQL();

    db::Query select;
    select.setDatabase(&t.database);
    select.sql() << QStringLiteral("SELECT ID FROM T");
    select.open();
    ASSERT_EQ(select.recordCount(), 1); // the uncommitted row is visible to its own transaction

    // Closing the connection must end that transaction and close every query opened on it.
    t.database.close();
    EXPECT_FALSE(select.active());
    EXPECT_FALSE(t.transaction->inTransaction());

    t.database.open();
    select.open(); // prepared again on the new connection
    // The insert was rolled back by close, so the reopened table is empty.
    EXPECT_TRUE(select.isEmpty());
}

TEST(Database, ClientName)
{
    QTemporaryDir drive;
    ASSERT_TRUE(QDir(drive.path()).mkpath(QStringLiteral("Prog/Dati")));
    // The environment variable points the Q: drive at this temporary folder for this test only.
    const test_support::ScopedEnv driveQ("VRUNDA_DRIVE_Q", drive.path().toUtf8());
    QTemporaryDir local;
    // The file is created with this exact case, so a name typed in capitals resolves to the file's
    // real spelling.
    QFile(local.filePath(QStringLiteral("Archivio.fdb"))).open(QIODevice::WriteOnly);

    struct Case { QString given; QString expected; };
    // A UNC name becomes host:path with forward slashes. Names that already carry a host, with or
    // without a port, pass through unchanged.
    const Case cases[] = {
        {QStringLiteral("\\\\SRV\\ARCHIVI\\dati\\archivio.fdb"), QStringLiteral("SRV:/ARCHIVI/dati/archivio.fdb")},
        {QStringLiteral("SRV:C:\\dati\\archivio.fdb"), QStringLiteral("SRV:C:\\dati\\archivio.fdb")},
        {QStringLiteral("localhost:/var/db/a.fdb"), QStringLiteral("localhost:/var/db/a.fdb")},
        {QStringLiteral("127.0.0.1/3051:/var/db/a.fdb"), QStringLiteral("127.0.0.1/3051:/var/db/a.fdb")},
        // A drive letter is a local path: mapped to the drive's folder, with
        // the existing components found whatever their case.
        {QStringLiteral("Q:\\prog\\dati\\archivio.fdb"), drive.path() + QStringLiteral("/Prog/Dati/archivio.fdb")},
        {local.path() + QStringLiteral("/ARCHIVIO.FDB"), local.path() + QStringLiteral("/Archivio.fdb")},
        // A colon after a folder is part of a local name, not a host.
        {local.path() + QStringLiteral("/a:b.fdb"), local.path() + QStringLiteral("/a:b.fdb")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db::Database::clientName(c.given), c.expected) << c.given.toStdString();
}

} // namespace
