/*
 * Tests how db::Query maps Firebird column types to field types and values, and how it binds
 * parameters. The fixture creates ALLTYPES with one column per type. insertRow binds a list of
 * values in the order paramNames() returns them; missing trailing values bind as NULL. Further
 * tests compare the encoded fetch path of db::Statement and RecordStore with the variant path.
 * They also check display and edit formats, field names and origins, parameters kept out of the
 * SQL text, and the rounding of scaled parameters.
 */
#include "support/temp_database.h"

#include "db/error.h"
#include "db/query.h"
#include "db/record_store.h"
#include "db/statement.h"
#include "os/format_settings.h"

#include <gtest/gtest.h>

namespace {

using test_support::TempDatabase;

class QueryTypes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Texts expected below follow the module's formats: dates as 31/12/2024, a comma for
        // decimals and a dot for thousands.
        os::setModuleFormats();
        t.exec(QStringLiteral(
            "CREATE TABLE ALLTYPES (ID INTEGER NOT NULL PRIMARY KEY, S SMALLINT, I INTEGER, B BIGINT,"
            " F FLOAT, D DOUBLE PRECISION, N NUMERIC(15,2), DT DATE, TM TIME, TS TIMESTAMP,"
            " C CHAR(5), V VARCHAR(20), M BLOB SUB_TYPE TEXT, BL BLOB SUB_TYPE 0, BO BOOLEAN)"));
    }

    void insertRow(const QVariantList& values)
    {
        db::Query q;
        q.setDatabase(&t.database);
        q.sql() << QStringLiteral("INSERT INTO ALLTYPES (ID, S, I, B, F, D, N, DT, TM, TS, C, V, M, BL, BO)")
                << QStringLiteral("VALUES (:ID, :S, :I, :B, :F, :D, :N, :DT, :TM, :TS, :C, :V, :M, :BL, :BO)");
        // paramNames follows the order of the VALUES list. QVariantList::value(i) gives an invalid
        // QVariant past the end of the list, which binds NULL.
        const QStringList names = q.paramNames();
        for (int i = 0; i < names.size(); ++i)
            q.paramByName(names[i]) = values.value(i);
        q.execSQL();
        EXPECT_EQ(q.rowsAffected(), 1);
    }

    TempDatabase t;
};

TEST_F(QueryTypes, EveryTypeRoundTripsWithItsFieldType)
{
    QString memo;
    for (int i = 0; i < 20000; ++i)
        memo += QStringLiteral("è´x");  // 80,000 bytes: more than one blob segment
    QByteArray binary("\x00\x01\xff\x00z", 5);
    const qint64 big = 9007199254740993LL; // not representable as a double
    insertRow({1, 32000, -7, big, 1.5, 1e-300, 1234.56, QDate(2024, 12, 31), QTime(23, 59, 58, 123),
               QDateTime(QDate(2024, 2, 29), QTime(12, 0, 1)), QStringLiteral("ab"),
               QStringLiteral("l'acqua è´"), memo, binary, true});
    // Only the ID is given, so the other 14 columns stay NULL.
    insertRow({2});

    db::Query q;
    q.setDatabase(&t.database);
    q.sql() << QStringLiteral("SELECT * FROM ALLTYPES ORDER BY ID");
    q.open();

    struct Expected { const char* name; db::FieldType type; int size; };
    // DOUBLE PRECISION and NUMERIC(15,2) both map to Float, like FLOAT. Size is nonzero only for
    // CHAR and VARCHAR, where it is the declared length.
    const Expected expected[] = {
        {"ID", db::FieldType::Integer, 0}, {"S", db::FieldType::Smallint, 0}, {"I", db::FieldType::Integer, 0},
        {"B", db::FieldType::Largeint, 0}, {"F", db::FieldType::Float, 0}, {"D", db::FieldType::Float, 0},
        {"N", db::FieldType::Float, 0}, {"DT", db::FieldType::Date, 0}, {"TM", db::FieldType::Time, 0},
        {"TS", db::FieldType::DateTime, 0}, {"C", db::FieldType::String, 5}, {"V", db::FieldType::String, 20},
        {"M", db::FieldType::Memo, 0}, {"BL", db::FieldType::Blob, 0}, {"BO", db::FieldType::Boolean, 0},
    };
    ASSERT_EQ(q.fieldCount(), 15);
    for (int i = 0; i < 15; ++i) {
        const db::Field* f = q.field(i);
        EXPECT_EQ(f->fieldName(), QLatin1String(expected[i].name));
        EXPECT_EQ(f->dataType(), expected[i].type) << expected[i].name;
        EXPECT_EQ(f->size(), expected[i].size) << expected[i].name;
        // origin names the table and column each field was read from.
        EXPECT_EQ(f->origin(), QStringLiteral("ALLTYPES.") + QLatin1String(expected[i].name));
    }

    EXPECT_EQ(q.fieldByName(QStringLiteral("S"))->asInteger(), 32000);
    EXPECT_EQ(q.fieldByName(QStringLiteral("I"))->asInteger(), -7);
    EXPECT_EQ(q.fieldByName(QStringLiteral("B"))->asLargeInt(), big);
    EXPECT_EQ(q.fieldByName(QStringLiteral("F"))->asFloat(), 1.5);
    EXPECT_EQ(q.fieldByName(QStringLiteral("D"))->asFloat(), 1e-300);
    EXPECT_DOUBLE_EQ(q.fieldByName(QStringLiteral("N"))->asFloat(), 1234.56);
    EXPECT_EQ(q.fieldByName(QStringLiteral("DT"))->asDate(), QDate(2024, 12, 31));
    // asString renders the date in the module's format.
    EXPECT_EQ(q.fieldByName(QStringLiteral("DT"))->asString(), QStringLiteral("31/12/2024"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("TM"))->value().toTime(), QTime(23, 59, 58, 123));
    EXPECT_EQ(q.fieldByName(QStringLiteral("TS"))->asDateTime(), QDateTime(QDate(2024, 2, 29), QTime(12, 0, 1)));
    EXPECT_EQ(q.fieldByName(QStringLiteral("C"))->asString(), QStringLiteral("ab")); // CHAR padding trimmed
    EXPECT_EQ(q.fieldByName(QStringLiteral("V"))->asString(), QStringLiteral("l'acqua è´"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("M"))->asString(), memo);
    EXPECT_EQ(q.fieldByName(QStringLiteral("BL"))->value().toByteArray(), binary);
    EXPECT_TRUE(q.fieldByName(QStringLiteral("BO"))->asBoolean());

    q.next();
    ASSERT_FALSE(q.eof());
    // Column 0 is the ID; every other field is null and reads as an empty string, and N reads as
    // 0.0.
    for (int i = 1; i < q.fieldCount(); ++i) {
        EXPECT_TRUE(q.field(i)->isNull()) << q.field(i)->fieldName().toStdString();
        EXPECT_EQ(q.field(i)->asString(), QString());
    }
    EXPECT_EQ(q.fieldByName(QStringLiteral("N"))->asFloat(), 0.0);
}

// Rows are fetched straight into the store's encoding; read back, each
// must be what the variant path reads, value and type, for every kind of
// column and the awkward values of each.
TEST_F(QueryTypes, RowsWrittenStraightIntoTheStoreReadBackAsTheVariantPathReadsThem)
{
    // Row 1 holds the lowest value each scale allows: -32768 / 10, -2147483648 / 1000 and
    // -9223372036854775808 / 10000. Row 2 holds the smallest positive steps, and row 3 holds NULLs
    // plus an empty CHAR.
    t.exec(QStringLiteral("CREATE TABLE SCALED (ID INTEGER, A NUMERIC(4,1), B NUMERIC(9,3), C NUMERIC(18,4),"
                          " E CHAR(3), TS TIMESTAMP, TM TIME, DT DATE)"));
    // The timestamps sit at both ends of the date range, with fractions of 1/10000 second.
    t.exec(QStringLiteral("INSERT INTO SCALED VALUES (1, -3276.8, -2147483.648, -922337203685477.5808, '   ',"
                          " '0001-01-01 00:00:00.0001', '00:00:00.0009', '9999-12-31')"));
    t.exec(QStringLiteral("INSERT INTO SCALED VALUES (2, 0.1, 0.001, 0.0001, 'è ', '9999-12-31 23:59:59.9999',"
                          " '23:59:59.9999', '0001-01-01')"));
    t.exec(QStringLiteral("INSERT INTO SCALED VALUES (3, NULL, NULL, NULL, '', NULL, NULL, NULL)"));
    QString memo(300, QLatin1Char('m')); // a length that takes two bytes
    // Row 1 uses negative zero, -1e308, an empty VARCHAR and an empty blob. Row 2 uses padded text
    // and a one-byte zero blob.
    insertRow({1, -32768, 2147483647, -9007199254740993LL, -0.0, -1e308, -0.01, QDate(1858, 11, 17),
               QTime(0, 0), QDateTime(QDate(1900, 1, 1), QTime(0, 0)), QStringLiteral("x"), QString(), memo,
               QByteArray(), false});
    insertRow({2, 0, 0, 0, 0.0, 0.0, 0.0, QDate(1858, 11, 16), QTime(12, 0), QDateTime(QDate(2000, 1, 1), QTime(1, 2)),
               QStringLiteral("  a"), QStringLiteral(" "), QString(), QByteArray("\0", 1), true});
    insertRow({3});
    // commitRetaining makes the rows visible to the reader transactions opened below.
    t.transaction->commitRetaining();

    // The third select adds computed columns: a concatenation, a division and a cast.
    for (const char* select : {"SELECT * FROM SCALED ORDER BY ID", "SELECT * FROM ALLTYPES ORDER BY ID",
                               "SELECT ID, V || 'z', ID / 7.0, CAST(ID AS DOUBLE PRECISION) FROM ALLTYPES"}) {
        SCOPED_TRACE(select);
        db::Transaction reader(&t.database);
        // Both statements run on one started transaction, so they read the same rows.
        Firebird::ITransaction* handle = reader.ensureStarted();
        db::Statement viaVariants(t.database, handle, QString::fromLatin1(select));
        db::Statement encoded(t.database, handle, QString::fromLatin1(select));
        viaVariants.open(handle, {});
        encoded.open(handle, {});
        db::RecordStore store;
        db::Record expected;
        std::vector<char> row;
        int rows = 0;
        // Each row read through variants is matched by the same row fetched encoded, pushed into
        // the store and decoded with at(). Both the metaType and the value must agree.
        while (viaVariants.fetch(expected)) {
            ASSERT_TRUE(encoded.fetchEncoded(row));
            store.pushEncoded(row);
            const db::Record got = store.at(store.size() - 1);
            ASSERT_EQ(got.size(), expected.size());
            for (size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].metaType(), expected[i].metaType()) << "row " << rows << " column " << i;
                EXPECT_EQ(got[i], expected[i]) << "row " << rows << " column " << i;
            }
            ++rows;
        }
        // The encoded stream must end exactly where the variant stream does, after three rows.
        EXPECT_FALSE(encoded.fetchEncoded(row));
        EXPECT_EQ(rows, 3);
    }
}

TEST_F(QueryTypes, MoneyColumnsDisplayGroupedAndEditPlain)
{
    // N is the seventh value; the columns before it except ID stay NULL.
    insertRow({1, {}, {}, {}, {}, {}, -1234567.5});
    db::Query q;
    q.setDatabase(&t.database);
    q.sql() << QStringLiteral("SELECT N FROM ALLTYPES");
    q.open();
    db::Field* n = q.field(0);
    n->setDisplayFormat(QStringLiteral("#,##0.00"));
    // The display format groups thousands with dots and uses a comma for decimals.
    EXPECT_EQ(n->displayText(), QStringLiteral("-1.234.567,50"));
    EXPECT_EQ(n->editText(), QStringLiteral("-1.234.567,50")); // no edit format: edited as displayed
    n->setEditFormat(QStringLiteral("0.00"));
    // The edit format drops the grouping. asString uses neither format and keeps only one decimal:
    // -1234567,5.
    EXPECT_EQ(n->editText(), QStringLiteral("-1234567,50"));
    EXPECT_EQ(n->asString(), QStringLiteral("-1234567,5"));
}

TEST_F(QueryTypes, AliasesComputedColumnsAndDuplicateNames)
{
    insertRow({1, 2, 3});
    db::Query q;
    q.setDatabase(&t.database);
    q.sql() << QStringLiteral("SELECT A.I AS QUANTI, A.S + 1 AS PIU, A.ID, B.ID")
            << QStringLiteral("FROM ALLTYPES A JOIN ALLTYPES B ON B.ID = A.ID");
    q.open();
    // The second ID is renamed ID_1 so that field names stay unique.
    EXPECT_EQ(q.fieldNames(), (QStringList{"QUANTI", "PIU", "ID", "ID_1"}));
    EXPECT_EQ(q.field(0)->origin(), QStringLiteral("ALLTYPES.I"));
    // A computed column has no origin.
    EXPECT_EQ(q.field(1)->origin(), QString());
    // fieldByName ignores case.
    EXPECT_EQ(q.fieldByName(QStringLiteral("piu"))->asInteger(), 3);
}

TEST_F(QueryTypes, ParametersAreBoundNotSpliced)
{
    const QString hostile = QStringLiteral("x' OR '1'='1");
    insertRow({1, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, hostile});
    insertRow({2, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, QStringLiteral("x")});

    db::Query q;
    q.setDatabase(&t.database);
    // A colon inside a literal or a comment is no parameter.
    q.sql() << QStringLiteral("SELECT ID FROM ALLTYPES")
            << QStringLiteral("WHERE V = :V AND V <> ':NOPE' -- :ALSO_NOT")
            << QStringLiteral("/* :NOR_THIS */ AND ID >= :Low");
    // Parameter names keep the case written in the SQL.
    EXPECT_EQ(q.paramNames(), (QStringList{"V", "Low"}));
    q.paramByName(QStringLiteral("v")) = hostile;
    q.paramByName(QStringLiteral("LOW")) = QStringLiteral("1");
    // The hostile text is only compared as a value, so it matches row 1 alone instead of widening
    // the WHERE clause.
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(0)->asInteger(), 1);
}

TEST_F(QueryTypes, ScaledParametersRoundToTheColumnScale)
{
    db::Query q;
    q.setDatabase(&t.database);
    q.sql() << QStringLiteral("INSERT INTO ALLTYPES (ID, N) VALUES (:ID, :N)");
    q.paramByName(QStringLiteral("ID")) = 1;
    q.paramByName(QStringLiteral("N")) = QStringLiteral("2,675"); // text in the module's format
    q.execSQL();
    // 2,675 is parsed with the comma decimal and rounded to N's two decimals, 2.68, so N * 100
    // gives 268.
    EXPECT_EQ(t.stored(QStringLiteral("SELECT CAST(N * 100 AS INTEGER) FROM ALLTYPES")).toInt(), 268);

    q.paramByName(QStringLiteral("ID")) = 2;
    q.paramByName(QStringLiteral("N")) = QStringLiteral("abc");
    // Text that is not a number makes execSQL throw db::Error.
    EXPECT_THROW(q.execSQL(), db::Error);
}

} // namespace
