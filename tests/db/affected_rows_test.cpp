// The count of rows a statement changed is asked only when wanted, after
// the execution: it must still be that execution's count, whatever ran on
// the connection in between.
#include "support/temp_database.h"

#include "db/query.h"
#include "db/statement.h"

#include <gtest/gtest.h>

TEST(AffectedRows, EachExecutionCountsItsOwnRowsWhenAskedAfterwards)
{
    test_support::TempDatabase t;
    t.exec(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(10))"));
    t.exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 50) DO BEGIN "
                          "INSERT INTO T VALUES (:I, 'a'); I = I + 1; END END"));
    const struct {
        const char* sql;
        int rows;
    } cases[] = {
        {"UPDATE T SET V = 'b' WHERE ID < 7", 7},
        {"UPDATE T SET V = 'c' WHERE ID < 0", 0},
        {"INSERT INTO T SELECT ID + 100, V FROM T WHERE ID < 3", 3},
        {"DELETE FROM T WHERE ID >= 100", 3},
        {"UPDATE T SET V = 'd' WHERE ID = 5 RETURNING V", 1},
        {"SELECT * FROM T", 0},
    };
    db::Query altra;
    altra.setDatabase(&t.database);
    altra.sql() = QStringList{QStringLiteral("UPDATE T SET V = 'z' WHERE ID BETWEEN 20 AND 49")};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        db::Query q;
        q.setDatabase(&t.database);
        q.sql() = QStringList{QString::fromUtf8(c.sql)};
        q.execSQL();
        // Another statement, with a count of its own, and a commit between
        // the execution and the question.
        altra.execSQL();
        t.transaction->commitRetaining();
        EXPECT_EQ(q.rowsAffected(), c.rows);
        EXPECT_EQ(altra.rowsAffected(), 30);
        // A changed text has run nothing yet.
        q.sql() = QStringList{QStringLiteral("DELETE FROM T WHERE ID = -1")};
        q.unprepare();
        EXPECT_EQ(q.rowsAffected(), 0);
    }
}
