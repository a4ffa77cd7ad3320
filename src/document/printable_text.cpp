#include "document/printable_text.h"

namespace zarn {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// The length of the UTF-8 character that starts at `i` and its code point; 0 when the bytes there
// are not one (a stray continuation byte, a lead byte cut short, an overlong form, a surrogate).
std::size_t CharacterAt(std::string_view text, std::size_t i, unsigned& code) {
    const auto byte = [&](std::size_t k) {
        return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u;
    };
    const unsigned lead = byte(0);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    std::size_t length = 0;
    unsigned low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned b = byte(k);
        if (k == 1 ? (b < low || b > high) : (b & 0xC0) != 0x80) return 0;
        code = (code << 6) | (b & 0x3F);
    }
    return length;
}

// The characters a terminal acts upon: C0 and C1 controls, DEL, and the marks that turn the
// direction of writing.
bool TerminalActsOn(unsigned code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x200E || code == 0x200F ||
           (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

}  // namespace

std::string PrintableText(std::string_view text, std::size_t maxChars) {
    std::string out;
    std::size_t shown = 0;
    for (std::size_t i = 0; i < text.size(); ++shown) {
        if (shown == maxChars) return out + "…";
        unsigned code = 0;
        const std::size_t length = CharacterAt(text, i, code);
        if (length == 0) {
            // A byte that is no character (a name in an older encoding, a lone 0x9B that a
            // terminal would read as the start of a command): shown as its value.
            const auto b = static_cast<unsigned char>(text[i]);
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
            i += 1;
        } else if (TerminalActsOn(code)) {
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHex[(code >> shift) & 0xF];
            i += length;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

}  // namespace zarn
