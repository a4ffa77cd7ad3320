// Windows-1252, the code page of the texts stored in diagrams.
#pragma once

#include <cstddef>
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

// Whether a character is a hyphen, a dash or the minus sign (U+2010 to U+2015, U+2212, U+FE63,
// U+FF0D): a label stores each as "-", and a written sequence reads each as a return stroke.
bool IsDash(char32_t c);
// The length in bytes of the "-" or the dash that `utf8` starts with; 0 when it starts with
// neither.
std::size_t MinusLength(std::string_view utf8);

// What a label text makes of the dashes that Windows-1252 holds ("–" U+2013, "—" U+2014): typed,
// they become "-" as the other dashes do, which a written sequence is made of; read from a file,
// they keep their bytes, so that every label comes back from the JSON form as it was.
enum class HeldDashes { AsMinus, Kept };

// A text typed or read for a label, as the label stores it: one Windows-1252 byte per character,
// each dash that Windows-1252 cannot hold (and those it holds, as `held` says) as "-". False when
// a character is in neither, `refusal` then naming the first such character in French (« ✓ »
// (U+2713) ne peut pas être enregistré dans un schéma); the text is never stored altered in any
// other way.
bool LabelTextFromUtf8(std::string_view utf8, HeldDashes held, std::string& out,
                       std::string& refusal);

}  // namespace zarn
