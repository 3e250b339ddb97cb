/*
 * Tests the SQL script helpers. splitScript breaks a script into statements, executeScript runs
 * them against a database, and parameterizeSql turns :name markers into ? markers and lists their
 * names. Splitting and marker tests are table-driven, each case pairing input text with the exact
 * expected output. Execution tests run on a TempDatabase and read results back through scalar.
 */
#include "support/temp_database.h"

#include "db/error.h"
#include "db/sql_params.h"
#include "db/sql_script.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(SqlScript, SplitsAtSemicolonsEndingALineOutsideQuotes)
{
    struct Case { QString script; QStringList expected; };
    // A statement ends only at a semicolon that is last on its line and outside a literal, and
    // that semicolon is dropped. A line comment is cut at --, keeping the text before it, so X
    // INTEGER keeps its trailing space. A script with only comments and a lone semicolon yields
    // nothing, and text with no ending semicolon is still one statement.
    const Case cases[] = {
        {QStringLiteral("CREATE TABLE A (X INTEGER);\nCREATE TABLE B (Y INTEGER);\n"),
         {QStringLiteral("CREATE TABLE A (X INTEGER)"), QStringLiteral("CREATE TABLE B (Y INTEGER)")}},
        {QStringLiteral("-- heading; not a statement\nCREATE TABLE A (\n  X INTEGER -- the key;\n);\n\n"),
         {QStringLiteral("CREATE TABLE A (\n  X INTEGER \n)")}},
        {QStringLiteral("INSERT INTO A VALUES ('a;\n-- still text;\nb');\r\nSELECT 1 FROM RDB$DATABASE;"),
         {QStringLiteral("INSERT INTO A VALUES ('a;\n-- still text;\nb')"), QStringLiteral("SELECT 1 FROM RDB$DATABASE")}},
        {QStringLiteral("INSERT INTO A VALUES ('it''s;');\nX;Y\n;"),
         {QStringLiteral("INSERT INTO A VALUES ('it''s;')"), QStringLiteral("X;Y")}},
        {QStringLiteral("ALTER TABLE A ADD CONSTRAINT PK PRIMARY KEY (X)"), {QStringLiteral("ALTER TABLE A ADD CONSTRAINT PK PRIMARY KEY (X)")}},
        {QStringLiteral("-- only comments\n\n;\n"), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db::splitScript(c.script), c.expected) << c.script.toStdString();
}

TEST(SqlScript, ExecutesEachStatementAndNamesTheOneThatFails)
{
    test_support::TempDatabase t;
    db::executeScript(t.database, QStringLiteral(
        "-- schema\n"
        "CREATE TABLE A (X INTEGER NOT NULL, T VARCHAR(10));\n"
        "CREATE GENERATOR GEN_A;\n"
        "ALTER TABLE A ADD CONSTRAINT PK_A PRIMARY KEY (X);\n"
        "INSERT INTO A VALUES (GEN_ID(GEN_A, 1), 'x;\n"
        "y');\n"));
    // The literal spans a line break and contains a semicolon, yet it arrives whole, so the split
    // kept it in one statement.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT T FROM A WHERE X = 1")).toString(), QStringLiteral("x;\ny"));
    try {
        // The second statement repeats key 1, which the first script already inserted.
        db::executeScript(t.database, QStringLiteral("INSERT INTO A VALUES (2, 'ok');\nINSERT INTO A VALUES (1, 'dup');"));
        FAIL() << "a duplicate key was inserted";
    } catch (const db::Error& e) {
        // The error message carries both the failing statement's text and the name of the violated
        // constraint.
        EXPECT_TRUE(e.message().contains(QStringLiteral("INSERT INTO A VALUES (1, 'dup')"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("PK_A"))) << e.what();
    }
    // Statements before the failing one stay committed.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT T FROM A WHERE X = 2")).toString(), QStringLiteral("ok"));
}

TEST(SqlScript, BuildsTheHostSchemas)
{
    struct Case { const char* file; QStringList tables; };
    const Case cases[] = {
        {"user.sql", {QStringLiteral("UTENTI"), QStringLiteral("TABTREVKAN")}},
        {"archive.sql", {QStringLiteral("VRUNCONTI"), QStringLiteral("VRUNPNOTA")}},
    };
    for (const Case& c : cases) {
        // Each schema file is read from the source tree and run on a fresh database, and every
        // listed table must then appear exactly once in RDB$RELATIONS.
        QFile file(QStringLiteral(VRUNDA_SOURCE_DIR "/host/schema/") + QLatin1String(c.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.file;
        test_support::TempDatabase t;
        db::executeScript(t.database, QString::fromUtf8(file.readAll()));
        for (const QString& table : c.tables)
            EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '%1'")
                                   .arg(table)).toInt(), 1) << c.file << " " << table.toStdString();
    }
}

TEST(SqlParams, MarkersOutsideLiteralsCommentsAndProceduralBodies)
{
    struct Case { QString sql; QString text; QStringList names; };
    const Case cases[] = {
        {QStringLiteral("SELECT * FROM T WHERE A = :A AND B = :b_2"), QStringLiteral("SELECT * FROM T WHERE A = ? AND B = ?"),
         {QStringLiteral("A"), QStringLiteral("b_2")}},
        {QStringLiteral("SELECT ':X', \":Y\" FROM T -- :Z\nWHERE /* :W */ C = :C"),
         QStringLiteral("SELECT ':X', \":Y\" FROM T -- :Z\nWHERE /* :W */ C = ?"), {QStringLiteral("C")}},
        {QStringLiteral("SELECT 'it''s :no' FROM T WHERE D=:D"), QStringLiteral("SELECT 'it''s :no' FROM T WHERE D=?"),
         {QStringLiteral("D")}},
        {QStringLiteral("EXECUTE BLOCK (P INTEGER = :P) AS DECLARE V INTEGER; BEGIN V = :P; END"),
         QStringLiteral("EXECUTE BLOCK (P INTEGER = ?) AS DECLARE V INTEGER; BEGIN V = :P; END"), {QStringLiteral("P")}},
        {QStringLiteral("CREATE OR ALTER PROCEDURE P (X INTEGER) AS BEGIN X = :X; END"),
         QStringLiteral("CREATE OR ALTER PROCEDURE P (X INTEGER) AS BEGIN X = :X; END"), {}},
    };
    for (const Case& c : cases) {
        const db::ParameterizedSql p = db::parameterizeSql(c.sql);
        EXPECT_EQ(p.text, c.text);
        EXPECT_EQ(p.names, c.names);
    }
}

} // namespace
