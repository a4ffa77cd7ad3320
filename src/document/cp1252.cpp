/*
 * Converts text between Windows-1252 and UTF-8 one code point at a time, and prepares typed or
 * read text for storage in labels. A single 32-entry table serves both directions: decoding
 * indexes it, encoding searches it. The label conversion builds on the same code point mapping,
 * then adds the folding of dashes and a French message for the first character it must refuse.
 */
#include "document/cp1252.h"

#include "document/printable_text.h"
#include "document/utf8.h"

namespace zarn {

namespace {

// 0x80..0x9F; 0 marks the bytes Windows-1252 leaves undefined.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

char32_t Cp1252ToUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        const char32_t c = kHighControls[byte - 0x80];
        return c != 0 ? c : char32_t{byte};
    }
    return char32_t{byte};
}

int UnicodeToCp1252(char32_t c) {
    // In these ranges byte and code point are equal. NUL leaves here too, so the zero markers in
    // the table can never match it below.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == c) return 0x80 + i;
        // U+0081 meets the empty slot 1 and gives 0x81, while U+0080 gives -1 because slot 0
        // belongs to U+20AC.
        if (kHighControls[i] == 0 && c == char32_t(0x80 + i)) return 0x80 + i;
    }
    return -1;
}

std::string Cp1252ToUtf8(std::string_view cp1252) {
    std::string out;
    out.reserve(cp1252.size() * 2);
    for (const char ch : cp1252)
        AppendUtf8(out, Cp1252ToUnicode(static_cast<unsigned char>(ch)));
    return out;
}

// On failure `out` keeps the characters converted so far. `utf8` must not view `out`, which is
// cleared before anything is read.
bool Utf8ToCp1252(std::string_view utf8, std::string& out) {
    out.clear();
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t c;
        if (!DecodeUtf8(utf8, i, c)) return false;
        const int byte = UnicodeToCp1252(c);
        if (byte < 0) return false;
        out += static_cast<char>(byte);
    }
    return true;
}

bool IsDash(char32_t c) {
    return (c >= 0x2010 && c <= 0x2015) || c == 0x2212 || c == 0xFE63 || c == 0xFF0D;
}

std::size_t MinusLength(std::string_view utf8) {
    if (utf8.empty()) return 0;
    std::size_t i = 0;
    char32_t c;
    if (!DecodeUtf8(utf8, i, c) || (c != '-' && !IsDash(c))) return 0;
    // DecodeUtf8 has moved i past the first character, so i is its length: 1 for "-", 3 for
    // U+2212.
    return i;
}

namespace {

// "U+2713", "U+1F600".
std::string CodePointName(char32_t c) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string digits;
    // Digits come out lowest first, hence the insertion at the front; the size test pads to four,
    // so 0xE9 gives "00E9".
    for (char32_t rest = c; rest != 0 || digits.size() < 4; rest >>= 4)
        digits.insert(digits.begin(), kHex[rest & 0xF]);
    return "U+" + digits;
}

}  // namespace

bool LabelTextFromUtf8(std::string_view utf8, HeldDashes held, std::string& out,
                       std::string& refusal) {
    out.clear();
    refusal.clear();
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t c;
        if (!DecodeUtf8(utf8, i, c)) {
            refusal = "texte qui n'est pas de l'UTF-8 valide";
            out.clear();
            return false;
        }
        int byte = UnicodeToCp1252(c);
        // U+2013 has the byte 0x96, which stays under Kept and becomes "-" under AsMinus; U+2212
        // has no byte and becomes "-" either way.
        if (IsDash(c) && (byte < 0 || held == HeldDashes::AsMinus)) byte = '-';
        if (byte < 0) {
            std::string shown;
            AppendUtf8(shown, c);
            // A mark that turns the direction of writing or a control is shown as its escape.
            refusal = "« " + PrintableText(shown) + " » (" + CodePointName(c) +
                      ") ne peut pas être enregistré dans un schéma";
            out.clear();
            return false;
        }
        out += static_cast<char>(byte);
    }
    return true;
}

}  // namespace zarn
