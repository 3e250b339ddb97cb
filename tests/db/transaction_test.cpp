/*
 * Exercises db::Transaction against T, a 1000-row table, using a select that relies on the
 * database's default transaction. The tests check that commit and rollback close open data sets
 * while their retaining forms keep them open, and how snapshot, read committed, nowait and
 * read-only parameters behave, written with the isc_tpb_ prefix or without it. They also check
 * what misuse throws, and that destroying a database detaches the transactions and queries tied to
 * it.
 */
#include "support/temp_database.h"

#include "db/error.h"
#include "db/query.h"

#include <ibase.h>

#include <gtest/gtest.h>

namespace {

using test_support::TempDatabase;

class Transactions : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.exec(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V INTEGER)"));
        t.exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN"
                              " WHILE (I < 1000) DO BEGIN INSERT INTO T VALUES (:I, 0); I = I + 1; END END"));
        select.setDatabase(&t.database);
        // No transaction is set on the select, so it runs in the default transaction that
        // TempDatabase installs.
        select.sql() << QStringLiteral("SELECT ID FROM T ORDER BY ID");
    }

    TempDatabase t;
    db::Query select;
};

TEST_F(Transactions, HardEndsCloseDataSetsRetainingFormsKeepThem)
{
    select.open();
    ASSERT_TRUE(t.transaction->inTransaction()); // started by the query
    t.transaction->commitRetaining();
    ASSERT_TRUE(select.active());
    // Fetching all 1000 rows works only if the cursor stayed open across commitRetaining.
    select.fetchAll(); // the cursor survived
    EXPECT_EQ(select.recordCount(), 1000);

    t.transaction->rollbackRetaining();
    EXPECT_TRUE(select.active());

    t.transaction->commit();
    EXPECT_FALSE(select.active());
    EXPECT_FALSE(t.transaction->inTransaction());

    select.open();
    t.transaction->rollback();
    EXPECT_FALSE(select.active());
    // After the hard rollback no transaction is active, so there is nothing to commit.
    EXPECT_THROW(t.transaction->commit(), db::Error);
}

TEST_F(Transactions, NowaitSnapshotFailsOnALockedRow)
{
    db::Transaction first(&t.database);
    // The two transactions name the same parameters, one with the isc_tpb_ prefix and one without.
    first.params() = {QStringLiteral("isc_tpb_concurrency"), QStringLiteral("isc_tpb_nowait")};
    db::Transaction second(&t.database);
    second.params() = {QStringLiteral("concurrency"), QStringLiteral("nowait")};

    db::Query update;
    update.setDatabase(&t.database);
    update.setTransaction(&first);
    update.sql() << QStringLiteral("UPDATE T SET V = 1 WHERE ID = 5");
    // The first transaction now holds an uncommitted change to row 5. The second is a nowait
    // snapshot, so touching that row fails at once.
    update.execSQL();

    update.setTransaction(&second);
    try {
        update.execSQL();
        FAIL() << "the locked row was updated";
    } catch (const db::Error& e) {
        // Firebird 3 reports a row locked by a nowait snapshot this way;
        // a waiting transaction would have blocked here instead.
        EXPECT_TRUE(e.message().contains(QStringLiteral("update conflicts with concurrent update"))) << e.what();
        EXPECT_EQ(e.gdsCode(), isc_deadlock);
        EXPECT_EQ(e.sqlCode(), -913);
    }
    first.commit();
    second.rollback();
    // Only the first transaction's change survives: its commit makes V = 1, and the second's
    // failed update left nothing to keep.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT V FROM T WHERE ID = 5")).toInt(), 1);
}

TEST_F(Transactions, SnapshotDoesNotSeeLaterCommitsReadCommittedDoes)
{
    db::Transaction snapshot(&t.database);
    snapshot.params() = {QStringLiteral("isc_tpb_concurrency")};
    db::Transaction readCommitted(&t.database);
    readCommitted.params() = {QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                              QStringLiteral("isc_tpb_read")};
    // Both transactions start before the delete commits. The snapshot keeps seeing the rows as
    // they were, while read committed sees them gone.
    snapshot.startTransaction();
    readCommitted.startTransaction();
    t.exec(QStringLiteral("DELETE FROM T"));

    select.setTransaction(&snapshot);
    select.open();
    EXPECT_FALSE(select.isEmpty());
    select.setTransaction(&readCommitted);
    // Reopening under another transaction rereads the rows with that transaction's view.
    select.open();
    EXPECT_TRUE(select.isEmpty());

    // A read-only transaction refuses writes.
    db::Query insert;
    insert.setDatabase(&t.database);
    insert.setTransaction(&readCommitted);
    insert.sql() << QStringLiteral("INSERT INTO T VALUES (1, 1)");
    EXPECT_THROW(insert.execSQL(), db::Error);
}

TEST_F(Transactions, MisuseIsReported)
{
    db::Transaction tr(&t.database);
    tr.params() << QStringLiteral("isc_tpb_sometimes");
    // An unknown parameter name is refused when the transaction starts, not when it is added.
    EXPECT_THROW(tr.startTransaction(), db::Error);
    tr.params().clear();
    tr.startTransaction();
    EXPECT_THROW(tr.startTransaction(), db::Error);
    // A transaction that is active cannot be detached from its database.
    EXPECT_THROW(tr.setDatabase(nullptr), db::Error);

    db::Transaction unconnected;
    EXPECT_THROW(unconnected.startTransaction(), db::Error);
    db::Query noTransaction;
    db::Database other;
    noTransaction.setDatabase(&other);
    noTransaction.sql() << QStringLiteral("SELECT 1 FROM RDB$DATABASE");
    // The query names no transaction, and the database has no default one, so opening throws.
    EXPECT_THROW(noTransaction.open(), db::Error);
}

TEST_F(Transactions, DestroyingTheDatabaseFirstLeavesTransactionsUsable)
{
    auto database = std::make_unique<db::Database>();
    database->setDatabaseName(t.path);
    database->open();
    db::Transaction tr(database.get());
    db::Query q;
    q.setDatabase(database.get());
    q.setTransaction(&tr);
    q.sql() << QStringLiteral("SELECT ID FROM T");
    q.open();
    // Destroying the database first closes the query, ends the transaction and clears its database
    // pointer. Both objects stay valid until the end of scope.
    database.reset();
    EXPECT_FALSE(q.active());
    EXPECT_FALSE(tr.inTransaction());
    EXPECT_EQ(tr.database(), nullptr);
}

} // namespace
