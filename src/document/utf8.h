// Reading and writing UTF-8 one character at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zarn {

// The code point that starts at utf8[i], its length added to i; false, i unchanged, when the bytes
// there are not UTF-8 (cut short, overlong, a surrogate or past U+10FFFF).
bool DecodeUtf8(std::string_view utf8, std::size_t& i, char32_t& c);

void AppendUtf8(std::string& out, char32_t c);

}  // namespace zarn
