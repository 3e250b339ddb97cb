/*
 * Tests what Query and Table share through SqlDataSet: the database and transaction they use, what
 * changing either does to an open data set, and the errors raised when one is missing. The fixture
 * creates a CONTI table with one row. Its query() and table() helpers return a fresh, unopened
 * data set on that database on every call, so each case starts from the same state. Tests that
 * move a data set create a second TempDatabase holding the same table.
 */
#include "support/temp_database.h"

#include "db/error.h"
#include "db/memory_data.h"
#include "db/query.h"
#include "db/sql_data_set.h"
#include "db/table.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using test_support::TempDatabase;

class SqlDataSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.exec(QStringLiteral("CREATE TABLE CONTI (CODICE VARCHAR(10) NOT NULL PRIMARY KEY, NOME VARCHAR(40))"));
        t.exec(QStringLiteral("INSERT INTO CONTI VALUES ('C01', 'Cassa')"));
    }

    std::unique_ptr<db::Query> query()
    {
        auto query = std::make_unique<db::Query>();
        query->setDatabase(&t.database);
        query->setSql({QStringLiteral("SELECT CODICE, NOME FROM CONTI")});
        return query;
    }

    std::unique_ptr<db::Table> table()
    {
        auto table = std::make_unique<db::Table>();
        table->setDatabase(&t.database);
        // The lowercase name still opens CONTI, as the recordCount checks show, and refusal
        // messages repeat the name as it was set.
        table->setTableName(QStringLiteral("conti"));
        return table;
    }

    TempDatabase t;
};

TEST_F(SqlDataSetTest, EverySqlKindGivesItsDatabaseAndTransactionThroughTheBase)
{
    db::Transaction own(&t.database);
    std::unique_ptr<db::DataSet> kinds[] = {query(), table()};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind->metaObject()->className());
        auto* sql = qobject_cast<db::SqlDataSet*>(kind.get());
        ASSERT_NE(sql, nullptr);
        EXPECT_EQ(sql->database(), &t.database);
        // Without one of its own, the database's default as it is now.
        EXPECT_EQ(sql->transaction(), t.transaction.get());
        sql->setTransaction(&own);
        EXPECT_EQ(sql->transaction(), &own);
        // Clearing the data set's own transaction brings back the fallback, which is read on each
        // call, so changing the database default afterwards changes what transaction() returns.
        sql->setTransaction(nullptr);
        t.database.setDefaultTransaction(&own);
        EXPECT_EQ(sql->transaction(), &own);
        // Restores the default so the next kind starts from the fixture's transaction.
        t.database.setDefaultTransaction(t.transaction.get());
    }
    db::MemoryData memory;
    // MemoryData is not an SqlDataSet, so the cast gives null.
    EXPECT_EQ(qobject_cast<db::SqlDataSet*>(&memory), nullptr);
}

TEST_F(SqlDataSetTest, WhatAChangeDoesToAnOpenDataSet)
{
    TempDatabase other;
    other.exec(QStringLiteral("CREATE TABLE CONTI (CODICE VARCHAR(10) NOT NULL PRIMARY KEY, NOME VARCHAR(40))"));
    db::Transaction own(&t.database);

    struct Case {
        const char* what;
        bool isQuery;
        std::function<void(db::SqlDataSet&)> change;
        bool staysOpen;
        bool keepsPreparedOrSchema; // Query: prepared(); Table: indexDefs()
    };
    // Setting the same database, or clearing an own transaction that was never set, changes
    // nothing. A query moved to another database stays open but loses its prepared statement,
    // while a moved table closes and loses its index definitions. Another transaction closes both,
    // and the table keeps its index definitions.
    const Case cases[] = {
        {"query, same database", true, [&](db::SqlDataSet& d) { d.setDatabase(&t.database); }, true, true},
        {"query, another database", true, [&](db::SqlDataSet& d) { d.setDatabase(&other.database); }, true, false},
        {"query, same transaction", true, [&](db::SqlDataSet& d) { d.setTransaction(nullptr); }, true, true},
        {"query, another transaction", true, [&](db::SqlDataSet& d) { d.setTransaction(&own); }, false, false},
        {"table, same database", false, [&](db::SqlDataSet& d) { d.setDatabase(&t.database); }, true, true},
        {"table, another database", false, [&](db::SqlDataSet& d) { d.setDatabase(&other.database); }, false, false},
        {"table, same transaction", false, [&](db::SqlDataSet& d) { d.setTransaction(nullptr); }, true, true},
        {"table, another transaction", false, [&](db::SqlDataSet& d) { d.setTransaction(&own); }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<db::Query> q = c.isQuery ? query() : nullptr;
        std::unique_ptr<db::Table> tab = c.isQuery ? nullptr : table();
        // Only this case's data set is created, and the reference binds to whichever one exists.
        db::SqlDataSet& dataSet = c.isQuery ? static_cast<db::SqlDataSet&>(*q) : *tab;
        int closes = 0;
        // Counts closes, so a change that closes the data set is seen to close it exactly once.
        dataSet.afterClose = [&](db::DataSet&) { ++closes; };
        dataSet.open();
        ASSERT_EQ(dataSet.recordCount(), 1);

        c.change(dataSet);

        EXPECT_EQ(dataSet.active(), c.staysOpen);
        EXPECT_EQ(closes, c.staysOpen ? 0 : 1);
        // Query reports its prepared state and Table its index definitions; an empty indexDefs()
        // means they were dropped.
        const bool kept = c.isQuery ? q->prepared() : !tab->indexDefs().empty();
        EXPECT_EQ(kept, c.keepsPreparedOrSchema);
        if (c.staysOpen) {
            EXPECT_EQ(dataSet.fieldByName(QStringLiteral("NOME"))->asString(), QStringLiteral("Cassa"));
        }

        dataSet.close();
    }
}

// A query that leaves a database while open belongs to the new one's
// transaction once reopened: the old transaction's hard end no longer
// closes it, and after the query is gone that end touches nothing of it.
TEST_F(SqlDataSetTest, AQueryThatLeftADatabaseIsNotEndedByItsTransaction)
{
    TempDatabase other;
    other.exec(QStringLiteral("CREATE TABLE CONTI (CODICE VARCHAR(10) NOT NULL PRIMARY KEY, NOME VARCHAR(40))"));
    other.exec(QStringLiteral("INSERT INTO CONTI VALUES ('B01', 'Banca')"));
    {
        auto q = query();
        q->open();
        // Moving an open query does not close it; after the reopen below it reads row B01 from the
        // other database.
        q->setDatabase(&other.database);
        q->close();
        q->open();
        ASSERT_EQ(q->fieldByName(QStringLiteral("NOME"))->asString(), QStringLiteral("Banca"));

        t.transaction->commit();
        // Commit ends the fixture's transaction, but the query now belongs to the other database's
        // transaction and stays open.
        EXPECT_TRUE(q->active()) << "closed by the transaction of the database it left";
        // Restarts the transaction so it can be committed again after the block.
        t.transaction->startTransaction();
    }
    // The query is gone: a hard end of either transaction must not reach it.
    EXPECT_NO_THROW(t.transaction->commit());
    EXPECT_NO_THROW(other.transaction->commit());
}

TEST_F(SqlDataSetTest, AQueryMovedToAnotherDatabasePreparesThereWhenItOpens)
{
    TempDatabase other;
    other.exec(QStringLiteral("CREATE TABLE CONTI (CODICE VARCHAR(10) NOT NULL PRIMARY KEY, NOME VARCHAR(40))"));
    other.exec(QStringLiteral("INSERT INTO CONTI VALUES ('B01', 'Banca')"));
    auto q = query();
    q->open();
    q->close();
    ASSERT_TRUE(q->prepared());
    q->setDatabase(&other.database);
    // Changing the database drops the prepared statement, and the next open prepares on the new
    // database.
    EXPECT_FALSE(q->prepared());
    q->open();
    EXPECT_TRUE(q->prepared());
    EXPECT_EQ(q->fieldByName(QStringLiteral("NOME"))->asString(), QStringLiteral("Banca"));
}

TEST_F(SqlDataSetTest, RefusalsNameTheDataSetAndTheDatabase)
{
    // Named but never opened, so it serves as a database that is not connected.
    db::Database unconnected;
    unconnected.setDatabaseName(QStringLiteral("/nessuna/cartella/archivio.fdb"));
    struct Case {
        const char* what;
        std::function<std::unique_ptr<db::SqlDataSet>()> make;
        QString message;
    };
    const Case cases[] = {
        {"query without a database", [] { return std::make_unique<db::Query>(); },
         QStringLiteral("La query non ha un database")},
        {"table without a database",
         [] {
             auto table = std::make_unique<db::Table>();
             table->setTableName(QStringLiteral("CONTI"));
             return table;
         },
         QStringLiteral("La tabella CONTI non ha un database")},
        {"table on a database that is not connected",
         [&] {
             auto table = std::make_unique<db::Table>();
             table->setDatabase(&unconnected);
             return table;
         },
         QStringLiteral("Il database /nessuna/cartella/archivio.fdb non è connesso")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<db::SqlDataSet> dataSet = c.make();
        try {
            // Each message names the kind of data set, the table name where one was set, and the
            // database name when the database exists but is not connected.
            dataSet->connectedDatabase();
            ADD_FAILURE() << "no database refused";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }

    // With no default and no own transaction neither data set can open. Each message names its
    // kind, the table's message uses the lowercase name as set, and both data sets stay inactive.
    t.database.setDefaultTransaction(nullptr);
    auto q = query();
    auto tab = table();
    try {
        q->open();
        ADD_FAILURE() << "a query opened without a transaction";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("La query non ha una transazione"));
    }
    try {
        tab->open();
        ADD_FAILURE() << "a table opened without a transaction";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("La tabella conti non ha una transazione"));
    }
    EXPECT_FALSE(q->active());
    EXPECT_FALSE(tab->active());
}

} // namespace
