#pragma once
// The pieces every BIFF8 record is made of: little-endian fields, the
// record header, and the two forms of Unicode string.
#include <cstdint>
#include <string_view>
#include <vector>

namespace zerkel::biff8 {

// The record types written.
enum RecordId : std::uint16_t {
    kEof = 0x000A,
    kDateMode = 0x0022,
    kFont = 0x0031,
    kContinue = 0x003C,
    kWindow1 = 0x003D,
    kCodePage = 0x0042,
    kColInfo = 0x007D,
    kBoundSheet = 0x0085,
    kXf = 0x00E0,
    kSst = 0x00FC,
    kLabelSst = 0x00FD,
    kExtSst = 0x00FF,
    kDimensions = 0x0200,
    kNumber = 0x0203,
    kBoolErr = 0x0205,
    kWindow2 = 0x023E,
    kStyle = 0x0293,
    kFormat = 0x041E,
    kBof = 0x0809,
};

// The most data bytes one record holds; longer contents go on in CONTINUE
// records.
inline constexpr std::size_t kMaxRecordData = 8224;
inline constexpr std::size_t kRecordHeader = 4;

// The cell formats (XF indexes) the sheets use; the 16 before them are the
// style formats and the default cell format every workbook starts with.
enum Xf : std::uint16_t {
    kXfGeneral = 15,
    kXfTitle = 16,
    kXfDate = 17,
    kXfDateTime = 18,
    kXfTime = 19,
};

class Bytes {
public:
    Bytes& u8(std::uint8_t v)
    {
        data_.push_back(v);
        return *this;
    }
    Bytes& u16(std::uint16_t v) { return u8(static_cast<std::uint8_t>(v)).u8(static_cast<std::uint8_t>(v >> 8)); }
    Bytes& u32(std::uint32_t v) { return u16(static_cast<std::uint16_t>(v)).u16(static_cast<std::uint16_t>(v >> 16)); }
    Bytes& f64(double v);
    Bytes& raw(const void* data, std::size_t size);
    Bytes& zeros(std::size_t count)
    {
        data_.insert(data_.end(), count, 0);
        return *this;
    }
    // A string of at most 65535 characters with a 16-bit length, or of at
    // most 255 with an 8-bit one; from well-formed UTF-8.
    Bytes& unicodeString(std::string_view utf8);
    Bytes& shortUnicodeString(std::string_view utf8);

    void clear() { data_.clear(); }
    std::size_t size() const { return data_.size(); }
    const std::uint8_t* data() const { return data_.data(); }
    std::vector<std::uint8_t>& vector() { return data_; }

private:
    Bytes& stringChars(std::u16string_view units);

    std::vector<std::uint8_t> data_;
};

// Appends a whole record, header and data, to out.
void appendRecord(Bytes& out, std::uint16_t id, const Bytes& data);

// The flag byte of a string's characters: 8-bit when all of them fit, which
// halves Latin texts, 16-bit otherwise.
bool fitsCompressed(std::u16string_view units);

} // namespace zerkel::biff8
