// `vrunda-host init`: the host folder made ready on a local archive and on
// an archive of a Firebird server, and made ready again without loss.
#include "host_setup.h"
#include "support/firebird_server.h"
#include "support/test_database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Reads the archive path stored for user 1 in the user archive that setup writes under the host
// folder.
QVariant archiveParameter(const QString& hostFolder)
{
    test_support::TestConnection users(hostFolder + QStringLiteral("/user/user.fdb"));
    return users.value(QStringLiteral("SELECT VALORE FROM TABTREVKAN WHERE UTENTE=1 AND PARAMETRO='Archivio'"));
}

} // namespace

// With options.demo set, the first run reports creating the server archive and leaves accounts and
// movements in it. A second run on the same folder reports nothing, keeps a row added in between
// and does not add movements again.
TEST(HostSetup, ServerArchiveIsCreatedOnceAndKept)
{
    test_support::FirebirdServer server;
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    QTemporaryDir hostFolder;
    host::SetupOptions options;
    options.demo = true;
    // The name the server gives a file in its data folder; the same string must come back as the
    // stored Archivio parameter.
    options.archive = server.databaseName(server.dataFolder() + QStringLiteral("archivio.fdb"));

    const QStringList first = host::initHostFolder(hostFolder.path(), options);
    EXPECT_TRUE(first.contains(QStringLiteral("Creato l'archivio %1").arg(options.archive))) << first.join('\n').toStdString();
    EXPECT_EQ(archiveParameter(hostFolder.path()).toString(), options.archive);
    test_support::TestConnection archive(options.archive);
    const int accounts = archive.value(QStringLiteral("SELECT COUNT(*) FROM VRUNCONTI")).toInt();
    const int movements = archive.value(QStringLiteral("SELECT COUNT(*) FROM VRUNPNOTA")).toInt();
    EXPECT_GT(accounts, 0);
    EXPECT_GT(movements, 0);

    archive.execute(QStringLiteral("INSERT INTO VRUNCONTI (CODICE, DESCRIZIONE) VALUES ('NUOVO', 'Aggiunto')"));
    const QStringList again = host::initHostFolder(hostFolder.path(), options);
    EXPECT_TRUE(again.isEmpty()) << again.join('\n').toStdString();
    EXPECT_EQ(archive.value(QStringLiteral("SELECT COUNT(*) FROM VRUNCONTI")).toInt(), accounts + 1);
    EXPECT_EQ(archive.value(QStringLiteral("SELECT COUNT(*) FROM VRUNPNOTA")).toInt(), movements);
}

TEST(HostSetup, TheJournalsDescendingIndexIsOnANewArchiveAndAddedToAnOldOne)
{
    QTemporaryDir hostFolder;
    host::SetupOptions options;
    const QString archivio = hostFolder.path() + QStringLiteral("/dati/archivio.fdb");
    // In Firebird's system table, RDB$INDEX_TYPE 1 marks a descending index.
    const QString indice = QStringLiteral("SELECT RDB$INDEX_TYPE, RDB$RELATION_NAME FROM RDB$INDICES "
                                          "WHERE RDB$INDEX_NAME = 'VRUNPNOTA_CONTO_DATA_DESC'");
    const QString aggiunto = QStringLiteral("Aggiunto l'indice VRUNPNOTA_CONTO_DATA_DESC all'archivio %1").arg(archivio);
    const QList<QVariantList> descending = {{1, QStringLiteral("VRUNPNOTA")}};

    // A fresh archive gets the index from the schema, so the first init does not report adding it.
    EXPECT_FALSE(host::initHostFolder(hostFolder.path(), options).contains(aggiunto));
    {
        test_support::TestConnection archive(archivio);
        EXPECT_EQ(archive.rows(indice), descending) << "made with the schema";
        // An archive made before the index was in the schema.
        archive.execute(QStringLiteral("DROP INDEX VRUNPNOTA_CONTO_DATA_DESC"));
        ASSERT_TRUE(archive.rows(indice).isEmpty());
    }
    // The next init reports exactly one line, for adding the index, and the init after it reports
    // nothing.
    EXPECT_EQ(host::initHostFolder(hostFolder.path(), options), QStringList{aggiunto});
    test_support::TestConnection archive(archivio);
    EXPECT_EQ(archive.rows(indice), descending);
    EXPECT_TRUE(host::initHostFolder(hostFolder.path(), options).isEmpty()) << "added once";
}
