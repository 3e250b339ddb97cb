/*
 * Checks that a failed export leaves the output folder as it found it, reports a one-line reason
 * and a negative code, and closes every file it opened. It also checks that the reason names the
 * failing path in Windows-1252, and that a later export clears scratch workbooks left by a killed
 * one. The fixture gives each test a library handle, a temporary output folder and a temporary
 * database holding table T with two rows. Each test calls ZerkelLibrary::run and then inspects the
 * folder, the file contents or the database.
 */
#include "support/temp_database.h"
#include "support/test_database.h"
#include "zerkel_client.h"

#include <QDir>
#include <QFile>
#include <QDateTime>
#include <QTemporaryDir>
#include <memory>
#include <sys/file.h>
#include <vector>
#include <gtest/gtest.h>

namespace {

using namespace zerkel_test;

// Lists regular files sorted by name, hidden ones included, so a dot-prefixed scratch workbook
// left behind shows up in a comparison against the expected list.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Counts the entries of /proc/self/fd, so it works only on Linux. Listing the folder opens one
// descriptor of its own on every call, so only the difference between two calls means anything.
int openDescriptors()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size();
}

// A select whose rows come as the engine makes them, so the division fails
// after hundreds of rows are in the workbook already.
QString failingLateSql()
{
    // The replacement turns each row number N into 1000 / (N - 700). The row where N reaches 700
    // divides by zero, so reading fails after the earlier rows have already been fetched and
    // written.
    QString sql = test_support::numbersSql(1000, false).join('\n');
    sql.replace(QStringLiteral("SELECT A.N * 1000 + B.N AS N"), QStringLiteral("SELECT 1000 / (A.N * 1000 + B.N - 700) AS Q"));
    return sql;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    // An unreadable or missing file gives an empty array, which fails any comparison with the
    // earlier contents.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ZerkelFailures : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no case runs against an
        // unloaded library.
        ASSERT_TRUE(zerkel.loaded()) << zerkel.loadError().toStdString();
        ASSERT_TRUE(out.isValid());
        // The two rows of T are counted again after the failures to prove that nothing was written
        // to the database.
        db.exec(QStringLiteral("CREATE TABLE T (N INTEGER)"));
        db.exec(QStringLiteral("INSERT INTO T VALUES (1)"));
        db.exec(QStringLiteral("INSERT INTO T VALUES (2)"));
    }

    ZerkelLibrary zerkel;
    QTemporaryDir out;
    test_support::TempDatabase db;
};

TEST_F(ZerkelFailures, LeaveNoFileAndAReason)
{
    const QString failingLate = failingLateSql();
    // A path inside the temporary folder that is never created. The cases append ".fdb" or ".xls"
    // to it, or use it as is, to get an absent database, preset or folder.
    const QString missing = out.filePath(QStringLiteral("manca"));
    const QString sql = QStringLiteral("SELECT N FROM T");
    struct Case {
        const char* name;
        QString sql;
        QString database;
        QString folder;
        QString fileName;
        QString preset;
        int result;
    };
    // Expected codes: -1 for an argument that is null or blank, -2 when the database or the SQL
    // fails (including a statement that is not a SELECT), -3 for a missing preset, -4 for a
    // missing folder.
    const Case cases[] = {
        {"archivio mancante", sql, missing + ".fdb", out.path(), "CASSA", {}, -2},
        {"SQL errata", "SELECT N FROMM T", db.path, out.path(), "CASSA", {}, -2},
        {"errore durante la lettura", failingLate, db.path, out.path(), "CASSA", {}, -2},
        {"non una SELECT", "DELETE FROM T", db.path, out.path(), "CASSA", {}, -2},
        {"cartella mancante", sql, db.path, missing, "CASSA", {}, -4},
        {"modello mancante", sql, db.path, out.path(), "CASSA", missing + ".xls", -3},
        {"SQL assente", QString(), db.path, out.path(), "CASSA", {}, -1},
        {"SQL vuota", " \r\n ", db.path, out.path(), "CASSA", {}, -1},
        {"nome del file assente", sql, db.path, out.path(), QString(), {}, -1},
        {"archivio assente", sql, QString(), out.path(), "CASSA", {}, -1},
    };
    // Before each format's cases, a workbook named like the target is written. Every case must
    // leave it byte for byte as it was and leave it as the only file.
    for (Format format : kFormats) {
        // The user's earlier workbook of the same name.
        const QString target = QStringLiteral("CASSA") + extension(format);
        QFile earlier(out.filePath(target));
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("contenuto precedente");
        earlier.close();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + extension(format));
            // A null file name stays null so run passes a null pointer; any other name gets the
            // format's extension.
            const QString fileName = c.fileName.isNull() ? QString() : c.fileName + extension(format);
            const Outcome outcome = zerkel.run(format, c.sql, c.database, c.folder, fileName, c.preset);
            EXPECT_EQ(outcome.result, c.result) << outcome.reason.toStdString();
            EXPECT_FALSE(outcome.reason.isEmpty());
            // The reason must fit on one line.
            EXPECT_FALSE(outcome.reason.contains('\n'));
            // Any partial workbook or scratch file left by a failure would appear here as an extra
            // name.
            EXPECT_EQ(filesIn(out.path()), QStringList{target});
            EXPECT_EQ(contents(out.filePath(target)), QByteArray("contenuto precedente"));
        }
        // Removing the target keeps the next format's check from seeing this format's file as a
        // leftover.
        ASSERT_TRUE(QFile::remove(out.filePath(target)));
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 2) << "nothing is ever changed";
    // Only the fixture's own user attachment remains, so the library closed every connection it
    // opened, including those of the failed runs.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0")).toInt(), 1);
}

// A failed export closes every file it opened: a host program runs for a
// long time, and an unlinked scratch file holds its disk space while open.
TEST_F(ZerkelFailures, ReleaseTheirFiles)
{
    const QString sql = failingLateSql();
    const auto fail = [&](Format format) {
        // Each call fails at the division inside failingLateSql, after rows have been written, so
        // the scratch file is already open when the failure comes.
        EXPECT_EQ(zerkel.run(format, sql, db.path, out.path(), QStringLiteral("CASSA") + extension(format)).result, -2);
    };
    // The engine opens its message file at the first error it formats.
    fail(Format::Xlsx);
    // The baseline is taken after one warm-up failure, so the message file the engine keeps open
    // from then on is already counted.
    const int before = openDescriptors();
    for (int i = 0; i < 3; ++i) {
        for (Format format : kFormats)
            fail(format);
    }
    // Six further failures, three per format, must not leave even one extra descriptor open.
    EXPECT_EQ(openDescriptors(), before);
}

TEST_F(ZerkelFailures, ReasonsNameWhatFailed)
{
    const struct {
        QString database;
        QString folder;
        QString preset;
        QString reason;
    } cases[] = {
        {out.filePath("archivio è.fdb"), out.path(), {}, "Impossibile aprire l'archivio " + out.filePath("archivio è.fdb")},
        {db.path, out.filePath("Città"), {},
         "Impossibile scrivere il file " + out.filePath("Città/CASSA.xlsx") + ": cartella inesistente"},
        {db.path, out.path(), out.filePath("modello è.xlsx"),
         "Il file Excel preimpostato " + out.filePath("modello è.xlsx") + " non esiste"},
    };
    // The paths contain "è" and "à", which Windows-1252 holds, so ansi() does not throw on them.
    for (const auto& c : cases) {
        const Outcome outcome = zerkel.run(Format::Xlsx, QStringLiteral("SELECT N FROM T"), c.database, c.folder,
                                           QStringLiteral("CASSA.xlsx"), c.preset);
        // Only the sign is checked here; the exact codes are covered by LeaveNoFileAndAReason.
        EXPECT_LT(outcome.result, 0);
        // A prefix match lets the library append further detail after the path.
        EXPECT_TRUE(outcome.reason.startsWith(c.reason)) << outcome.reason.toStdString();
        // Windows-1252: "è" and "à" are one byte each.
        EXPECT_TRUE(outcome.reasonBytes.contains('\xE8') || outcome.reasonBytes.contains('\xE0'))
            << outcome.reasonBytes.toStdString();
    }
}

// An export killed midway leaves its temporary workbook beside the user's
// files; the next export in that folder removes it, but never the one a
// live export is writing (locked) or has just created (young).
TEST_F(ZerkelFailures, LeftoversOfAKilledExportGoWithTheNextOne)
{
    // Only names shaped like ".~<workbook>.<12 hex digits>" are removed, and only when they are
    // old enough and unlocked. The 600-second case is removed and the 0-second case kept, so the
    // cut-off for "young" lies somewhere between the two.
    const struct {
        const char* name;
        int ageSeconds;
        bool locked;
        bool removed;
    } cases[] = {
        {".~old.xlsx.0123456789ab", 3600, false, true},
        {".~CASSA.xls.00000000beef", 600, false, true},
        {".~nuovo.xlsx.0123456789ac", 0, false, false},
        {".~vivo.xlsx.0123456789ad", 3600, true, false},
        {".~old.xlsx.bak", 3600, false, false},
        {"old.xlsx.0123456789ab", 3600, false, false},
    };
    // The locking QFile objects live until the end of the test, so their flock is still held while
    // the export runs.
    std::vector<std::unique_ptr<QFile>> locks;
    for (const auto& c : cases) {
        QFile file(out.filePath(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("mezzo foglio");
        file.close();
        // The content is written and closed first, so no later write changes the modification time
        // set next. setFileTime needs an open file, hence the reopen.
        const QDateTime when = QDateTime::currentDateTime().addSecs(-c.ageSeconds);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
        file.close();
        if (c.locked) {
            auto lock = std::make_unique<QFile>(out.filePath(c.name));
            ASSERT_TRUE(lock->open(QIODevice::ReadOnly));
            // This is an advisory lock on a separate descriptor. LOCK_NB makes a failure immediate
            // rather than blocking the test.
            ASSERT_EQ(::flock(lock->handle(), LOCK_EX | LOCK_NB), 0);
            locks.push_back(std::move(lock));
        }
    }
    const Outcome outcome = zerkel.run(Format::Xlsx, QStringLiteral("SELECT N FROM T"), db.path, out.path(),
                                       QStringLiteral("CASSA.xlsx"));
    // A successful export returns the number of data rows in T.
    ASSERT_EQ(outcome.result, 2) << outcome.reason.toStdString();
    for (const auto& c : cases)
        EXPECT_EQ(QFile::exists(out.filePath(c.name)), !c.removed) << c.name;
    EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("CASSA.xlsx"))));
}

} // namespace
