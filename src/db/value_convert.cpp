/*
 * Turns any QVariant into the stored form of a field type, refusing with Error what cannot
 * convert, and maps dates to and from the serial day count. Text is read through the os format
 * settings helpers, while numbers, booleans and dates convert directly. convertValue dispatches on
 * the type to toInteger, toFloat and toDateTime, and these share toText, so a value given as text
 * is parsed as the user would have typed it.
 */
#include "db/value_convert.h"

#include "db/error.h"
#include "os/format_settings.h"

#include <QByteArray>
#include <cmath>
#include <limits>

namespace db {

namespace {

// Day 0 of the serial date; a time alone is placed on this day, so its serial is just the
// fraction.
const QDate kSerialEpoch(1899, 12, 30);

bool isText(const QVariant& v)
{
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray
        || v.typeId() == QMetaType::QChar;
}

bool isIntegral(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isFloating(const QVariant& v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

[[noreturn]] void refuse(const QVariant& value, const char* what)
{
    throw Error(QStringLiteral("'%1' non è un valore %2 valido").arg(value.toString(), QLatin1String(what)));
}

// Renders a value as a field shows it: doubles and dates through the format settings, booleans as
// "Sì"/"No", byte arrays as UTF-8.
QString toText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double: case QMetaType::Float:
        return os::floatToText(value.toDouble());
    case QMetaType::QDate:
        return os::dateToText(value.toDate());
    case QMetaType::QDateTime:
        return os::dateTimeToText(value.toDateTime());
    case QMetaType::QTime:
        return timeToText(value.toTime());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("Sì") : QStringLiteral("No");
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

qint64 toInteger(const QVariant& value, qint64 low, qint64 high)
{
    qint64 n = 0;
    if (isIntegral(value)) {
        // An unsigned 64-bit value above high would wrap negative in toLongLong, so it is refused
        // before the conversion.
        if (value.typeId() == QMetaType::ULongLong && value.toULongLong() > quint64(high))
            refuse(value, "intero");
        n = value.toLongLong();
    } else if (isFloating(value)) {
        // Rounded half away from zero (2.5 gives 3), and range-checked before the cast, since
        // casting an out-of-range double is undefined.
        const double d = std::round(value.toDouble());
        if (!std::isfinite(d) || d < double(low) || d > double(high))
            refuse(value, "intero");
        n = static_cast<qint64>(d);
    } else if (value.typeId() == QMetaType::Bool) {
        n = value.toBool() ? 1 : 0;
    } else if (isText(value)) {
        if (!os::textToInt(toText(value), n))
            refuse(value, "intero");
    } else {
        refuse(value, "intero");
    }
    // The final check applies the field's own range: 40000 as a Smallint is refused.
    if (n < low || n > high)
        refuse(value, "intero");
    return n;
}

double toFloat(const QVariant& value)
{
    if (isIntegral(value) || isFloating(value))
        return value.toDouble();
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    // Dates become serial days: 31/12/1899 at 12:00 gives 1.5.
    if (value.typeId() == QMetaType::QDate)
        return dateTimeToSerial(value.toDate().startOfDay());
    if (value.typeId() == QMetaType::QDateTime)
        return dateTimeToSerial(value.toDateTime());
    if (value.typeId() == QMetaType::QTime)
        return dateTimeToSerial(QDateTime(kSerialEpoch, value.toTime()));
    double d = 0;
    if (isText(value) && os::textToFloat(toText(value), d))
        return d;
    refuse(value, "numerico");
}

QDateTime toDateTime(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        return value.toDate().startOfDay();
    case QMetaType::QTime:
        return QDateTime(kSerialEpoch, value.toTime());
    default:
        break;
    }
    if (isIntegral(value) || isFloating(value))
        return serialToDateTime(value.toDouble());
    if (isText(value)) {
        const QString text = toText(value).trimmed();
        // Text up to the first blank is the date and the rest is the time; with no blank the time
        // is midnight. Text that fails this is tried as ISO 8601.
        const int blank = text.indexOf(QLatin1Char(' '));
        QDate date;
        QTime time(0, 0);
        if (os::textToDate(blank < 0 ? text : text.left(blank), date)
            && (blank < 0 || textToTime(text.mid(blank + 1), time)))
            return QDateTime(date, time);
        const QDateTime iso = QDateTime::fromString(text, Qt::ISODate);
        if (iso.isValid())
            return iso;
    }
    refuse(value, "di data");
}

} // namespace

double dateTimeToSerial(const QDateTime& value)
{
    const double days = double(kSerialEpoch.daysTo(value.date()));
    const double fraction = value.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the epoch the fraction is subtracted, so the sign covers both parts: 29/12/1899 at
    // 06:00 gives -1 - 0.25 = -1.25, which serialToDateTime reads back.
    return days + (days < 0 ? -fraction : fraction);
}

QDateTime serialToDateTime(double serial)
{
    // Truncation toward zero and the absolute fraction mirror dateTimeToSerial: -1.25 gives day -1
    // at 06:00.
    const double whole = std::trunc(serial);
    const double fraction = std::fabs(serial - whole);
    const int msecs = static_cast<int>(std::llround(fraction * 86400000.0));
    // Rounding can reach 86400000 ms, which is not a valid time, so it is held at the last
    // millisecond.
    return QDateTime(kSerialEpoch.addDays(static_cast<qint64>(whole)),
                     QTime::fromMSecsSinceStartOfDay(qMin(msecs, 86399999)));
}

bool textToTime(const QString& text, QTime& time)
{
    const QString t = text.trimmed();
    // Formats are tried in order and the first that parses wins; both ":" and "." separate the
    // parts.
    for (const char* format : {"H:mm:ss", "H:mm", "H:mm:ss.zzz", "H.mm.ss", "H.mm"}) {
        const QTime parsed = QTime::fromString(t, QLatin1String(format));
        if (parsed.isValid()) {
            time = parsed;
            return true;
        }
    }
    return false;
}

QString timeToText(const QTime& time)
{
    return time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : QString();
}

QVariant convertValue(const QVariant& value, FieldType type)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    // A blank text means no value for every type but String and Memo, which keep it as text.
    if (type != FieldType::String && type != FieldType::Memo && isText(value) && toText(value).trimmed().isEmpty())
        return QVariant();

    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
        return toText(value);
    case FieldType::Smallint:
        // Each integer type passes its own bounds, so toInteger refuses what the column cannot
        // hold.
        return int(toInteger(value, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
    case FieldType::Integer:
        return int(toInteger(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
    case FieldType::Largeint:
    case FieldType::AutoInc:
        return qlonglong(toInteger(value, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()));
    case FieldType::Float:
        return toFloat(value);
    case FieldType::Date:
        return toDateTime(value).date();
    case FieldType::Time:
        // A time given as text is parsed as a time first; otherwise the time part of a date-time
        // conversion is kept, so a number like 0.5 gives 12:00.
        if (value.typeId() == QMetaType::QTime)
            return value.toTime();
        if (isText(value)) {
            QTime time;
            if (textToTime(toText(value), time))
                return time;
        }
        return toDateTime(value).time();
    case FieldType::DateTime:
        return toDateTime(value);
    case FieldType::Blob:
        return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : toText(value).toUtf8();
    case FieldType::Boolean:
        if (value.typeId() == QMetaType::Bool)
            return value.toBool();
        // Any non-zero number is true.
        if (isIntegral(value) || isFloating(value))
            return value.toDouble() != 0;
        if (isText(value)) {
            const QString t = toText(value).trimmed().toLower();
            // How a logical value is shown ("Sì", "No") reads back, and so
            // do the English words other programs write.
            if (t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("vero")
                || t == QStringLiteral("sì") || t == QLatin1String("si"))
                return true;
            if (t == QLatin1String("false") || t == QLatin1String("0") || t == QLatin1String("falso")
                || t == QLatin1String("no"))
                return false;
        }
        // refuse never returns, so control does not fall into the Unknown case.
        refuse(value, "logico");
    case FieldType::Unknown:
        return value;
    }
    return value;
}

} // namespace db
