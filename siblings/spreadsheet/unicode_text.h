#pragma once
// UTF-8 as the databases hand it over and as the workbooks need it: always
// well formed, measured in the UTF-16 units a spreadsheet cell counts.
#include <cstddef>
#include <string>
#include <string_view>

namespace zerkel {

// The code point at text[i], moving i past it. A byte that does not start
// a well-formed sequence is U+FFFD and moves i by one.
char32_t nextCodePoint(std::string_view text, std::size_t& i);

void appendUtf8(std::string& out, char32_t c);

// out := text made well formed and cut to at most maxUnits UTF-16 units,
// never between the two halves of a surrogate pair.
void assignWellFormed(std::string& out, std::string_view text, std::size_t maxUnits);

// out := the UTF-16 units of well-formed UTF-8.
void assignUtf16(std::u16string& out, std::string_view utf8);

// Characters in the longest line of a text.
std::size_t longestLineLength(std::string_view utf8);

} // namespace zerkel
