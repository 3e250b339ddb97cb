#include "db/record_store.h"

#include <QDataStream>
#include <QDate>
#include <QDateTime>
#include <QIODevice>
#include <QTime>
#include <algorithm>
#include <cstring>

namespace db {

namespace {

// One tag byte per value, then its bytes.
enum Tag : unsigned char {
    Null, Int32, Int64, Double, Date, Time, DateTime, Text, Bytes, BoolTrue, BoolFalse, Other,
};

template <typename T>
void put(std::vector<char>& out, T value)
{
    const size_t at = out.size();
    out.resize(at + sizeof(T));
    std::memcpy(out.data() + at, &value, sizeof(T));
}

template <typename T>
T get(const char*& p)
{
    T value;
    std::memcpy(&value, p, sizeof(T));
    p += sizeof(T);
    return value;
}

// Lengths below 128 take one byte.
void putLength(std::vector<char>& out, uint32_t length)
{
    while (length >= 0x80) {
        out.push_back(static_cast<char>((length & 0x7F) | 0x80));
        length >>= 7;
    }
    out.push_back(static_cast<char>(length));
}

uint32_t getLength(const char*& p)
{
    uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(*p++);
        length |= uint32_t(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            return length;
    }
}

void putBytes(std::vector<char>& out, Tag tag, const QByteArray& bytes)
{
    out.push_back(static_cast<char>(tag));
    putLength(out, static_cast<uint32_t>(bytes.size()));
    out.insert(out.end(), bytes.constData(), bytes.constData() + bytes.size());
}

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
    const auto tag = static_cast<Tag>(static_cast<unsigned char>(*p++));
    switch (tag) {
    case Null: return QVariant();
    case Int32: return QVariant(int(get<int32_t>(p)));
    case Int64: return QVariant(qlonglong(get<int64_t>(p)));
    case Double: return QVariant(get<double>(p));
    case Date: return QVariant(QDate::fromJulianDay(get<int32_t>(p)));
    case Time: return QVariant(QTime::fromMSecsSinceStartOfDay(get<int32_t>(p)));
    case DateTime: {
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
    default: return;
    }
}

} // namespace

void RecordStore::clear()
{
    ++version_;
    blocks_.clear();
    blocks_.shrink_to_fit();
    blockSizes_.clear();
    blockSizes_.shrink_to_fit();
    used_ = 0;
    encoding_.clear();
    encoding_.shrink_to_fit();
    rows_.clear();
    rows_.shrink_to_fit();
    unread_ = 0;
}

void RecordStore::appendUnread(size_t count)
{
    rows_.insert(rows_.end(), count, kUnread);
    unread_ += count;
}

void RecordStore::fill(size_t row, const Record& record)
{
    if (rows_[row] != kUnread)
        return replace(row, record);
    // Nothing was decoded from an unread row, so no copy goes stale.
    rows_[row] = encode(record);
    --unread_;
}

uint64_t RecordStore::encode(const Record& record)
{
    encoding_.clear();
    putLength(encoding_, static_cast<uint32_t>(record.size()));
    for (const QVariant& v : record)
        encodeValue(encoding_, v);
    const size_t size = encoding_.size();
    if (blocks_.empty() || blockSizes_.back() - used_ < size) {
        // From 4 KiB, each block twice the last up to 1 MiB, so a small
        // data set stays small; a row larger than that gets a block of its own.
        constexpr size_t kFirst = size_t(4) << 10;
        constexpr size_t kLargest = size_t(1) << 20;
        const size_t next = blockSizes_.empty() ? kFirst : std::min(blockSizes_.back() * 2, kLargest);
        const size_t blockSize = std::max(next, size);
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(blockSize));
        blockSizes_.push_back(blockSize);
        used_ = 0;
    }
    const uint64_t offset = (uint64_t(blocks_.size() - 1) << 32) | used_;
    std::memcpy(blocks_.back().get() + used_, encoding_.data(), size);
    used_ += size;
    return offset;
}

void RecordStore::push_back(const Record& record)
{
    rows_.push_back(encode(record));
}

void RecordStore::insert(size_t at, const Record& record)
{
    ++version_;
    const uint64_t offset = encode(record);
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), offset);
}

void RecordStore::erase(size_t at)
{
    ++version_;
    if (rows_[at] == kUnread)
        --unread_;
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(at));
}

void RecordStore::replace(size_t at, const Record& record)
{
    ++version_;
    if (rows_[at] == kUnread)
        --unread_;
    rows_[at] = encode(record);
}

void RecordStore::reorder(const std::vector<size_t>& order)
{
    ++version_;
    std::vector<uint64_t> rows;
    rows.reserve(order.size());
    for (const size_t i : order)
        rows.push_back(rows_[i]);
    rows_ = std::move(rows);
}

Record RecordStore::at(size_t row) const
{
    if (rows_[row] == kUnread)
        return {};
    const char* p = bytesAt(rows_[row]);
    const uint32_t n = getLength(p);
    Record record;
    record.reserve(n);
    for (uint32_t i = 0; i < n; ++i)
        record.push_back(decodeValue(p));
    return record;
}

QVariant RecordStore::value(size_t row, size_t field) const
{
    if (rows_[row] == kUnread)
        return QVariant();
    const char* p = bytesAt(rows_[row]);
    const uint32_t n = getLength(p);
    if (field >= n)
        return QVariant();
    for (size_t i = 0; i < field; ++i)
        skipValue(p);
    return decodeValue(p);
}

size_t RecordStore::fieldCount(size_t row) const
{
    if (rows_[row] == kUnread)
        return 0;
    const char* p = bytesAt(rows_[row]);
    return getLength(p);
}

size_t RecordStore::bytes() const
{
    size_t held = rows_.capacity() * sizeof(uint64_t);
    for (const size_t size : blockSizes_)
        held += size;
    return held;
}

} // namespace db
