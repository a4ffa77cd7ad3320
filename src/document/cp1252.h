// Windows-1252, the code page of the texts stored in diagrams.
#pragma once

#include <string>
#include <string_view>

namespace zarn {

// Unicode code point of a Windows-1252 byte. The five bytes the code page leaves undefined map to
// the C1 control of the same number, so that every byte survives a trip through Unicode.
char32_t Cp1252ToUnicode(unsigned char byte);
// The byte for a code point, or -1 when Windows-1252 cannot hold it.
int UnicodeToCp1252(char32_t codePoint);

std::string Cp1252ToUtf8(std::string_view cp1252);
// False when the text is not valid UTF-8 or holds a character Windows-1252 cannot hold.
bool Utf8ToCp1252(std::string_view utf8, std::string& out);
// What a typed text can be stored as: one byte per character, "?" for each character Windows-1252
// cannot hold and for each byte that is not UTF-8.
std::string Utf8ToCp1252Lossy(std::string_view utf8);

}  // namespace zarn
