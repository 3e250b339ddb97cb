#include "ansi.h"

#include "unicode_text.h"

#include <array>

namespace zerkel {

namespace {

// 0x80..0x9F; the five bytes the code page leaves undefined map to the C1
// controls of the same value, as Windows itself converts them.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char ansiOf(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == c)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

} // namespace

std::string utf8FromAnsi(const char* text)
{
    std::string utf8;
    if (!text)
        return utf8;
    for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        const unsigned char b = *p;
        appendUtf8(utf8, (b >= 0x80 && b < 0xA0) ? char32_t(kHighControls[b - 0x80]) : char32_t(b));
    }
    return utf8;
}

std::string ansiFromUtf8(std::string_view utf8)
{
    std::string ansi;
    ansi.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();)
        ansi.push_back(ansiOf(nextCodePoint(utf8, i)));
    return ansi;
}

} // namespace zerkel
