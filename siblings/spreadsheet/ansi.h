#pragma once
// The callers' texts are Windows-1252 ("ANSI"); inside, everything is UTF-8.
#include <string>
#include <string_view>

namespace zerkel {

// A zero-terminated Windows-1252 text as UTF-8; a null pointer is "".
std::string utf8FromAnsi(const char* text);

// UTF-8 as Windows-1252: a character the code page lacks becomes '?'.
std::string ansiFromUtf8(std::string_view utf8);

} // namespace zerkel
