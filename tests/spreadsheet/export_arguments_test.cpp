/*
 * Runs exports through the loaded zerkel library against a temporary database and reads the
 * written workbooks back to check folder names, file names and presets. SetUp checks the library
 * and output folder before each test body. Cells come back as strings with a type prefix: s: for
 * text, n: for numbers.
 */
#include "support/temp_database.h"
#include "zerkel_client.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace zerkel_test;

class ZerkelArguments : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stops with the loader's error, since every run call needs the library.
        ASSERT_TRUE(zerkel.loaded()) << zerkel.loadError().toStdString();
        ASSERT_TRUE(out.isValid());
    }

    ZerkelLibrary zerkel;
    QTemporaryDir out;
    test_support::TempDatabase db;
};

// The folder may end with its separator or not.
TEST_F(ZerkelArguments, NamesInWindows1252AreFilesInUtf8)
{
    ASSERT_TRUE(QDir(out.path()).mkdir(QStringLiteral("Città")));
    const QString folder = out.filePath(QStringLiteral("Città"));
    const Outcome outcome = zerkel.run(Format::Xlsx, QStringLiteral("SELECT 'è' AS \"Città\" FROM RDB$DATABASE"),
                                       db.path, folder + QLatin1Char('/'), QStringLiteral("Cassa è.xlsx"));
    // One row is selected and the result is 1; the preset test selects two and expects 2.
    ASSERT_EQ(outcome.result, 1) << outcome.reason.toStdString();
    const Workbook book = readWorkbook(folder + QStringLiteral("/Cassa è.xlsx"));
    EXPECT_EQ(book.row(0, 0), QStringList{"s:Città"});
    EXPECT_EQ(book.row(0, 1), QStringList{"s:è"});
}

// The preset workbook must be there, but is not merged into the export.
TEST_F(ZerkelArguments, AnExistingPresetIsAcceptedAsItIs)
{
    // The preset holds a few plain bytes, not a workbook, yet each export still succeeds.
    const QString preset = out.filePath(QStringLiteral("MODELLO.xls"));
    QFile file(preset);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("modello");
    file.close();
    const QString sql = QStringLiteral("SELECT 1 AS N FROM RDB$DATABASE UNION ALL SELECT 2 FROM RDB$DATABASE");
    for (Format format : kFormats) {
        const QString fileName = QStringLiteral("CASSA") + extension(format);
        const Outcome outcome = zerkel.run(format, sql, db.path, out.path(), fileName, preset);
        ASSERT_EQ(outcome.result, 2) << outcome.reason.toStdString();
        const Workbook book = readWorkbook(out.filePath(fileName));
        EXPECT_EQ(book.sheetNames(), QStringList{"Foglio1"});
        // Row 0 holds the header N, so row 2 holds the second value.
        EXPECT_EQ(book.row(0, 2), QStringList{"n:2"});
    }
}

} // namespace
