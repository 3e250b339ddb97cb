/*
 * Turns user input into text that can go into SQL: apostrophes become an acute accent, dates take
 * the month-first mm/dd/yyyy form, and a comma used as decimal separator becomes a point.
 */
#include "environment/sql_values.h"

#include "os/format_settings.h"

namespace environment {

QString withAcuteAccent(const QString& text)
{
    QString result = text;
    result.replace(QLatin1Char('\''), kAcuteAccent);
    return result;
}

QString DataSQL(const QDate& date)
{
    return QLatin1Char('\'') + date.toString(QStringLiteral("MM/dd/yyyy")) + QLatin1Char('\'');
}

QString dateTextToSql(const QString& shortDate)
{
    QDate date;
    if (!os::textToDate(shortDate, date))
        return QString();
    return date.toString(QStringLiteral("MM/dd/yyyy"));
}

QString numberTextToSql(const QString& text)
{
    QString result = text;
    result.replace(QLatin1Char(','), QLatin1Char('.'));
    return result;
}

} // namespace environment
