/*
 * Tests how db::Query reads result sets from a temporary Firebird database. It checks fetching in
 * batches with rowsFetched signals, and locate and last fetching only as far as they need. It also
 * checks the eof and bof rules, prepared state across SQL edits and reconnects, execSQL on writes,
 * blocks and procedures, and errors that keep the server's text and SQL code. Positions reported
 * by recNo start at 1, while valueAt rows start at 0.
 */
#include "support/temp_database.h"

#include "db/error.h"
#include "db/query.h"

#include <gtest/gtest.h>

namespace {

using test_support::TempDatabase;

TEST(QueryFetch, MillionRowsShowTheFirstBatchWithoutReadingTheRest)
{
    TempDatabase t;
    db::Query q;
    q.setDatabase(&t.database);
    q.sql() = test_support::numbersSql(1000000, false);
    int fetchedSignals = 0;
    // Every batch reports its first row and size after the rows are appended, so first equals
    // recordCount minus count; for example, a second batch gives first 200, count 200, recordCount
    // 400.
    QObject::connect(&q, &db::DataSet::rowsFetched, [&](int first, int count) {
        EXPECT_EQ(first, q.recordCount() - count);
        ++fetchedSignals;
    });
    q.open();
    // Opening reads one batch of 200 rows, not the million.
    EXPECT_EQ(q.recordCount(), 200);
    EXPECT_FALSE(q.allFetched());
    EXPECT_FALSE(q.eof());

    // Moving 250 from row 1 lands on row 251, beyond the first batch, so another batch of 200 is
    // read. fetchMore(10) then adds exactly 10 rows.
    EXPECT_EQ(q.moveBy(250), 250);
    EXPECT_EQ(q.recNo(), 251);
    EXPECT_EQ(q.recordCount(), 400);
    EXPECT_EQ(q.fetchMore(10), 10);
    EXPECT_EQ(q.recordCount(), 410);
    EXPECT_EQ(fetchedSignals, 2);
}

TEST(QueryFetch, LastFetchesEverythingAndLocateFetchesAsFarAsNeeded)
{
    TempDatabase t;
    db::Query q;
    q.setDatabase(&t.database);
    q.sql() = test_support::numbersSql(100000);
    q.open();
    // locate reads batches only until N = 50123 appears. Numbers start at 0, so that is row 50124,
    // and the full 100000 is not yet read.
    ASSERT_TRUE(q.locate(QStringLiteral("N"), {50123}));
    EXPECT_EQ(q.recNo(), 50124);
    EXPECT_GE(q.recordCount(), 50124);
    EXPECT_LT(q.recordCount(), 100000);
    // Row index 10 from 0 holds the number 10.
    EXPECT_EQ(q.valueAt(10, 0).toLongLong(), 10);

    // last() reads every remaining row, so the set becomes complete and eof is set.
    q.last();
    EXPECT_EQ(q.recordCount(), 100000);
    EXPECT_TRUE(q.allFetched());
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.field(0)->asInteger(), 99999);

    // No row holds 100000, since the numbers stop at 99999.
    EXPECT_FALSE(q.locate(QStringLiteral("N"), {100000}));
    EXPECT_EQ(q.recNo(), 100000); // not found: the current row stays
}

TEST(QueryFetch, EofAndBofFollowTheClassicRules)
{
    TempDatabase t;
    db::Query q;
    q.setDatabase(&t.database);
    // The condition is never true, so the set is empty.
    q.sql() << QStringLiteral("SELECT 1 AS N FROM RDB$DATABASE WHERE 1 = 0");
    q.open();
    EXPECT_TRUE(q.eof());
    EXPECT_TRUE(q.bof());
    EXPECT_TRUE(q.isEmpty());
    // On an empty set, first() leaves both flags set and recNo at 0.
    q.first();
    EXPECT_TRUE(q.eof());
    EXPECT_TRUE(q.bof());
    EXPECT_EQ(q.recNo(), 0);
    q.close();

    q.sql() = test_support::numbersSql(1000);
    q.open();
    EXPECT_TRUE(q.bof());
    EXPECT_FALSE(q.eof());
    int seen = 0;
    // eof turns true only when next() is called on the last row. The loop therefore sees all
    // values 0 to 999 and ends with the cursor still on row 1000.
    while (!q.eof()) {
        EXPECT_EQ(q.field(0)->asInteger(), seen);
        ++seen;
        q.next();
    }
    EXPECT_EQ(seen, 1000);
    EXPECT_EQ(q.recNo(), 1000); // next on the last row stays on it
    EXPECT_EQ(q.field(0)->asInteger(), 999);
    q.next();
    EXPECT_EQ(q.recNo(), 1000);

    q.first();
    // prior() on the first row sets bof without moving; the following next() clears it and moves
    // to row 2.
    q.prior();
    EXPECT_TRUE(q.bof());
    EXPECT_EQ(q.recNo(), 1);
    q.next();
    EXPECT_FALSE(q.bof());
    EXPECT_EQ(q.recNo(), 2);
}

TEST(QueryFetch, StatementIsPreparedOnceAndAgainAfterReconnect)
{
    TempDatabase t;
    db::Query q;
    q.setDatabase(&t.database);
    q.sql() << QStringLiteral("SELECT RDB$RELATION_ID FROM RDB$DATABASE WHERE RDB$RELATION_ID >= :X");
    q.paramByName(QStringLiteral("X")) = 0;
    q.open();
    // Changing only the parameter value keeps the statement prepared for the second open.
    EXPECT_TRUE(q.prepared());
    EXPECT_EQ(q.recordCount(), 1);
    q.close();
    q.paramByName(QStringLiteral("X")) = 30000;
    q.open();
    EXPECT_TRUE(q.prepared());
    EXPECT_EQ(q.recordCount(), 0);
    q.close();

    q.sql() << QStringLiteral("AND 1 = 1"); // edited in place
    EXPECT_FALSE(q.prepared());

    t.database.close();
    t.database.open();
    // Closing and reopening the connection also drops preparation; the next open prepares again.
    EXPECT_FALSE(q.prepared());
    q.paramByName(QStringLiteral("X")) = 0;
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
}

TEST(QueryFetch, ExecSqlReportsRowsAndRunsProceduralBlocks)
{
    TempDatabase t;
    t.exec(QStringLiteral("CREATE TABLE T (ID INTEGER, V VARCHAR(10))"));
    t.exec(QStringLiteral("CREATE PROCEDURE DOPPIO (X INTEGER) RETURNS (Y INTEGER) AS BEGIN Y = :X * 2; END"));
    db::Query q;
    q.setDatabase(&t.database);
    // The block's own variables use the parameter syntax too.
    q.sql() << QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN")
            << QStringLiteral("  WHILE (I < 5000) DO BEGIN INSERT INTO T VALUES (:I, 'x:y'); I = I + 1; END")
            << QStringLiteral("END");
    // The block inserts IDs 0 to 4999, all with the text 'x:y'.
    q.execSQL();
    q.sql() = QStringList{QStringLiteral("UPDATE T SET V = :V WHERE ID < :N")};
    q.paramByName(QStringLiteral("V")) = QStringLiteral("y");
    q.paramByName(QStringLiteral("N")) = 1234;
    q.execSQL();
    // IDs 0 to 1233 satisfy ID < 1234, so 1234 rows change.
    EXPECT_EQ(q.rowsAffected(), 1234);

    // A select run with execSQL just executes.
    q.sql() = QStringList{QStringLiteral("SELECT * FROM T")};
    EXPECT_NO_THROW(q.execSQL());
    // Statements without rows cannot be opened.
    q.sql() = QStringList{QStringLiteral("DELETE FROM T")};
    EXPECT_THROW(q.open(), db::Error);
    // A failed open leaves the query inactive.
    EXPECT_FALSE(q.active());

    // A procedure's body keeps its ":X"; calling it opens a one-row data set.
    q.sql() = QStringList{QStringLiteral("EXECUTE PROCEDURE DOPPIO :X")};
    q.paramByName(QStringLiteral("X")) = 21;
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("Y"))->asInteger(), 42);
    q.close();

    // The query wrote through t.transaction, so it is committed before scalar counts the rows.
    t.transaction->commit();
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM T WHERE V = 'y'")).toInt(), 1234);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 5000);
}

TEST(QueryFetch, SyntaxErrorCarriesFirebirdText)
{
    TempDatabase t;
    db::Query q;
    q.setDatabase(&t.database);
    q.sql() << QStringLiteral("SELECT FROM NOWHERE");
    try {
        q.open();
        FAIL() << "a bad statement opened";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Token unknown"))) << e.what();
        // The error carries both the server's message and its numeric SQL code.
        EXPECT_EQ(e.sqlCode(), -104);
    }
}

} // namespace
