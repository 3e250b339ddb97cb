#pragma once
// How a fetched row is kept in a RecordStore: the number of values, then
// per value one tag byte and the value's bytes (text as UTF-8). Shared by the
// store, which encodes and decodes variants, and by the statement, which
// encodes the engine's output message straight into this form.
#include <QByteArray>
#include <QVariant>
#include <cstdint>
#include <cstring>
#include <vector>

namespace db::encoding {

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
inline void putLength(std::vector<char>& out, uint32_t length)
{
    while (length >= 0x80) {
        out.push_back(static_cast<char>((length & 0x7F) | 0x80));
        length >>= 7;
    }
    out.push_back(static_cast<char>(length));
}

inline uint32_t getLength(const char*& p)
{
    uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(*p++);
        length |= uint32_t(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            return length;
    }
}

inline void putBytes(std::vector<char>& out, Tag tag, const char* bytes, size_t size)
{
    out.push_back(static_cast<char>(tag));
    putLength(out, static_cast<uint32_t>(size));
    out.insert(out.end(), bytes, bytes + size);
}

void encodeValue(std::vector<char>& out, const QVariant& v);
QVariant decodeValue(const char*& p);
void skipValue(const char*& p);

} // namespace db::encoding
