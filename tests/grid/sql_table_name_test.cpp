// The table a grid's base query reads, taken from its SQL lines: the grid's
// menu offers the query tool only when there is one.
#include "grid/sql_table_name.h"

#include <gtest/gtest.h>

namespace {

TEST(SqlTableName, TheFirstQuotedNameAfterFrom)
{
    struct Caso {
        QStringList sql;
        QString tabella;
    };
    const Caso casi[] = {
        {{QStringLiteral("SELECT * FROM \"VRUNPNOTA\"")}, QStringLiteral("VRUNPNOTA")},
        {{QStringLiteral("SELECT ID, CONTO"), QStringLiteral("FROM \"VRUNPNOTA\" XX"), QStringLiteral("WHERE CONTO = 'A'")},
         QStringLiteral("VRUNPNOTA")},
        // The lines are one text: the name may stand on a line of its own.
        {{QStringLiteral("SELECT *"), QStringLiteral("FROM"), QStringLiteral("\"Movimenti 2024\"")},
         QStringLiteral("Movimenti 2024")},
        // Quoted names before FROM are columns, not the table.
        {{QStringLiteral("SELECT \"Set\", \"Nota\" FROM \"LISTINI\"")}, QStringLiteral("LISTINI")},
        // A join: the first table.
        {{QStringLiteral("SELECT * FROM \"VRUNCONTI\" A"), QStringLiteral("JOIN \"VRUNPNOTA\" B ON B.CONTO = A.CODICE")},
         QStringLiteral("VRUNCONTI")},
        // No table to be found.
        {{QStringLiteral("SELECT * FROM VRUNPNOTA")}, QString()},
        {{QStringLiteral("SELECT * from \"VRUNPNOTA\"")}, QString()},
        {{QStringLiteral("SELECT * FROM \"VRUNPNOTA")}, QString()},
        {{QStringLiteral("SELECT 1 FROM RDB$DATABASE")}, QString()},
        {{}, QString()},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(grid::tabellaDaSQL(c.sql), c.tabella) << c.sql.join(QLatin1Char('|')).toStdString();
}

} // namespace
