/*
 * Holds the Bytes writers that need more than a push: doubles, raw copies and the two BIFF8 string
 * forms. It also writes the record header and the compression test the strings use.
 */
#include "biff8_records.h"

#include "unicode_text.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace zerkel::biff8 {

Bytes& Bytes::f64(double v)
{
    std::uint64_t bits = 0;
    // The double's bit pattern goes out low 32 bits first, then high, so it is little-endian on
    // any host.
    std::memcpy(&bits, &v, sizeof bits);
    return u32(static_cast<std::uint32_t>(bits)).u32(static_cast<std::uint32_t>(bits >> 32));
}

Bytes& Bytes::raw(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    data_.insert(data_.end(), bytes, bytes + size);
    return *this;
}

Bytes& Bytes::unicodeString(std::string_view utf8)
{
    std::u16string units;
    assignUtf16(units, utf8);
    // The cut is in UTF-16 units, so the length field can never wrap: a text of 70000 units is
    // written as 65535.
    units.resize(std::min<std::size_t>(units.size(), 0xFFFF));
    u16(static_cast<std::uint16_t>(units.size()));
    return stringChars(units);
}

Bytes& Bytes::shortUnicodeString(std::string_view utf8)
{
    std::u16string units;
    assignUtf16(units, utf8);
    // The same limit with an 8-bit length: 300 units become 255.
    units.resize(std::min<std::size_t>(units.size(), 0xFF));
    u8(static_cast<std::uint8_t>(units.size()));
    return stringChars(units);
}

Bytes& Bytes::stringChars(std::u16string_view units)
{
    // A flag 0 then one byte per unit when every unit fits, else flag 1 and two bytes each:
    // "città" takes 5 character bytes, not 10.
    const bool compressed = fitsCompressed(units);
    u8(compressed ? 0x00 : 0x01);
    for (char16_t unit : units) {
        if (compressed)
            u8(static_cast<std::uint8_t>(unit));
        else
            u16(unit);
    }
    return *this;
}

void appendRecord(Bytes& out, std::uint16_t id, const Bytes& data)
{
    // The header stores the data size in 16 bits, so data must stay within kMaxRecordData.
    out.u16(id).u16(static_cast<std::uint16_t>(data.size())).raw(data.data(), data.size());
}

bool fitsCompressed(std::u16string_view units)
{
    return std::all_of(units.begin(), units.end(), [](char16_t unit) { return unit <= 0xFF; });
}

} // namespace zerkel::biff8
