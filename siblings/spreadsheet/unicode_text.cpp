/*
 * Decodes UTF-8 one code point at a time and builds three conversions on that decoder: re-encoding
 * to well-formed UTF-8 cut to a UTF-16 unit budget, converting to UTF-16 with surrogate pairs, and
 * measuring the longest line. Each loop advances its index only through nextCodePoint, which moves
 * it by at least one byte per call, so every loop ends on any input.
 */
#include "unicode_text.h"

#include <algorithm>

namespace zerkel {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// Code points from U+10000 up take a surrogate pair in UTF-16: U+1F600 counts 2, U+00E9 counts 1.
std::size_t utf16Units(char32_t c)
{
    return c >= 0x10000 ? 2 : 1;
}

} // namespace

char32_t nextCodePoint(std::string_view text, std::size_t& i)
{
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = at(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    std::size_t length = 0;
    char32_t c = 0;
    // lowest is the smallest value a sequence of this length may carry; anything below it is an
    // overlong form, e.g. C0 80 decodes to 0, which is under 0x80.
    char32_t lowest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
        lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
        lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
        lowest = 0x10000;
    } else {
        // Stray continuation bytes (0x80 to 0xBF) and 0xF8 to 0xFF land here, one replacement per
        // byte.
        ++i;
        return kReplacement;
    }
    // A sequence cut off by the end of the text consumes only its lead; each byte left after it
    // then becomes U+FFFD of its own.
    if (i + length > text.size()) {
        ++i;
        return kReplacement;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (!isContinuation(at(i + k))) {
            // Only the lead is consumed, so the byte that broke the sequence is read again as a
            // possible start.
            ++i;
            return kReplacement;
        }
        c = (c << 6) | (at(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not characters.
    if (c < lowest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += length;
    return c;
}

// The byte count follows the value's range; e.g. U+00E9 gives 0xC0|3 = C3, then 0x80|0x29 = A9.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

void assignWellFormed(std::string& out, std::string_view text, std::size_t maxUnits)
{
    // Most answers are plain ASCII text well under the limit: copied as is.
    if (text.size() <= maxUnits
        && std::all_of(text.begin(), text.end(), [](char b) { return static_cast<unsigned char>(b) < 0x80; })) {
        out.assign(text);
        return;
    }
    // Otherwise re-encodes character by character. With maxUnits 3 and "ab" followed by U+1F600,
    // units go 1, 2, then 4, so the emoji is dropped whole and out is "ab".
    out.clear();
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = nextCodePoint(text, i);
        units += utf16Units(c);
        // Stopping at the first character over the budget keeps out a prefix of the text, even
        // where a later, shorter character would still fit.
        if (units > maxUnits)
            break;
        appendUtf8(out, c);
    }
}

void assignUtf16(std::u16string& out, std::string_view utf8)
{
    out.clear();
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = nextCodePoint(utf8, i);
        // E.g. U+1F600: 0x1F600 - 0x10000 = 0xF600; high unit 0xD800 + 0x3D = 0xD83D, low unit
        // 0xDC00 + 0x200 = 0xDE00.
        if (c >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
}

std::size_t longestLineLength(std::string_view utf8)
{
    std::size_t longest = 0;
    std::size_t line = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = nextCodePoint(utf8, i);
        // CR and LF each reset the count, so a CRLF pair ends one line and the empty line between
        // them adds nothing; lengths are in code points, not UTF-16 units.
        if (c == '\n' || c == '\r') {
            line = 0;
            continue;
        }
        longest = std::max(longest, ++line);
    }
    return longest;
}

} // namespace zerkel
