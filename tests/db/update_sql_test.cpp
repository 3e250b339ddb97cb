/*
 * Exercises db::UpdateSQL as the write path of a db::Query. The fixture gives it modify, insert
 * and delete statements, then opens a select over two CONTI rows. In these statements :NAME takes
 * the current field value, and :OLD_NAME takes the value from before the edit. The tests check
 * that an edit which changes the key reaches the old row, and that inserts and deletes reach both
 * the table and the cached rows. They also check that a failed post keeps the insert for
 * correction, and that a query without an update object refuses all changes.
 */
#include "support/temp_database.h"

#include "db/error.h"
#include "db/query.h"
#include "db/update_sql.h"
#include "os/format_settings.h"

#include <gtest/gtest.h>

namespace {

using test_support::TempDatabase;

class UpdateSql : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Sets the formats used to read typed numbers; the modify test relies on them to refuse
        // grouped input.
        os::setModuleFormats();
        t.exec(QStringLiteral("CREATE TABLE CONTI (CODICE INTEGER NOT NULL PRIMARY KEY, DESCRIZIONE VARCHAR(40),"
                              " SALDO NUMERIC(15,2))"));
        t.exec(QStringLiteral("INSERT INTO CONTI VALUES (1, 'Cassa', 10.5)"));
        t.exec(QStringLiteral("INSERT INTO CONTI VALUES (2, 'Banca', 0)"));
        // The two appended lines form a single statement.
        update.modifySQL() << QStringLiteral("UPDATE CONTI SET CODICE = :CODICE, DESCRIZIONE = :DESCRIZIONE,")
                           << QStringLiteral("SALDO = :SALDO WHERE CODICE = :OLD_CODICE");
        update.insertSQL() << QStringLiteral("INSERT INTO CONTI (CODICE, DESCRIZIONE, SALDO)")
                           << QStringLiteral("VALUES (:CODICE, :DESCRIZIONE, :SALDO)");
        update.deleteSQL() << QStringLiteral("DELETE FROM CONTI WHERE CODICE = :OLD_CODICE");
        q.setDatabase(&t.database);
        q.setUpdateObject(&update);
        q.sql() << QStringLiteral("SELECT CODICE, DESCRIZIONE, SALDO FROM CONTI ORDER BY CODICE");
        q.open();
    }

    TempDatabase t;
    db::UpdateSQL update;
    db::Query q;
};

TEST_F(UpdateSql, ModifyBindsNewValuesAndOldKey)
{
    q.edit();
    q.fieldByName(QStringLiteral("CODICE"))->setAsInteger(10);
    q.fieldByName(QStringLiteral("DESCRIZIONE"))->setAsString(QStringLiteral("Cassa dell'ufficio è´"));
    // Grouping is for display only: typed input has none.
    EXPECT_THROW(q.fieldByName(QStringLiteral("SALDO"))->setAsString(QStringLiteral("1.234,5")), db::Error);
    EXPECT_EQ(q.state(), db::DataSet::State::Edit);
    // setAsFloat sets the number directly, without parsing text, so the value does not depend on
    // the separators.
    q.fieldByName(QStringLiteral("SALDO"))->setAsFloat(1234.5);
    q.post();
    EXPECT_EQ(q.state(), db::DataSet::State::Browse);
    EXPECT_EQ(q.fieldByName(QStringLiteral("CODICE"))->asInteger(), 10); // the cached row shows the post
    EXPECT_EQ(t.stored(QStringLiteral("SELECT DESCRIZIONE FROM CONTI WHERE CODICE = 10")).toString(),
              QStringLiteral("Cassa dell'ufficio è´"));
    EXPECT_DOUBLE_EQ(t.stored(QStringLiteral("SELECT SALDO FROM CONTI WHERE CODICE = 10")).toDouble(), 1234.5);
    // No row with CODICE 1 remains. The WHERE therefore matched the old key 1, and the new value
    // 10 went into the SET.
    EXPECT_FALSE(t.stored(QStringLiteral("SELECT 1 FROM CONTI WHERE CODICE = 1")).isValid());
}

TEST_F(UpdateSql, InsertAndDelete)
{
    q.append();
    q.fieldByName(QStringLiteral("CODICE"))->setAsInteger(3);
    q.fieldByName(QStringLiteral("DESCRIZIONE"))->setAsString(QStringLiteral("Posta"));
    q.post();
    // The appended record joins the cached rows, bringing them from two to three.
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_EQ(t.stored(QStringLiteral("SELECT DESCRIZIONE FROM CONTI WHERE CODICE = 3")).toString(),
              QStringLiteral("Posta"));
    // SALDO was never set, so no value comes back for it from the stored row.
    EXPECT_FALSE(t.stored(QStringLiteral("SELECT SALDO FROM CONTI WHERE CODICE = 3")).isValid());

    q.first();
    q.deleteRecord();
    EXPECT_EQ(q.recordCount(), 2);
    // Deleting the first record makes the next one, CODICE 2, current.
    EXPECT_EQ(q.fieldByName(QStringLiteral("CODICE"))->asInteger(), 2);
    EXPECT_EQ(t.stored(QStringLiteral("SELECT COUNT(*) FROM CONTI")).toInt(), 2);
}

TEST_F(UpdateSql, FailedPostKeepsTheInsertAndTheFirebirdMessage)
{
    q.append();
    q.fieldByName(QStringLiteral("CODICE"))->setAsInteger(2); // duplicate key
    q.fieldByName(QStringLiteral("DESCRIZIONE"))->setAsString(QStringLiteral("Doppio"));
    try {
        q.post();
        FAIL() << "a duplicate key was posted";
    } catch (const db::Error& e) {
        // The database's own message reaches the caller through the error.
        EXPECT_TRUE(e.message().contains(QStringLiteral("PRIMARY or UNIQUE KEY"))) << e.what();
    }
    // The record stays in Insert with its typed values, so only the key needs changing before
    // posting again.
    EXPECT_EQ(q.state(), db::DataSet::State::Insert);
    EXPECT_EQ(q.fieldByName(QStringLiteral("DESCRIZIONE"))->asString(), QStringLiteral("Doppio"));
    q.fieldByName(QStringLiteral("CODICE"))->setAsInteger(4);
    q.post();
    EXPECT_EQ(t.stored(QStringLiteral("SELECT DESCRIZIONE FROM CONTI WHERE CODICE = 4")).toString(),
              QStringLiteral("Doppio"));
}

TEST_F(UpdateSql, QueryWithoutUpdateObjectIsReadOnly)
{
    // Without an update object there are no statements to run. Edit, append and delete each throw,
    // and the two cached rows stay.
    q.setUpdateObject(nullptr);
    EXPECT_THROW(q.edit(), db::Error);
    EXPECT_THROW(q.append(), db::Error);
    EXPECT_THROW(q.deleteRecord(), db::Error);
    EXPECT_EQ(q.recordCount(), 2);
}

} // namespace
