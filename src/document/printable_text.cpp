/*
 * Copies text for display one UTF-8 character at a time, escaping what a terminal would act upon
 * and spelling out bytes that do not decode.
 */
#include "document/printable_text.h"

#include "document/utf8.h"

namespace zarn {

namespace {

// The marks that turn the direction of writing: U+200E, U+200F, U+202A to U+202E, U+2066 to
// U+2069.
bool TurnsDirection(char32_t c) {
    return c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::string PrintableText(std::string_view text, std::size_t maxChars) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    std::size_t shown = 0;
    for (std::size_t i = 0; i < text.size(); ++shown) {
        // Tested only while input remains, so a text of exactly `maxChars` characters gets no "…";
        // an escape counts as one character.
        if (shown == maxChars) return out + "…";
        std::size_t next = i;
        char32_t c;
        if (!DecodeUtf8(text, next, c)) {
            const auto byte = static_cast<unsigned char>(text[i]);
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
            // Skips the bad byte alone, so decoding resumes at the very next one.
            i += 1;
        } else if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || TurnsDirection(c)) {
            out += "\\u";
            // Four digits suffice, as no escaped character exceeds U+2069.
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHex[(c >> shift) & 0xF];
            i = next;
        } else {
            out.append(text.substr(i, next - i));
            i = next;
        }
    }
    return out;
}

}  // namespace zarn
