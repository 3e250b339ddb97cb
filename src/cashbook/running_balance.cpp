/*
 * Keeps running balances on the client side. CalcolaProgressivi reads every movement after the
 * account's block date in date and ID order and adds up each one's net amount. For each movement
 * it writes the running total, rounded by Arrotonda and turned into SQL text by testoSQL, through
 * one prepared UPDATE.
 */
#include "cashbook/running_balance.h"

#include "db/query.h"
#include "db/sql_text.h"
#include "os/format_settings.h"

#include <QLocale>
#include <cmath>

namespace cashbook {

double Arrotonda(double value, int decimals)
{
    // The factor is 10 to the power decimals, built as text: 2 gives "100", which is 100.
    const long double factor = QString(QStringLiteral("1") + QString(decimals, QLatin1Char('0'))).toLongLong();
    const long double scaled = static_cast<long double>(value) * factor;
    const long double bias = 0.5000001L;
    // The cast truncates toward zero, so the bias rounds half away from zero. For example, 0.125
    // scales to 12.5 and becomes 13.0000001, giving 13; -0.125 becomes -13.0000001, giving -13.
    const qint64 truncated = static_cast<qint64>(value >= 0 ? scaled + bias : scaled - bias);
    const long double r = static_cast<long double>(truncated) / factor;
    // Through the text of the pattern "0.00": what the rounded value reads back as.
    return QString::number(static_cast<double>(r), 'f', decimals).toDouble();
}

QString testoSQL(double value)
{
    os::DecimalSeparatorSwitch punto(QLatin1Char('.'));
    return os::floatToText(value);
}

void CalcolaProgressivi(db::Query& lettura, db::Query& scrittura, const QString& conto)
{
    os::DecimalSeparatorSwitch punto(QLatin1Char('.'));
    double somma = 0;
    lettura.close();
    // A NULL or missing block date makes the DATA comparison unknown, so such an account reads no
    // rows and gets no updates.
    lettura.sql() = {QStringLiteral("SELECT ID, COALESCE(ENTRATA,0)-COALESCE(USCITA,0) AS DIFF,PROGRESSIVO FROM VRUNPNOTA a WHERE DATA > (SELECT DATABLOCCO FROM VRUNCONTI b WHERE a.CONTO=b.CODICE)"),
                     QStringLiteral("AND a.CONTO='") + db::sqlEscape(conto) + QStringLiteral("' ORDER BY DATA ASC, ID ASC")};
    lettura.open();
    // The whole list first: the updates below touch the rows being read.
    lettura.fetchAll();

    // One statement prepared once, run for every movement.
    const QStringList update = {QStringLiteral("UPDATE VRUNPNOTA SET PROGRESSIVO=:PROGRESSIVO WHERE ID=:ID")};
    if (scrittura.sql() != update)
        scrittura.setSql(update);
    scrittura.prepare();
    db::Field* id = lettura.fieldByName(QStringLiteral("ID"));
    db::Field* diff = lettura.fieldByName(QStringLiteral("DIFF"));
    for (lettura.first(); !lettura.eof(); lettura.next()) {
        // The sum stays unrounded; only each written value is rounded, so rounding differences
        // never add up along the account.
        somma += diff->asFloat();
        scrittura.paramByName(QStringLiteral("PROGRESSIVO")) = testoSQL(Arrotonda(somma, 2));
        scrittura.paramByName(QStringLiteral("ID")) = id->asLargeInt();
        scrittura.execSQL();
    }
    lettura.close();
}

} // namespace cashbook
