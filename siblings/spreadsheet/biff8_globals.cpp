#include "biff8_globals.h"

namespace zerkel::biff8 {

namespace {

constexpr std::uint16_t kGlobalsBof = 0x0005;
constexpr std::uint16_t kUtf16CodePage = 1200;
// Number formats of our own start after the built-in ones.
constexpr std::uint16_t kFormatDate = 164;
constexpr std::uint16_t kFormatDateTime = 165;
constexpr std::uint16_t kFormatTime = 166;
// Font indexes skip 4: the fifth FONT record is font 5.
constexpr std::uint16_t kFontBold = 5;

void record(Bytes& out, std::uint16_t id, Bytes& data)
{
    appendRecord(out, id, data);
    data.clear();
}

void font(Bytes& out, bool bold)
{
    Bytes data;
    // 10 points, automatic colour; a bold font says so twice, in its flags
    // and in its weight, as readers look at either.
    data.u16(200).u16(bold ? 0x0001 : 0).u16(0x7FFF).u16(bold ? 700 : 400).u16(0).u8(0).u8(0).u8(0).u8(0);
    data.shortUnicodeString("Arial");
    record(out, kFont, data);
}

void format(Bytes& out, std::uint16_t index, std::string_view pattern)
{
    Bytes data;
    data.u16(index).unicodeString(pattern);
    record(out, kFormat, data);
}

// A cell format over the Normal style, or a style format when `style`;
// `used` flags what the format sets itself (number format 0x04, font 0x08).
void xf(Bytes& out, std::uint16_t font, std::uint16_t numberFormat, bool style, std::uint8_t used)
{
    Bytes data;
    data.u16(font).u16(numberFormat).u16(style ? 0xFFF5 : 0x0001);
    // Aligned bottom, no rotation, no indent.
    data.u8(0x20).u8(0).u8(0).u8(used);
    // No borders; the automatic pattern colours.
    data.u32(0).u32(0).u16(0x20C0);
    record(out, kXf, data);
}

} // namespace

Bytes globalsHead(const std::vector<SheetEntry>& sheets)
{
    Bytes out;
    Bytes data;
    data.u16(0x0600).u16(kGlobalsBof).u16(0x0DBB).u16(0x07CC).u32(0).u32(6);
    record(out, kBof, data);
    data.u16(kUtf16CodePage);
    record(out, kCodePage, data);
    // The window's place and size, no sheet scrolled, the first one active
    // and selected, tabs across 60% of the width.
    data.u16(0x0168).u16(0x001E).u16(0x4000).u16(0x2000).u16(0x0038).u16(0).u16(0).u16(1).u16(0x0258);
    record(out, kWindow1, data);
    // Dates count from 1900.
    data.u16(0);
    record(out, kDateMode, data);

    for (int i = 0; i < 4; ++i)
        font(out, false);
    font(out, true);

    format(out, kFormatDate, "dd/mm/yyyy");
    format(out, kFormatDateTime, "dd/mm/yyyy hh:mm:ss");
    format(out, kFormatTime, "hh:mm:ss");

    // The Normal style, the 14 other built-in style formats, the default
    // cell format (kXfGeneral), then ours.
    xf(out, 0, 0, true, 0x00);
    for (int i = 0; i < 14; ++i)
        xf(out, 0, 0, true, 0xF4);
    xf(out, 0, 0, false, 0x00);
    xf(out, kFontBold, 0, false, 0x08);
    xf(out, 0, kFormatDate, false, 0x04);
    xf(out, 0, kFormatDateTime, false, 0x04);
    xf(out, 0, kFormatTime, false, 0x04);

    // The built-in Normal style on the first format.
    data.u16(0x8000).u8(0).u8(0xFF);
    record(out, kStyle, data);

    for (const SheetEntry& sheet : sheets) {
        data.u32(sheet.position).u8(0).u8(0).shortUnicodeString(sheet.name);
        record(out, kBoundSheet, data);
    }
    return out;
}

} // namespace zerkel::biff8
