/*
 * Keeps one process-wide FormatSettings and converts numbers and dates to and from text with its
 * separators and short date format. Each conversion reads the instance when it is called, so
 * setModuleFormats or a DecimalSeparatorSwitch affects the next call. parseTypedNumber keeps the
 * typed digits as strings, so sqlLiteral reproduces them exactly, while textToFloat goes through a
 * double.
 */
#include "os/format_settings.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace os {

FormatSettings& formatSettings()
{
    // A function-local static is built on first use, so every caller shares one object without
    // depending on static initialisation order.
    static FormatSettings settings;
    return settings;
}

void setModuleFormats()
{
    FormatSettings& s = formatSettings();
    s.decimalSeparator = QLatin1Char(',');
    s.thousandSeparator = QLatin1Char('.');
    s.shortDateFormat = QStringLiteral("dd/MM/yyyy");
    s.dateSeparator = QLatin1Char('/');
}

// The old separator is captured in the initialiser list before it is overwritten, so nested
// switches unwind to the values in force when each was made.
DecimalSeparatorSwitch::DecimalSeparatorSwitch(QChar separator)
    : previous_(formatSettings().decimalSeparator)
{
    formatSettings().decimalSeparator = separator;
}

DecimalSeparatorSwitch::~DecimalSeparatorSwitch()
{
    formatSettings().decimalSeparator = previous_;
}

QString floatToText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // 15 significant digits, then the shortest form: plain notation unless the
    // exponent is out of the range a person reads comfortably.
    QString text = QString::number(value, 'g', 15);
    if (text.contains(QLatin1Char('e'))) {
        const int exp = text.section(QLatin1Char('e'), 1).toInt();
        // Example: 1e-5 prints in 'g' form as "1e-05"; exp -5 is in range, so it is reprinted with
        // 15-1-(-5)=19 decimals and trimmed to "0.00001". Exponents outside the range keep
        // scientific form with an upper-case E.
        if (exp >= -5 && exp < 15) {
            text = QString::number(value, 'f', 15 - 1 - exp > 0 ? qMin(15 - 1 - exp, 20) : 0);
            if (text.contains(QLatin1Char('.'))) {
                while (text.endsWith(QLatin1Char('0')))
                    text.chop(1);
                if (text.endsWith(QLatin1Char('.')))
                    text.chop(1);
            }
        } else {
            text.replace(QLatin1Char('e'), QLatin1Char('E'));
        }
    }
    // A tiny negative value or negative zero prints as "-0", which is shown as plain "0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    // The full stop from QString::number becomes the current separator only here, after the
    // trimming above has relied on it.
    text.replace(QLatin1Char('.'), formatSettings().decimalSeparator);
    return text;
}

bool textToFloat(const QString& text, double& value)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    const QChar dec = formatSettings().decimalSeparator;
    QString normal;
    normal.reserve(t.size());
    for (const QChar c : t) {
        if (c == dec)
            normal += QLatin1Char('.');
        else if (c == QLatin1Char('.') && dec != QLatin1Char('.'))
            return false; // a full stop is not the decimal separator here
        else
            normal += c;
    }
    bool ok = false;
    const double v = normal.toDouble(&ok);
    if (!ok)
        return false;
    value = v;
    return true;
}

bool textToInt(const QString& text, qint64& value)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok)
        return false;
    value = v;
    return true;
}

bool parseTypedNumber(const QString& text, TypedNumber& number)
{
    const FormatSettings& s = formatSettings();
    QString t = text.trimmed();
    TypedNumber parsed;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        parsed.negative = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    const int decimalAt = t.indexOf(s.decimalSeparator);
    const QString integerPart = decimalAt < 0 ? t : t.left(decimalAt);
    const QString fractionPart = decimalAt < 0 ? QString() : t.mid(decimalAt + 1);
    // A lone sign or blank text leaves both parts empty and is refused; ",5" and "5," pass with
    // one part empty.
    if (integerPart.isEmpty() && fractionPart.isEmpty())
        return false;
    for (const QChar c : fractionPart) {
        if (!c.isDigit() || c.unicode() > 0x7f)
            return false;
    }
    // Thousands separators are optional, but where they appear every group
    // after the first has exactly three digits: "1.5" is not one and a half
    // in this format, and taking it as fifteen would hide a typing slip.
    const bool grouped = s.thousandSeparator != s.decimalSeparator && integerPart.contains(s.thousandSeparator);
    // "1.234.567" splits into "1","234","567" and passes; "1.5" fails on the two-digit-short "5",
    // and ".123" on the empty first group.
    const QStringList groups = grouped ? integerPart.split(s.thousandSeparator) : QStringList{integerPart};
    QString digits;
    for (int i = 0; i < groups.size(); ++i) {
        const QString& group = groups[i];
        if (grouped && (i == 0 ? (group.isEmpty() || group.size() > 3) : group.size() != 3))
            return false;
        for (const QChar c : group) {
            if (!c.isDigit() || c.unicode() > 0x7f)
                return false;
        }
        digits += group;
    }
    // One digit is always kept: "007" becomes "7", "000" becomes "0".
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    parsed.integerDigits = digits.isEmpty() ? QStringLiteral("0") : digits;
    parsed.fractionDigits = fractionPart;
    // A zero with no nonzero fraction digit, such as "-0,00", loses its sign, so sqlLiteral never
    // yields "-0".
    if (parsed.integerDigits == QLatin1String("0") && !parsed.fractionDigits.contains(QRegularExpression(QStringLiteral("[1-9]"))))
        parsed.negative = false;
    number = parsed;
    return true;
}

QString TypedNumber::sqlLiteral() const
{
    QString literal = negative ? QStringLiteral("-") : QString();
    literal += integerDigits;
    if (!fractionDigits.isEmpty())
        literal += QLatin1Char('.') + fractionDigits;
    return literal;
}

double TypedNumber::toDouble() const
{
    // The literal always uses a full stop, so this conversion ignores the current decimal
    // separator.
    return sqlLiteral().toDouble();
}

QString dateToText(const QDate& date)
{
    return date.isValid() ? date.toString(formatSettings().shortDateFormat) : QString();
}

QString dateTimeToText(const QDateTime& value)
{
    if (!value.isValid())
        return QString();
    QString text = dateToText(value.date());
    // A time of exactly midnight counts as no time and is left out.
    if (value.time() != QTime(0, 0))
        text += QLatin1Char(' ') + value.time().toString(QStringLiteral("HH:mm:ss"));
    return text;
}

namespace {

// The order of day, month and year in the short date format.
QString dateOrder(const QString& format)
{
    QString order;
    for (const QChar c : format.toLower()) {
        if ((c == QLatin1Char('d') || c == QLatin1Char('m') || c == QLatin1Char('y')) && !order.contains(c))
            order += c;
    }
    // A format missing any of the three letters falls back to day-month-year.
    return order.size() == 3 ? order : QStringLiteral("dmy");
}

} // namespace

bool textToDate(const QString& text, QDate& date)
{
    const FormatSettings& s = formatSettings();
    const QStringList parts = text.trimmed().split(s.dateSeparator);
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    const QString order = dateOrder(s.shortDateFormat);
    QString orderWithoutYear = order;
    orderWithoutYear.remove(QLatin1Char('y'));
    int day = 0, month = 0, year = QDate::currentDate().year();
    for (int i = 0; i < parts.size(); ++i) {
        const QString part = parts[i].trimmed();
        bool ok = false;
        const int n = part.toInt(&ok);
        if (!ok || part.isEmpty() || part.startsWith(QLatin1Char('-')) || part.startsWith(QLatin1Char('+')))
            return false;
        // With two parts the year is the one missing, whatever the order.
        const QChar what = parts.size() == 2 ? orderWithoutYear[i] : order[i];
        if (what == QLatin1Char('d'))
            day = n;
        else if (what == QLatin1Char('m'))
            month = n;
        else
            year = part.size() <= 2 ? QDate::currentDate().year() / 100 * 100 + n : n;
    }
    // No archive keeps a year of five digits: such a date would be stored
    // as another one, or refused by the engine with its own words.
    const QDate d(year, month, day);
    if (!d.isValid() || year > 9999)
        return false;
    date = d;
    return true;
}

} // namespace os
