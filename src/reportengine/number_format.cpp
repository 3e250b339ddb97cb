/*
 * Turns doubles into the report texts of Fstr$ and str$. formatByMask reads the decimal count and
 * the always-shown integer digits from a picture mask, takes the rounded digits from digitsOf,
 * trims or pads the integer part, and groups it with grouped when the mask has a comma.
 * formatFixed rounds to a clamped number of decimals and right-aligns the result. Both take their
 * separators from os::formatSettings and return an empty string for NaN or infinity.
 */
#include "reportengine/number_format.h"

#include "os/format_settings.h"

#include <algorithm>
#include <cmath>

namespace reportengine {

namespace {

// The digits of |value| rounded to `decimals`, split at the decimal point.
void digitsOf(double value, int decimals, QString& integer, QString& fraction)
{
    // With 'f' and 0 decimals QString::number writes no point, and the split leaves fraction
    // empty. The sign is dropped here and put back by the caller.
    const QString text = QString::number(std::fabs(value), 'f', decimals);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    integer = point < 0 ? text : text.left(point);
    fraction = point < 0 ? QString() : text.mid(point + 1);
}

QString grouped(const QString& digits, QChar separator)
{
    QString result;
    const qsizetype count = digits.size();
    for (qsizetype i = 0; i < count; ++i) {
        // A separator goes before each digit that has a multiple of three digits to its right, so
        // "1234567" gives 1,234,567 with the chosen separator, and three digits or fewer get none.
        if (i > 0 && (count - i) % 3 == 0)
            result += separator;
        result += digits[i];
    }
    return result;
}

} // namespace

QString formatByMask(double value, const QString& mask)
{
    if (!std::isfinite(value))
        return QString();
    const qsizetype point = mask.indexOf(QLatin1Char('.'));
    const QString integerMask = point < 0 ? mask : mask.left(point);
    const QString fractionMask = point < 0 ? QString() : mask.mid(point + 1);
    // Every digit sign after the point counts as one decimal, so ".##" rounds to 2.
    const int decimals = static_cast<int>(std::count_if(fractionMask.begin(), fractionMask.end(), [](QChar c) {
        return c == QLatin1Char('#') || c == QLatin1Char('&') || c == QLatin1Char('-') || c == QLatin1Char('*');
    }));
    // Digits the mask always shows: those from its leftmost "&" to the point.
    int forced = 0;
    int position = 0;
    // Scanning right to left numbers the digit positions from the point, and the last "&" met is
    // the leftmost one: "--&&" gives 2, and "---,--&" gives 1.
    for (qsizetype i = integerMask.size() - 1; i >= 0; --i) {
        const QChar c = integerMask[i];
        if (c == QLatin1Char(',') || c == QLatin1Char(' '))
            continue;
        ++position;
        if (c == QLatin1Char('&'))
            forced = position;
    }
    QString integer;
    QString fraction;
    digitsOf(value, decimals, integer, fraction);
    // Leading zeros go first so that only the mask's forced positions bring them back. 0.5 yields
    // "0" here, which becomes empty and then "0" again below; 7 with "&&&" becomes "007".
    while (integer.startsWith(QLatin1Char('0')))
        integer.remove(0, 1);
    if (integer.size() < forced)
        integer = QString(forced - integer.size(), QLatin1Char('0')) + integer;
    const bool nonZero = std::any_of(integer.begin(), integer.end(), [](QChar c) { return c != QLatin1Char('0'); })
                         || std::any_of(fraction.begin(), fraction.end(), [](QChar c) { return c != QLatin1Char('0'); });
    if (integer.isEmpty()) {
        // Only blank positions before the point: a zero shows as nothing,
        // a fraction gets its leading 0 back so that it still reads.
        if (!nonZero)
            return QString();
        integer = QStringLiteral("0");
    }
    const os::FormatSettings& formats = os::formatSettings();
    QString result = integerMask.contains(QLatin1Char(',')) ? grouped(integer, formats.thousandSeparator) : integer;
    if (decimals > 0)
        result += formats.decimalSeparator + fraction;
    // nonZero keeps a value that rounds to zero, such as -0.001 with two decimals, from getting a
    // minus sign.
    if (value < 0 && nonZero)
        result.prepend(QLatin1Char('-'));
    return result;
}

QString formatFixed(double value, int width, int decimals)
{
    if (!std::isfinite(value))
        return QString();
    decimals = std::clamp(decimals, 0, 15);
    QString text = QString::number(value, 'f', decimals);
    text.replace(QLatin1Char('.'), os::formatSettings().decimalSeparator);
    // -0.001 to no decimals is "0", not "-0".
    if (text.startsWith(QLatin1Char('-')) && QString::number(value, 'f', decimals).toDouble() == 0)
        text.remove(0, 1);
    // Width only pads: a text longer than width comes back whole.
    return width > text.size() ? text.rightJustified(width, QLatin1Char(' ')) : text;
}

} // namespace reportengine
