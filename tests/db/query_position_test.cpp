/*
 * Tests reading by position. The query asks the database for a row's index in the ordered result
 * and for the total count. It then makes every row count as present but reads only the rows around
 * the place it jumps to. The fixture fills T, and reference holds the IDs of account 'A' in the
 * order D, ID, read forward as the model. The tests check positions and counts, walking either way
 * from a jump, stability against other transactions' commits, and the fallback to forward reading
 * for queries that cannot be read by position.
 */
#include "support/temp_database.h"

#include "db/error.h"
#include "db/query.h"

#include <gtest/gtest.h>

namespace {

using test_support::TempDatabase;

// Two thousand dates shared by many rows each: only the key makes the order
// total, as in the cash journal.
class QueryPosition : public ::testing::Test {
protected:
    static constexpr int kRows = 12000;

    void SetUp() override
    {
        t.exec(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, C VARCHAR(5), D DATE, S VARCHAR(20))"));
        t.exec(QStringLiteral("CREATE INDEX T_CD ON T (C, D)"));
        // This inserts kRows * 3 / 2 = 18000 rows. IDs with MOD(I, 3) = 0 get C = 'X' (6000 rows)
        // and the other 12000 get 'A'. MOD(I * 7919, 2000) spreads the dates over 2000 days.
        t.exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                              "INSERT INTO T VALUES (:I, IIF(MOD(:I, 3) = 0, 'X', 'A'), DATE '2020-01-01' + MOD(:I * 7919, 2000), "
                              "'riga ' || :I); I = I + 1; END END")
                   .arg(kRows * 3 / 2));
        // reference is the order that every positional read must reproduce.
        reference = ids(QStringLiteral("A"));
        ASSERT_EQ(reference.size(), kRows);
    }

    void prepare(db::Query& q, const QString& conto = QStringLiteral("A"))
    {
        q.setDatabase(&t.database);
        q.sql() = {QStringLiteral("SELECT ID, D, S FROM T WHERE C = :C"), QStringLiteral("ORDER BY D, ID")};
        q.paramByName(QStringLiteral("C")) = conto;
    }

    // Every ID in the query's order, read forward.
    std::vector<qint64> ids(const QString& conto)
    {
        db::Query q;
        prepare(q, conto);
        q.open();
        q.fetchAll();
        std::vector<qint64> all;
        for (int row = 0; row < q.recordCount(); ++row)
            all.push_back(q.valueAt(row, 0).toLongLong());
        return all;
    }

    TempDatabase t;
    std::vector<qint64> reference;
};

TEST_F(QueryPosition, TheDatabaseSaysWhereARowIsAndOnlyTheRowsAroundItAreRead)
{
    db::Query q;
    prepare(q);
    q.open();
    // countSourceRows counts what the query would return: the 12000 'A' rows.
    EXPECT_EQ(q.countSourceRows(), kRows);

    for (const int wanted : {0, 1, 5000, 9999, kRows - 1}) {
        // positionOf gives the row index from 0 in the query's order, plus the total. An ID not in
        // the result gives row -1.
        const db::Query::Position at = q.positionOf(QStringLiteral("ID"), reference[static_cast<size_t>(wanted)]);
        EXPECT_EQ(at.row, wanted);
        EXPECT_EQ(at.rowCount, kRows);
    }
    EXPECT_EQ(q.positionOf(QStringLiteral("ID"), 3).row, -1); // an ID of the other account

    // All 12000 rows now count as fetched. unreadCount later shows that most of them are still not
    // read after visiting row 9001 and the last row.
    ASSERT_TRUE(q.readByPosition(kRows));
    EXPECT_EQ(q.recordCount(), kRows);
    EXPECT_TRUE(q.allFetched());
    // setRecNo starts at 1, so 9001 is reference[9000].
    q.setRecNo(9000 + 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("ID"))->asInteger(), reference[9000]);
    q.last();
    EXPECT_EQ(q.fieldByName(QStringLiteral("ID"))->asInteger(), reference.back());
    EXPECT_TRUE(q.eof());
    EXPECT_GT(q.unreadCount(), static_cast<size_t>(kRows - 1000));
}

TEST_F(QueryPosition, WalkingEitherWayFromAJumpGivesTheRowsReadingForwardGives)
{
    for (const bool backwards : {false, true}) {
        SCOPED_TRACE(backwards ? "backwards" : "forwards");
        db::Query q;
        prepare(q);
        q.open();
        ASSERT_TRUE(q.readByPosition(kRows));
        // Start in the middle, then read every row in one direction. Each row must match the
        // forward reference, and afterwards none is left unread.
        q.setRecNo(kRows / 2);
        for (int i = 0; i < kRows; ++i) {
            const int row = backwards ? kRows - 1 - i : i;
            ASSERT_EQ(q.valueAt(row, 0).toLongLong(), reference[static_cast<size_t>(row)]) << "row " << row;
        }
        EXPECT_EQ(q.unreadCount(), 0u);
        // Navigation and locate over the rows read by position.
        ASSERT_TRUE(q.locate(QStringLiteral("ID"), {reference[7777]}));
        EXPECT_EQ(q.recNo(), 7778);
    }
}

TEST_F(QueryPosition, RowsReadLaterAreThoseThatWereCountedWhateverOthersCommit)
{
    // The journal's kind of transaction: it sees what others commit.
    db::Transaction readCommitted(&t.database);
    readCommitted.params() = {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")};
    db::Query q;
    prepare(q);
    q.setTransaction(&readCommitted);
    q.open();
    const db::Query::Position at = q.positionOf(QStringLiteral("ID"), reference[6000]);
    // The count and position are taken in this transaction before others change the table.
    ASSERT_TRUE(q.readByPosition(at.rowCount));
    QStringList first50;
    for (size_t i = 0; i < 50; ++i)
        first50 << QString::number(reference[i]);
    // Another transaction removes the first 50 rows in order and adds one dated before all the
    // others.
    t.exec(QStringLiteral("DELETE FROM T WHERE ID IN (%1)").arg(first50.join(QLatin1Char(','))));
    t.exec(QStringLiteral("INSERT INTO T VALUES (-1, 'A', DATE '2019-01-01', 'prima di tutte')"));

    // Rows read after those commits are still the ones counted: rows 6000 and 300 and the last row
    // all match reference.
    q.setRecNo(static_cast<int>(at.row) + 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("ID"))->asInteger(), reference[6000]);
    q.last();
    EXPECT_EQ(q.fieldByName(QStringLiteral("ID"))->asInteger(), reference.back());
    EXPECT_EQ(q.valueAt(300, 0).toLongLong(), reference[300]);

    // Opened again, the journal shows what was committed.
    q.close();
    // Reopening counts afresh: 12000 - 50 + 1 = 11951 rows, with the new earliest-dated row first.
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("ID"))->asInteger(), -1);
    EXPECT_EQ(q.countSourceRows(), kRows - 49);
}

TEST_F(QueryPosition, WhatCannotBeReadByPositionIsReadForwardAsBefore)
{
    db::Query limited;
    limited.setDatabase(&t.database);
    limited.sql() = {QStringLiteral("SELECT ID FROM T ORDER BY ID ROWS 1 TO 5000")};
    limited.open();
    // A ROWS limit makes readByPosition refuse. last() then fetches forward and stops at 5000
    // rows, IDs 0 to 4999.
    EXPECT_FALSE(limited.readByPosition(5000));
    limited.last();
    EXPECT_EQ(limited.recordCount(), 5000);
    EXPECT_EQ(limited.fieldByName(QStringLiteral("ID"))->asInteger(), 4999);

    db::Query filtered;
    prepare(filtered);
    // With a record filter active, readByPosition refuses and nothing is marked as fetched.
    filtered.onFilterRecord = [](db::DataSet& d) { return d.fieldByName(QStringLiteral("ID"))->asInteger() % 2 == 0; };
    filtered.setFiltered(true);
    filtered.open();
    EXPECT_FALSE(filtered.readByPosition(kRows));
    EXPECT_FALSE(filtered.allFetched());
}

} // namespace
