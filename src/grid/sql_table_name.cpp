/*
 * Takes the quoted table name that follows the first FROM in the joined query lines; for FROM
 * "ANAG" A it returns ANAG.
 */
#include "grid/sql_table_name.h"

namespace grid {

QString tabellaDaSQL(const QStringList& sql)
{
    const QString text = sql.join(QLatin1Char('\n'));
    const int from = text.indexOf(QLatin1String("FROM"));
    if (from < 0)
        return QString();
    const int open = text.indexOf(QLatin1Char('"'), from + 4);
    if (open < 0)
        return QString();
    const int close = text.indexOf(QLatin1Char('"'), open + 1);
    if (close < 0)
        return QString();
    return text.mid(open + 1, close - open - 1);
}

} // namespace grid
