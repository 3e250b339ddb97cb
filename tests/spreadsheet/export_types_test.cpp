/*
 * Checks that values of each column type come back from the written workbooks as the expected cell
 * keys, number formats, bold titles and column widths. This is checked for a Firebird table in
 * both formats and under both the C and the Italian numeric locale, and for a SQLite work table
 * opened by file path. Each run must replace an existing file of the same name and leave no
 * scratch file. NumericLocale switches LC_NUMERIC for the length of one loop pass.
 */
#include "support/temp_database.h"
#include "worktables/work_table.h"
#include "zerkel_client.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <clocale>
#include <string>
#include <gtest/gtest.h>

namespace {

using namespace zerkel_test;

// Hidden files are included, so a dot-prefixed scratch workbook left behind would show up.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A text of `length` characters made of `pattern` over and over.
QString repeated(const QString& pattern, int length)
{
    // Appends the pattern until the text is at least the required length, then cuts it. For
    // example ("àb", 5) gives "àbàbà", and a length of 0 gives an empty text.
    QString text;
    while (text.size() < length)
        text += pattern;
    return text.left(length);
}

// LC_NUMERIC of the process while it lives.
class NumericLocale {
public:
    // The current name is copied into a std::string because the pointer setlocale returns may be
    // overwritten by the next setlocale call.
    explicit NumericLocale(const char* name) : previous_(std::setlocale(LC_NUMERIC, nullptr))
    {
        // When the locale is not installed, set_ stays false and the destructor still restores the
        // previous name.
        set_ = std::setlocale(LC_NUMERIC, name) != nullptr;
    }
    ~NumericLocale() { std::setlocale(LC_NUMERIC, previous_.c_str()); }
    bool set() const { return set_; }

private:
    std::string previous_;
    bool set_ = false;
};

class ZerkelTypes : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(zerkel.loaded()) << zerkel.loadError().toStdString();
        ASSERT_TRUE(out.isValid());
    }

    ZerkelLibrary zerkel;
    QTemporaryDir out;
};

TEST_F(ZerkelTypes, EveryFirebirdTypeReadsBackInBothFormats)
{
    test_support::TempDatabase db;
    // The table covers numeric, floating, date, time, text, blob, boolean and integer columns.
    db.exec(QStringLiteral(
        "CREATE TABLE MOVIMENTI (ID INTEGER, IMPORTO NUMERIC(15,2), PESO DOUBLE PRECISION, GIORNO DATE,"
        " MOMENTO TIMESTAMP, ORA TIME, DESCRIZIONE VARCHAR(40), CODICE CHAR(8), NOTE BLOB SUB_TYPE TEXT,"
        " PAGATO BOOLEAN, FOTO BLOB SUB_TYPE BINARY, QUANTI SMALLINT, GRANDE BIGINT)"));
    // Each NOTE holds 40000 characters, but a workbook cell holds at most 32767, so the expected
    // keys are built from 32767 characters. GRANDE is 2^53, which the 15-digit cell key shows as
    // 9.00719925474099e+15. The binary FOTO column exports as an empty cell.
    db.exec(QStringLiteral(
        "INSERT INTO MOVIMENTI VALUES (1, 1234.5, 0.125, '2024-03-05', '2024-03-05 10:11:12', '23:59:58',"
        " 'Caffè à la città', 'AB', RPAD(CAST('' AS BLOB SUB_TYPE TEXT), 40000, 'Nota è€ '), TRUE, x'0102', -7,"
        " 9007199254740992)"));
    // Every column but ID is null, so the row reads back empty apart from ID and the literal.
    db.exec(QStringLiteral("INSERT INTO MOVIMENTI (ID) VALUES (2)"));
    // Dates before 1900, which the workbooks' date system cannot hold.
    db.exec(QStringLiteral(
        "INSERT INTO MOVIMENTI VALUES (3, -0.01, 1e-300, '1899-12-31', '1800-01-02 03:04:05', '00:00:01',"
        " ' spazi ', 'Zò', RPAD(CAST('' AS BLOB SUB_TYPE TEXT), 40000, 'àb'), FALSE, x'00', 0, -1)"));
    // The quoted alias keeps its case and the euro sign, which Windows-1252 holds. The CRLF line
    // endings come from the host's texts.
    const QString sql = QStringLiteral(
        "SELECT ID, IMPORTO AS \"Importo €\", PESO, GIORNO, MOMENTO, ORA, DESCRIZIONE, CODICE, NOTE, PAGATO,\r\n"
        "  FOTO, QUANTI, GRANDE, 'Caffè à la città' AS LETTERALE\r\n"
        "FROM MOVIMENTI\r\n"
        "ORDER BY ID");

    const QString firstNote = longTextKey(repeated(QStringLiteral("Nota è€ "), 32767));
    const QString thirdNote = longTextKey(repeated(QStringLiteral("àb"), 32767));
    const QString literal = QStringLiteral("s:Caffè à la città");
    const QStringList titles = {"s:ID", "s:Importo €", "s:PESO", "s:GIORNO", "s:MOMENTO", "s:ORA", "s:DESCRIZIONE",
                                "s:CODICE", "s:NOTE", "s:PAGATO", "s:FOTO", "s:QUANTI", "s:GRANDE", "s:LETTERALE"};
    // Dates before 1900 come back as dd/mm/yyyy text, while the pre-1900 row's time of day is
    // still a time. The CHAR codes lose their trailing padding, yet leading and trailing spaces
    // inside a VARCHAR survive.
    const QList<QStringList> rows = {
        {"n:1", "n:1234.5", "n:0.125", "d:2024-03-05T00:00:00", "d:2024-03-05T10:11:12", "d:23:59:58",
         "s:Caffè à la città", "s:AB", firstNote, "b:true", "", "n:-7", "n:9.00719925474099e+15", literal},
        {"n:2", "", "", "", "", "", "", "", "", "", "", "", "", literal},
        {"n:3", "n:-0.01", "n:1e-300", "s:31/12/1899", "s:02/01/1800 03:04:05", "d:00:00:01", "s: spazi ", "s:Zò",
         thirdNote, "b:false", "", "n:0", "n:-1", literal},
    };

    // The users' machines format numbers the Italian way: the files must
    // not follow them.
    QStringList written;
    // Under it_IT the decimal separator is a comma; the numbers written must not change with it.
    for (const char* numeri : {"C", "it_IT.UTF-8"}) {
        SCOPED_TRACE(numeri);
        const NumericLocale locale(numeri);
        // The failure is fatal because a missing locale would otherwise make the pass test the C
        // locale twice.
        ASSERT_TRUE(locale.set()) << "locale " << numeri << " missing: generate it with localedef";
        for (Format format : kFormats) {
            SCOPED_TRACE(extension(format));
            const QString fileName = QStringLiteral("CASSA") + extension(format);
            // filesIn sorts by name, and ".xls" is added before ".xlsx" and sorts before it, so
            // this list matches the folder listing.
            if (!written.contains(fileName))
                written << fileName;
            // A file of that name is replaced.
            QFile old(out.filePath(fileName));
            // A fresh old file before every run checks that each export replaces it.
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("contenuto precedente");
            old.close();

            const Outcome outcome = zerkel.run(format, sql, db.path, out.path(), fileName);
            // Three rows come back, and the reason is left empty after success.
            ASSERT_EQ(outcome.result, 3) << outcome.reason.toStdString();
            EXPECT_EQ(outcome.reasonBytes, QByteArray(""));
            EXPECT_EQ(filesIn(out.path()), written) << "no scratch file is left behind";

            const Workbook book = readWorkbook(out.filePath(fileName));
            ASSERT_EQ(book.sheetNames(), QStringList{"Foglio1"});
            // The title row plus the three data rows.
            ASSERT_EQ(book.rowCount(0), 4);
            EXPECT_EQ(book.row(0, 0), titles);
            for (int r = 0; r < rows.size(); ++r)
                EXPECT_EQ(book.row(0, r + 1), rows[r]) << "row " << r + 1;

            for (int c = 0; c < titles.size(); ++c)
                EXPECT_TRUE(book.cell(0, 0, c).value("bold").toBool()) << "title " << c << " in bold";
            EXPECT_FALSE(book.cell(0, 1, 0).value("bold").toBool());
            // The date, timestamp and time columns of the first data row carry these number
            // formats.
            EXPECT_EQ(book.cell(0, 1, 3).value("f").toString(), "dd/mm/yyyy");
            EXPECT_EQ(book.cell(0, 1, 4).value("f").toString(), "dd/mm/yyyy hh:mm:ss");
            EXPECT_EQ(book.cell(0, 1, 5).value("f").toString(), "hh:mm:ss");

            // Widths in characters: the narrowest, a timestamp, the longest
            // text of the column, and the widest.
            const std::pair<int, double> widths[] = {{0, 8}, {4, 21}, {6, 18}, {8, 60}, {13, 18}};
            for (const auto& [column, width] : widths)
                EXPECT_NEAR(book.width(0, column), width, 1.0) << "column " << column;
        }
    }

    // The library's own connection is gone; the one open here still works.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0")).toInt(), 1);
}

TEST_F(ZerkelTypes, SqliteWorkTableByDeclaredTypes)
{
    using db::FieldType;
    worktables::WorkTable table;
    table.setLocation(out.path(), QStringLiteral("RISPTMP.DB"));
    table.fieldDefs() = {{QStringLiteral("Conto"), FieldType::String, 20}, {QStringLiteral("Importo"), FieldType::Float},
                         {QStringLiteral("Data"), FieldType::Date},       {QStringLiteral("Ora"), FieldType::Time},
                         {QStringLiteral("Momento"), FieldType::DateTime}, {QStringLiteral("Chiuso"), FieldType::Boolean},
                         {QStringLiteral("Righe"), FieldType::Integer},   {QStringLiteral("Nota"), FieldType::Memo},
                         {QStringLiteral("Foto"), FieldType::Blob}};
    table.createTable();
    table.open();
    // The second record is null everywhere except Chiuso and Righe, which give the row its place
    // in ORDER BY.
    table.appendRecords({
        {QStringLiteral("Cassa è"), 1234.5, QDate(2024, 3, 5), QTime(10, 11, 12), QDateTime(QDate(2024, 3, 5), QTime(10, 11, 12, 250)),
         true, 7, QStringLiteral("nota"), QByteArray("\x01\x02")},
        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), false, 8, QVariant(), QVariant()},
    });
    table.close();
    // The table is closed and released before the library opens its file.
    table.release();
    // Doppio is computed by the query, 1234.5 * 2 = 2469.
    const QString sql = QStringLiteral(
        "SELECT Conto, Importo, Data, Ora, Momento, Chiuso, Righe, Nota, Foto, Importo * 2 AS Doppio, 'è' AS Lettera\n"
        "FROM RISPTMP ORDER BY Righe");

    for (Format format : kFormats) {
        SCOPED_TRACE(extension(format));
        const QString fileName = QStringLiteral("RISPOSTA") + extension(format);
        // The SQLite file's path goes where a Firebird database name would.
        const Outcome outcome = zerkel.run(format, sql, table.nativeFilePath(), out.path(), fileName);
        ASSERT_EQ(outcome.result, 2) << outcome.reason.toStdString();

        const Workbook book = readWorkbook(out.filePath(fileName));
        ASSERT_EQ(book.rowCount(0), 3);
        EXPECT_EQ(book.row(0, 0), (QStringList{"s:Conto", "s:Importo", "s:Data", "s:Ora", "s:Momento", "s:Chiuso",
                                               "s:Righe", "s:Nota", "s:Foto", "s:Doppio", "s:Lettera"}));
        // The Date column comes back as a timestamp at midnight, and the 250 milliseconds of
        // Momento are dropped.
        EXPECT_EQ(book.row(0, 1), (QStringList{"s:Cassa è", "n:1234.5", "d:2024-03-05T00:00:00", "d:10:11:12",
                                               "d:2024-03-05T10:11:12", "b:true", "n:7", "s:nota", "", "n:2469",
                                               "s:è"}));
        EXPECT_EQ(book.row(0, 2), (QStringList{"", "", "", "", "", "b:false", "n:8", "", "", "", "s:è"}));
    }
}

} // namespace
