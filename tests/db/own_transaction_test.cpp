/*
 * Tests db::commitOrRollBack, which runs a piece of work on the transaction it is given and then
 * commits that transaction or rolls it back. The fixture creates a MOVIMENTI table in a temporary
 * database. The work writes through insert(), bound to the transaction it receives. The result is
 * judged by committedRows(), which reads through a separate connection and so sees only committed
 * rows. The cases cover work that returns a value, work that returns nothing, work that fails in
 * three ways, and work that ends the transaction itself.
 */
#include "db/error.h"
#include "db/own_transaction.h"
#include "db/query.h"
#include "support/temp_database.h"
#include "support/test_database.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class OwnTransaction : public ::testing::Test {
public:
    void SetUp() override
    {
        // ID is the primary key, so the failure table can provoke an engine error by inserting ID
        // 1 twice.
        t.exec(QStringLiteral("CREATE TABLE MOVIMENTI (ID INTEGER NOT NULL PRIMARY KEY, TESTO VARCHAR(20))"));
    }

    // Writes through the transaction the helper runs, as the work of a
    // caller does. Public, so the cases of a table can write too.
    void insert(db::Transaction& transaction, int id, const QString& text)
    {
        db::Query query;
        query.setDatabase(&t.database);
        // Binding the query to the given transaction puts the insert inside the unit that
        // commitOrRollBack commits or undoes.
        query.setTransaction(&transaction);
        query.setSql({QStringLiteral("INSERT INTO MOVIMENTI (ID, TESTO) VALUES (:ID, :TESTO)")});
        query.paramByName(QStringLiteral("ID")) = id;
        query.paramByName(QStringLiteral("TESTO")) = text;
        query.execSQL();
    }

    // What a connection of its own reads: only what was committed.
    QList<QVariantList> committedRows()
    {
        // A new connection on the same file cannot see another transaction's uncommitted writes.
        // An empty result therefore shows a rollback, and the expected rows show a commit.
        test_support::TestConnection other(t.path);
        return other.rows(QStringLiteral("SELECT ID, TESTO FROM MOVIMENTI ORDER BY ID"));
    }

    test_support::TempDatabase t;
};

TEST_F(OwnTransaction, WorkThatEndsWellIsCommittedAndItsValueReturned)
{
    db::Transaction own(&t.database);
    // The lambda's return value passes through commitOrRollBack to the caller; here it is the text
    // of the second insert.
    const QString last = db::commitOrRollBack(own, [&](db::Transaction& transaction) {
        insert(transaction, 1, QStringLiteral("primo"));
        insert(transaction, 2, QStringLiteral("secondo"));
        return QStringLiteral("secondo");
    });

    EXPECT_EQ(last, QStringLiteral("secondo"));
    // Once committed, the transaction is no longer active.
    EXPECT_FALSE(own.inTransaction());
    EXPECT_EQ(committedRows(), (QList<QVariantList>{{1, QStringLiteral("primo")}, {2, QStringLiteral("secondo")}}));
}

TEST_F(OwnTransaction, WorkWithoutAValueIsCommittedToo)
{
    db::Transaction own(&t.database);
    // A lambda returning void must compile and commit too, so commitOrRollBack has to handle work
    // with no result.
    db::commitOrRollBack(own, [&](db::Transaction& transaction) { insert(transaction, 7, QStringLiteral("solo")); });

    EXPECT_FALSE(own.inTransaction());
    EXPECT_EQ(committedRows(), (QList<QVariantList>{{7, QStringLiteral("solo")}}));
}

TEST_F(OwnTransaction, WorkThatThrowsIsRolledBackAndTheErrorReachesTheCaller)
{
    // Each case names a way for the work to fail, the failing step itself, and a fragment that the
    // message reaching the caller must contain.
    struct Case {
        const char* what;
        std::function<void(OwnTransaction&, db::Transaction&)> fail;
        QString message; // what the caller must receive
    };
    const Case cases[] = {
        {"the engine refuses a write",
         [](OwnTransaction& test, db::Transaction& transaction) {
             // The work has already inserted ID 1, so inserting it again breaks the primary key
             // and the engine raises the error.
             test.insert(transaction, 1, QStringLiteral("doppio"));
         },
         QStringLiteral("PRIMARY")},
        {"the work refuses on its own",
         [](OwnTransaction&, db::Transaction&) { throw db::Error(QStringLiteral("Registrazione rifiutata")); },
         QStringLiteral("Registrazione rifiutata")},
        {"an error that is not the data layer's",
         [](OwnTransaction&, db::Transaction&) { throw std::runtime_error("fuori dal database"); },
         QStringLiteral("fuori dal database")},
    };
    // Each case gets a new transaction. The previous case rolled back, so the table is expected
    // empty every time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db::Transaction own(&t.database);
        QString received;
        // db::Error is caught first and read through message(); any other std::exception falls to
        // the second handler and is read through what().
        try {
            db::commitOrRollBack(own, [&](db::Transaction& transaction) {
                insert(transaction, 1, QStringLiteral("scritto prima"));
                c.fail(*this, transaction);
            });
            // Reached only if commitOrRollBack returned normally, which no case may do.
            ADD_FAILURE() << "no error reached the caller";
        } catch (const db::Error& e) {
            received = e.message();
        } catch (const std::exception& e) {
            received = QString::fromUtf8(e.what());
        }
        EXPECT_TRUE(received.contains(c.message)) << received.toStdString();
        EXPECT_FALSE(own.inTransaction());
        // The insert made before the failure must have been undone.
        EXPECT_TRUE(committedRows().isEmpty());
    }
}

TEST_F(OwnTransaction, WorkThatEndsTheTransactionItselfIsLeftAsItEnded)
{
    db::Transaction own(&t.database);
    db::commitOrRollBack(own, [&](db::Transaction& transaction) {
        insert(transaction, 3, QStringLiteral("annullato"));
        // The work rolls back on its own. commitOrRollBack must then neither commit nor throw,
        // since this test has no try block.
        transaction.rollback();
    });

    EXPECT_FALSE(own.inTransaction());
    EXPECT_TRUE(committedRows().isEmpty());
}

} // namespace
