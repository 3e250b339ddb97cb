// Values and names spliced into SQL text: whatever they hold, the database
// reads back exactly the value or the name that was given.
#include "support/temp_database.h"

#include "db/sql_text.h"

#include <gtest/gtest.h>

namespace {

TEST(SqlText, QuotesAreDoubledInsideTheirDelimiters)
{
    struct Caso {
        QString testo;
        QString valore;
        QString nome;
    };
    const Caso casi[] = {
        {QStringLiteral("Cassa"), QStringLiteral("'Cassa'"), QStringLiteral("\"Cassa\"")},
        {QString(), QStringLiteral("''"), QStringLiteral("\"\"")},
        {QStringLiteral("l'acqua"), QStringLiteral("'l''acqua'"), QStringLiteral("\"l'acqua\"")},
        {QStringLiteral("''"), QStringLiteral("''''''"), QStringLiteral("\"''\"")},
        {QStringLiteral("Importo \"lordo\""), QStringLiteral("'Importo \"lordo\"'"),
         QStringLiteral("\"Importo \"\"lordo\"\"\"")},
        {QStringLiteral("l´acqua"), QStringLiteral("'l´acqua'"), QStringLiteral("\"l´acqua\"")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        EXPECT_EQ(db::sqlQuoted(c.testo), c.valore);
        EXPECT_EQ(db::sqlIdentifier(c.testo), c.nome);
    }
}

// No typed value can end its literal, and a name keeps its letter case and
// may be a reserved word: the engine itself reads them back.
TEST(SqlText, TheEngineReadsBackTheValueAndTheName)
{
    test_support::TempDatabase t;
    const QString valori[] = {
        QStringLiteral("l'acqua"),
        QStringLiteral("'; DELETE FROM RDB$DATABASE; --"),
        QStringLiteral("''"),
        QStringLiteral("Caffè \"doppio\""),
    };
    for (const QString& valore : valori)
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT CAST(%1 AS VARCHAR(60)) FROM RDB$DATABASE").arg(db::sqlQuoted(valore))),
                  valore)
            << valore.toStdString();

    const QString nomi[] = {QStringLiteral("Set"), QStringLiteral("Movimenti 2024"), QStringLiteral("Nota \"breve\"")};
    for (const QString& nome : nomi) {
        t.exec(QStringLiteral("CREATE TABLE %1 (%2 INTEGER)").arg(db::sqlIdentifier(nome), db::sqlIdentifier(nome)));
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = %1")
                               .arg(db::sqlQuoted(nome))),
                  nome);
        t.exec(QStringLiteral("INSERT INTO %1 VALUES (7)").arg(db::sqlIdentifier(nome)));
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT %1 FROM %1").arg(db::sqlIdentifier(nome))).toInt(), 7);
    }
}

} // namespace

TEST(SqlText, OnlyAPlainFinalOrderByIsLeftOutForCounting)
{
    const struct {
        const char* select;
        const char* counted;
    } cases[] = {
        {"SELECT ID FROM T WHERE C='A'\nORDER BY T.DATA\n,T.ID", "SELECT ID FROM T WHERE C='A'"},
        {"SELECT ID FROM T order by UPPER(T.D) DESC", "SELECT ID FROM T"},
        {"SELECT ID FROM T", "SELECT ID FROM T"},
        {"SELECT ID FROM T ORDER BY ID ROWS 1 TO 10", "SELECT ID FROM T ORDER BY ID ROWS 1 TO 10"},
        {"SELECT ID FROM T ORDER BY ID FOR UPDATE", "SELECT ID FROM T ORDER BY ID FOR UPDATE"},
        {"SELECT * FROM (SELECT ID FROM T ORDER BY ID ROWS 5) X", "SELECT * FROM (SELECT ID FROM T ORDER BY ID ROWS 5) X"},
        {"SELECT ID FROM T WHERE S='x ORDER BY y' ORDER BY ID", "SELECT ID FROM T WHERE S='x ORDER BY y'"},
        {"SELECT ID FROM T WHERE S='unclosed ORDER BY ID", "SELECT ID FROM T WHERE S='unclosed ORDER BY ID"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db::withoutFinalOrderBy(QString::fromUtf8(c.select)), QString::fromUtf8(c.counted)) << c.select;
}
