#pragma once
// The process-wide number and date formats. Every parse and display of a
// number or date in the module goes through these, never through the C locale.
#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>

namespace os {

struct FormatSettings {
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    QString shortDateFormat = QStringLiteral("dd/MM/yyyy");
    QChar dateSeparator = QLatin1Char('/');
};

// The one process-wide instance.
FormatSettings& formatSettings();

// Decimal ",", thousands ".", short date "dd/MM/yyyy": what the exports set.
void setModuleFormats();

// Switches the decimal separator for a scope and restores the previous one on
// every way out of it, exceptions included.
class DecimalSeparatorSwitch {
public:
    explicit DecimalSeparatorSwitch(QChar separator);
    ~DecimalSeparatorSwitch();
    DecimalSeparatorSwitch(const DecimalSeparatorSwitch&) = delete;
    DecimalSeparatorSwitch& operator=(const DecimalSeparatorSwitch&) = delete;

private:
    QChar previous_;
};

// Shortest text of at most 15 significant digits, with the current decimal
// separator and no thousands separator (how a float is shown by default).
QString floatToText(double value);
// Parses a number written with the current decimal separator (no thousands
// separators, optional sign and exponent, blanks around allowed).
bool textToFloat(const QString& text, double& value);
bool textToInt(const QString& text, qint64& value);

// A number as the user types it in the program's own format: optional sign,
// digits with thousands separators in groups of three ("1.234.567") or none,
// and at most one decimal separator ("1.234,56", ",5", "-12"). The digits are
// kept as typed, so the value reaches SQL exactly, never through a double.
struct TypedNumber {
    bool negative = false;
    QString integerDigits;  // no leading zeros; "0" for zero
    QString fractionDigits; // as typed, trailing zeros kept

    // "-1234.56": a SQL numeric literal of exactly the typed value.
    QString sqlLiteral() const;
    double toDouble() const;
    bool isInteger() const { return fractionDigits.isEmpty(); }
};

// False when the text is not a number in that format (empty, letters, a
// misplaced separator, a group of other than three digits, two decimal
// separators). Blanks around the number are allowed.
bool parseTypedNumber(const QString& text, TypedNumber& number);

// Date in the short date format.
QString dateToText(const QDate& date);
QString dateTimeToText(const QDateTime& value);
// Day, month and year in the short-date order, separated by the date
// separator; a two-digit year is taken in the current century; a missing
// year is the current one.
bool textToDate(const QString& text, QDate& date);

} // namespace os
