// The copy of an answer handed to the library stays reserved while the
// library reads it: another host sharing the working folder (another
// process) can neither take nor fill nor empty it, so each workbook holds
// the rows of the host that asked for it.
#include "worktables/work_table.h"
#include "zerkel_client.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace zerkel_test;

// What another host does to reserve the table and write its own rows, run
// in a process of its own: "occupata" when the file cannot be taken.
QString otherHostTakes(const QString& path)
{
    QProcess other;
    other.start(QStringLiteral(ZERKEL_PYTHON),
                {QStringLiteral("-c"), QStringLiteral("import sqlite3, sys\n"
                                                      "c = sqlite3.connect(sys.argv[1], timeout=0, isolation_level=None)\n"
                                                      "try:\n"
                                                      "    c.execute('PRAGMA locking_mode=EXCLUSIVE')\n"
                                                      "    c.execute('BEGIN EXCLUSIVE')\n"
                                                      "    c.execute('DELETE FROM EXPORT')\n"
                                                      "    c.execute(\"INSERT INTO EXPORT VALUES ('altro host')\")\n"
                                                      "    c.execute('COMMIT')\n"
                                                      "    print('presa')\n"
                                                      "except sqlite3.OperationalError as e:\n"
                                                      "    print('occupata' if 'locked' in str(e) else str(e))\n"),
                 path});
    if (!other.waitForFinished(30000))
        return QStringLiteral("(nessuna risposta)");
    return QString::fromUtf8(other.readAllStandardOutput()).trimmed() + QString::fromUtf8(other.readAllStandardError());
}

TEST(ZerkelSharedCopy, IsReadByTheLibraryAndTakenByNoOtherHost)
{
    ZerkelLibrary zerkel;
    ASSERT_TRUE(zerkel.loaded()) << zerkel.loadError().toStdString();
    QTemporaryDir out;
    worktables::WorkTable copy;
    copy.setLocation(out.path(), QStringLiteral("EXPORT.DB"));
    copy.fieldDefs() = {{QStringLiteral("Conto"), db::FieldType::String, 20}};
    ASSERT_TRUE(copy.hold());
    copy.createTable();
    copy.open();
    copy.appendRecords({{QStringLiteral("CASSA")}, {QStringLiteral("BANCA")}});
    copy.close();
    copy.shareWithReaders();

    EXPECT_EQ(otherHostTakes(copy.nativeFilePath()), QStringLiteral("occupata"));
    worktables::WorkTable sameProcess;
    sameProcess.setLocation(out.path(), QStringLiteral("EXPORT.DB"));
    EXPECT_FALSE(sameProcess.hold());
    EXPECT_EQ(otherHostTakes(copy.nativeFilePath()), QStringLiteral("occupata")) << "after the same process tried";

    for (Format format : kFormats) {
        SCOPED_TRACE(extension(format));
        const QString fileName = QStringLiteral("MIO") + extension(format);
        const Outcome outcome = zerkel.run(format, QStringLiteral("SELECT Conto FROM EXPORT"), copy.nativeFilePath(),
                                           out.path(), fileName);
        ASSERT_EQ(outcome.result, 2) << outcome.reason.toStdString();
        const Workbook book = readWorkbook(out.filePath(fileName));
        ASSERT_EQ(book.rowCount(0), 3);
        EXPECT_EQ(book.row(0, 1), QStringList{"s:CASSA"});
        EXPECT_EQ(book.row(0, 2), QStringList{"s:BANCA"});
    }
    EXPECT_EQ(otherHostTakes(copy.nativeFilePath()), QStringLiteral("occupata"));

    // Done with it: the copy goes and the name is free for the next one.
    copy.deleteTable();
    EXPECT_FALSE(copy.exists());
    EXPECT_TRUE(sameProcess.hold());
}

} // namespace
