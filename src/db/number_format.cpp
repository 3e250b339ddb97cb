/*
 * Formats a double through a picture in stages. sections splits the format on ';' outside quotes,
 * and parsePicture reduces one section to a literal prefix and suffix, digit counts and grouping.
 * decimalDigits turns the value into rounded digit strings, and render pads, trims, groups and
 * adds the sign. formatNumber chooses the section from the sign and from whether the rounded
 * digits are all zero.
 */
#include "db/number_format.h"

#include "os/format_settings.h"

#include <QStringList>
#include <cmath>

namespace db {

namespace {

QStringList sections(const QString& format)
{
    // Starts with one empty section, so an empty format still gives parts[0]. Quote characters are
    // kept, and a ';' inside quotes stays in its section.
    QStringList parts(QString{});
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            parts << QString();
            continue;
        }
        parts.last() += c;
    }
    return parts;
}

struct Picture {
    QString prefix;
    QString suffix;
    int minInteger = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouped = false;
    bool hasDigits = false;
};

Picture parsePicture(const QString& section)
{
    Picture p;
    bool seenDigit = false;
    bool seenZero = false;
    bool inDecimals = false;
    int decimals = 0;
    QChar quote;
    for (const QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (seenDigit ? p.suffix : p.prefix) += c;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            seenDigit = true;
            p.hasDigits = true;
            if (inDecimals) {
                ++decimals;
                // minDecimals becomes the place of the last '0', so ".0#0" always shows three
                // decimals.
                if (c == QLatin1Char('0'))
                    p.minDecimals = decimals;
            } else {
                // An integer '#' before the first '0' adds nothing to minInteger, and after it
                // every digit counts, so "#,#00" gives 2 and "0#" gives 2.
                seenZero = seenZero || c == QLatin1Char('0');
                if (seenZero)
                    ++p.minInteger;
            }
        } else if (c == QLatin1Char('.') && !inDecimals) {
            inDecimals = true;
            seenDigit = true;
        } else if (c == QLatin1Char(',') && !inDecimals) {
            p.grouped = true;
        } else {
            (seenDigit ? p.suffix : p.prefix) += c;
        }
    }
    p.maxDecimals = decimals;
    return p;
}

// The absolute value as integer and fraction digits, rounded half away from
// zero to `decimals` places of its 15 significant digits.
void decimalDigits(double value, int decimals, QString& integer, QString& fraction)
{
    // Rounding works on the 14-decimal scientific text. 2.675 gives "2.67500000000000e+00", digits
    // "267500000000000" and exponent 0, so integer "2" and fraction "67500000000000". At two
    // places the third digit 5 rounds this up to "68".
    const QString e = QString::number(std::fabs(value), 'e', 14);
    const int ePos = e.indexOf(QLatin1Char('e'));
    QString digits = e.left(ePos);
    digits.remove(QLatin1Char('.'));
    const int exponent = e.mid(ePos + 1).toInt();
    if (exponent >= 0) {
        while (digits.size() < exponent + 1)
            digits += QLatin1Char('0');
        integer = digits.left(exponent + 1);
        fraction = digits.mid(exponent + 1);
    } else {
        integer = QString();
        // 0.05 ("5.00000000000000e-02") gives no integer digits and a fraction of one zero
        // followed by the digits.
        fraction = QString(-exponent - 1, QLatin1Char('0')) + digits;
    }
    if (fraction.size() > decimals) {
        const bool up = fraction[decimals] >= QLatin1Char('5');
        fraction.truncate(decimals);
        if (up) {
            QString all = integer + fraction;
            int i = all.size() - 1;
            while (i >= 0 && all[i] == QLatin1Char('9')) {
                all[i] = QLatin1Char('0');
                --i;
            }
            // A carry past the first digit prepends a one: 9.996 at two places turns "999" into
            // "1000", giving integer "10" and fraction "00".
            if (i < 0)
                all.prepend(QLatin1Char('1'));
            else
                all[i] = QChar(all[i].unicode() + 1);
            integer = all.left(all.size() - decimals);
            fraction = all.right(decimals);
        }
    }
    // Leading zeros are dropped so that only minInteger decides them; for a value below one the
    // integer is empty.
    while (integer.startsWith(QLatin1Char('0')))
        integer.remove(0, 1);
}

bool allZero(const QString& a, const QString& b)
{
    for (const QChar c : a + b) {
        if (c != QLatin1Char('0'))
            return false;
    }
    return true;
}

QString render(const Picture& p, const QString& integerDigits, QString fraction, bool minus)
{
    QString integer = integerDigits;
    while (integer.size() < p.minInteger)
        integer.prepend(QLatin1Char('0'));
    while (fraction.size() > p.minDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    while (fraction.size() < p.minDecimals)
        fraction += QLatin1Char('0');
    const os::FormatSettings& fs = os::formatSettings();
    if (p.grouped) {
        // Separators are placed every three digits counted from the right, so "1234567" gives
        // 1,234,567.
        for (int i = integer.size() - 3; i > 0; i -= 3)
            integer.insert(i, fs.thousandSeparator);
    }
    QString text = p.prefix + integer;
    if (!fraction.isEmpty())
        text += fs.decimalSeparator + fraction;
    text += p.suffix;
    return minus ? QLatin1Char('-') + text : text;
}

} // namespace

QString formatNumber(const QString& format, double value)
{
    if (!std::isfinite(value))
        return os::floatToText(value);
    const QStringList parts = sections(format);
    const bool negative = value < 0;
    Picture picture = parsePicture(parts[0]);
    bool ownNegativeSection = false;
    // An empty negative section, as in "0.00;;'nil'", falls back to the positive picture with a
    // leading minus.
    if (negative && parts.size() >= 2 && !parts[1].isEmpty()) {
        picture = parsePicture(parts[1]);
        ownNegativeSection = true;
    }
    QString integer, fraction;
    decimalDigits(value, picture.maxDecimals, integer, fraction);
    const bool zero = allZero(integer, fraction);
    if (zero && parts.size() >= 3 && !parts[2].isEmpty()) {
        const Picture zeroPicture = parsePicture(parts[2]);
        decimalDigits(0, zeroPicture.maxDecimals, integer, fraction);
        return render(zeroPicture, integer, fraction, false);
    }
    // A section without digit placeholders prints only its literal text, whatever the value.
    if (!picture.hasDigits)
        return picture.prefix + picture.suffix;
    // No minus for a value that rounds to zero: -0.001 through "0.00" shows 0.00.
    return render(picture, integer, fraction, negative && !ownNegativeSection && !zero);
}

} // namespace db
