/*
 * Builds report values from their kinds or from a caller's definition text, and turns them back
 * into numbers, Booleans and printed text. Numbers, dates and Booleans all keep their number in
 * number_, while text keeps text_ and is parsed on demand by readLooseNumber, the same reader
 * definitions use. empty_ marks a typed value with no contents, and whole_ decides whether display
 * pads a number with the project's decimals.
 */
#include "reportengine/report_value.h"

#include "os/format_settings.h"
#include "reportengine/number_format.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>

namespace reportengine {

namespace {

// Serial day 0. Day 1 is 31/12/1899, and display floors fractions, so 2.75 prints as 01/01/1900.
const QDate kSerialOrigin(1899, 12, 30);

} // namespace

Value Value::text(const QString& text)
{
    Value v;
    v.type_ = Type::Text;
    v.text_ = text;
    return v;
}

Value Value::number(double number)
{
    Value v;
    v.type_ = Type::Number;
    v.number_ = number;
    // 3.0 counts as whole and 3.5 does not; NaN and infinities never do.
    v.whole_ = std::isfinite(number) && std::floor(number) == number;
    return v;
}

Value Value::number(double number, bool whole)
{
    Value v = Value::number(number);
    v.whole_ = whole;
    return v;
}

Value Value::boolean(bool value)
{
    Value v;
    v.type_ = Type::Boolean;
    v.number_ = value ? 1 : 0;
    return v;
}

Value Value::dateSerial(double days)
{
    Value v;
    v.type_ = Type::Date;
    v.number_ = days;
    return v;
}

Value Value::empty(Type type)
{
    Value v;
    v.type_ = type;
    v.empty_ = true;
    return v;
}

Value Value::fromDefinition(const QString& contents, unsigned typeCode)
{
    const QString trimmed = contents.trimmed();
    double number = 0;
    // Only the top byte of the code picks the type, so low bits such as those of kTypeDateSerial
    // are ignored.
    if ((typeCode & 0xFF000000u) == kTypeNumeric) {
        if (!readLooseNumber(trimmed, number))
            return Value::empty(Type::Number);
        static const QRegularExpression digitsAlone(QStringLiteral("^[-+]?\\d+$"));
        // "12" gives a whole number, but "12,0" reads as 12 and is not whole, so it prints with
        // the project's decimals.
        return Value::number(number, digitsAlone.match(trimmed).hasMatch());
    }
    if ((typeCode & 0xFF000000u) == (kTypeDateSerial & 0xFF000000u))
        return readLooseNumber(trimmed, number) ? Value::dateSerial(number) : Value::empty(Type::Date);
    if ((typeCode & 0xFF000000u) == kTypeBoolean) {
        const QString lower = trimmed.toLower();
        if (lower.isEmpty())
            return Value::empty(Type::Boolean);
        // Any non-empty word outside this list gives false, not an empty value.
        return Value::boolean(lower == QLatin1String("true") || lower == QLatin1String("1") || lower == QLatin1String("si")
                              || lower == QLatin1String("sì") || lower == QLatin1String("yes")
                              || lower == QLatin1String("vero") || lower == QLatin1String("t"));
    }
    return Value::text(contents);
}

double Value::toNumber() const
{
    if (type_ != Type::Text)
        return empty_ ? 0 : number_;
    double number = 0;
    return readLooseNumber(text_.trimmed(), number) ? number : 0;
}

bool Value::toBoolean() const
{
    if (type_ == Type::Text) {
        const QString lower = text_.trimmed().toLower();
        // Text counts as true only for these three words, after trimming and lowering case.
        return lower == QLatin1String("true") || lower == QLatin1String("1") || lower == QLatin1String("si");
    }
    return !empty_ && number_ != 0;
}

QString Value::display(int decimals) const
{
    if (type_ == Type::Text)
        return text_;
    if (empty_)
        return QString();
    switch (type_) {
    case Type::Number:
        // Whole numbers, and calls without decimals, go to floatToText; 2.5 with decimals 2 goes
        // to formatFixed.
        return decimals >= 0 && !whole_ ? formatFixed(number_, 0, decimals) : os::floatToText(number_);
    case Type::Boolean:
        return number_ != 0 ? QStringLiteral("S\u00EC") : QStringLiteral("No");
    case Type::Date:
        return os::dateToText(kSerialOrigin.addDays(static_cast<qint64>(std::floor(number_))));
    case Type::Text:
        break;
    }
    return text_;
}

bool readLooseNumber(const QString& text, double& value)
{
    if (text.isEmpty())
        return false;
    const qsizetype comma = text.lastIndexOf(QLatin1Char(','));
    const qsizetype point = text.lastIndexOf(QLatin1Char('.'));
    QString plain = text;
    if (comma >= 0 && point >= 0) {
        // For "-1.234,50" the comma comes last, so "." groups and is removed, giving -1234.5; for
        // "1,234.5" the comma is removed instead.
        const QChar grouping = comma > point ? QLatin1Char('.') : QLatin1Char(',');
        plain.remove(grouping);
    }
    // With one kind of separator it is the decimal one: "1.234" reads as 1.234, and "1,234,567"
    // becomes "1.234.567" and fails.
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double number = plain.toDouble(&ok);
    // Infinities and NaN text are refused, so callers only get finite numbers.
    if (!ok || !std::isfinite(number))
        return false;
    value = number;
    return true;
}

} // namespace reportengine
