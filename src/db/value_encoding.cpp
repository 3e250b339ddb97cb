/*
 * Writes QVariants into the tagged row layout of value_encoding.h and reads them back. encodeValue
 * picks a compact tag for null, int, qlonglong, double, dates, times, strings, byte arrays and
 * bools, and sends any other type through QDataStream under Other. decodeValue and skipValue read
 * one value at p and move p past it. p must point at a value in this layout, since nothing here
 * knows where the buffer ends.
 */
#include "db/value_encoding.h"

#include <QDataStream>
#include <QDate>
#include <QDateTime>
#include <QIODevice>
#include <QTime>

namespace db::encoding {

namespace {

// Forwards a QByteArray to the header's pointer-and-size putBytes.
void putBytes(std::vector<char>& out, Tag tag, const QByteArray& bytes)
{
    putBytes(out, tag, bytes.constData(), static_cast<size_t>(bytes.size()));
}

} // namespace

void encodeValue(std::vector<char>& out, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        out.push_back(static_cast<char>(Null));
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
        out.push_back(static_cast<char>(Int32));
        put<int32_t>(out, v.toInt());
        return;
    case QMetaType::LongLong:
        out.push_back(static_cast<char>(Int64));
        put<int64_t>(out, v.toLongLong());
        return;
    case QMetaType::Double:
        out.push_back(static_cast<char>(Double));
        put<double>(out, v.toDouble());
        return;
    case QMetaType::QDate:
        out.push_back(static_cast<char>(Date));
        // Dates are kept as Julian day numbers and times as milliseconds since midnight; a
        // date-time writes both, 8 bytes in all.
        put<int32_t>(out, static_cast<int32_t>(v.toDate().toJulianDay()));
        return;
    case QMetaType::QTime:
        out.push_back(static_cast<char>(Time));
        put<int32_t>(out, v.toTime().msecsSinceStartOfDay());
        return;
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        out.push_back(static_cast<char>(DateTime));
        put<int32_t>(out, static_cast<int32_t>(dt.date().toJulianDay()));
        put<int32_t>(out, dt.time().msecsSinceStartOfDay());
        return;
    }
    case QMetaType::QString:
        // Strings go out as UTF-8 behind a length prefix and decode back with QString::fromUtf8.
        putBytes(out, Text, v.toString().toUtf8());
        return;
    case QMetaType::QByteArray:
        putBytes(out, Bytes, v.toByteArray());
        return;
    case QMetaType::Bool:
        out.push_back(static_cast<char>(v.toBool() ? BoolTrue : BoolFalse));
        return;
    default: {
        // Any other kind keeps its value through the variant's own stream.
        QByteArray data;
        QDataStream stream(&data, QIODevice::WriteOnly);
        stream << v;
        putBytes(out, Other, data);
        return;
    }
    }
}

QVariant decodeValue(const char*& p)
{
    // The tag is read as unsigned char, so every byte value maps to a Tag; one outside the enum
    // returns null having consumed only the tag byte.
    const auto tag = static_cast<Tag>(static_cast<unsigned char>(*p++));
    switch (tag) {
    case Null: return QVariant();
    case Int32: return QVariant(int(get<int32_t>(p)));
    case Int64: return QVariant(qlonglong(get<int64_t>(p)));
    case Double: return QVariant(get<double>(p));
    case Date: return QVariant(QDate::fromJulianDay(get<int32_t>(p)));
    case Time: return QVariant(QTime::fromMSecsSinceStartOfDay(get<int32_t>(p)));
    case DateTime: {
        // Date and time are read in separate statements because the evaluation order of function
        // arguments is unspecified, and the date is stored first.
        const QDate date = QDate::fromJulianDay(get<int32_t>(p));
        const QTime time = QTime::fromMSecsSinceStartOfDay(get<int32_t>(p));
        return QVariant(QDateTime(date, time));
    }
    case Text: {
        const uint32_t n = getLength(p);
        const QString text = QString::fromUtf8(p, n);
        p += n;
        return QVariant(text);
    }
    case Bytes: {
        const uint32_t n = getLength(p);
        const QByteArray bytes(p, n);
        p += n;
        return QVariant(bytes);
    }
    case BoolTrue: return QVariant(true);
    case BoolFalse: return QVariant(false);
    case Other: {
        const uint32_t n = getLength(p);
        QByteArray data(p, n);
        p += n;
        QDataStream stream(&data, QIODevice::ReadOnly);
        QVariant v;
        stream >> v;
        return v;
    }
    }
    return QVariant();
}

void skipValue(const char*& p)
{
    const auto tag = static_cast<Tag>(static_cast<unsigned char>(*p++));
    switch (tag) {
    case Int32: case Time: case Date: p += 4; return;
    case Int64: case Double: case DateTime: p += 8; return;
    case Text: case Bytes: case Other: {
        const uint32_t n = getLength(p);
        p += n;
        return;
    }
    // Null, BoolTrue and BoolFalse have no bytes after the tag and fall to the default.
    default: return;
    }
}

} // namespace db::encoding
