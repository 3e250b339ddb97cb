/*
 * Checks how query answers are laid out over worksheets. An answer with more rows than a .xls
 * sheet holds continues on a second sheet, each sheet with its own bold title row, while .xlsx
 * keeps all rows on one sheet. An answer with no rows still gives one sheet containing only its
 * titles.
 */
#include "support/temp_database.h"
#include "support/test_database.h"
#include "zerkel_client.h"

#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>

namespace {

using namespace zerkel_test;

// More rows than a .xls sheet holds (65,536 with its title row).
TEST(ZerkelSheets, AnAnswerLongerThanASheetGoesOnOnTheNext)
{
    ZerkelLibrary zerkel;
    ASSERT_TRUE(zerkel.loaded()) << zerkel.loadError().toStdString();
    QTemporaryDir out;
    test_support::TempDatabase db;
    // Joining the lines with CRLF hands the library Windows line endings. The rows carry N from 0
    // to 69999.
    const QString sql = test_support::numbersSql(70000).join(QStringLiteral("\r\n"));

    struct Case {
        Format format;
        QStringList sheets;
        // Rows of each sheet with its title, and the first and last number on it.
        QList<std::array<int, 3>> contents;
    };
    // A .xls sheet holds 65536 rows: the title plus 65535 numbers, 0 to 65534. The remaining 70000
    // - 65535 = 4465 numbers, 65535 to 69999, go to a second sheet with its own title, which makes
    // 4466 rows. The .xlsx sheet holds all 70000 numbers plus the title, 70001 rows.
    const Case cases[] = {
        {Format::Xls, {"Foglio1", "Foglio2"}, {{65536, 0, 65534}, {4466, 65535, 69999}}},
        {Format::Xlsx, {"Foglio1"}, {{70001, 0, 69999}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(extension(c.format));
        const QString fileName = QStringLiteral("NUMERI") + extension(c.format);
        const Outcome outcome = zerkel.run(c.format, sql, db.path, out.path(), fileName);
        // The result counts data rows only, never titles.
        ASSERT_EQ(outcome.result, 70000) << outcome.reason.toStdString();

        const Workbook book = readWorkbook(out.filePath(fileName));
        ASSERT_EQ(book.sheetNames(), c.sheets);
        for (int s = 0; s < c.contents.size(); ++s) {
            const auto [rows, first, last] = c.contents[s];
            ASSERT_EQ(book.rowCount(s), rows) << "sheet " << s + 1;
            // Each sheet repeats the column title, in bold.
            EXPECT_EQ(book.row(s, 0), QStringList{"s:N"});
            EXPECT_TRUE(book.cell(s, 0, 0).value("bold").toBool());
            EXPECT_EQ(book.row(s, 1), QStringList{QStringLiteral("n:%1").arg(first)});
            EXPECT_EQ(book.row(s, rows - 1), QStringList{QStringLiteral("n:%1").arg(last)});
            // Every row in order, none lost or repeated at the break.
            for (int r = 1; r < rows; ++r) {
                // Row r of a sheet holds first + r - 1. On the second .xls sheet, row 1 must hold
                // 65535. The loop stops at the first mismatch so a lost row does not flood the
                // output with failures.
                if (book.cell(s, r, 0).value("v").toInt() != first + r - 1) {
                    ADD_FAILURE() << "sheet " << s + 1 << " row " << r << ": " << book.row(s, r).join(',').toStdString();
                    break;
                }
            }
        }
    }
}

// An answer without rows is still a workbook, with its titles.
TEST(ZerkelSheets, AnEmptyAnswerKeepsItsTitles)
{
    ZerkelLibrary zerkel;
    ASSERT_TRUE(zerkel.loaded()) << zerkel.loadError().toStdString();
    QTemporaryDir out;
    test_support::TempDatabase db;
    for (Format format : kFormats) {
        SCOPED_TRACE(extension(format));
        const QString fileName = QStringLiteral("VUOTO") + extension(format);
        // WHERE 1 = 0 selects no rows from the one-row RDB$DATABASE, but the columns still carry
        // their names.
        const Outcome outcome = zerkel.run(format, QStringLiteral("SELECT 1 AS UNO, 'a' AS DUE FROM RDB$DATABASE WHERE 1 = 0"),
                                           db.path, out.path(), fileName);
        // Zero is success with no rows, not a failure code.
        ASSERT_EQ(outcome.result, 0) << outcome.reason.toStdString();
        const Workbook book = readWorkbook(out.filePath(fileName));
        ASSERT_EQ(book.sheetNames(), QStringList{"Foglio1"});
        ASSERT_EQ(book.rowCount(0), 1);
        EXPECT_EQ(book.row(0, 0), (QStringList{"s:UNO", "s:DUE"}));
    }
}

} // namespace
