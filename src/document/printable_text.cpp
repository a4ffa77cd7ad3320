#include "document/printable_text.h"

namespace zarn {

std::string PrintableText(std::string_view text, std::size_t maxChars) {
    constexpr char kHex[] = "0123456789ABCDEF";
    const auto escape = [&](std::string& out, unsigned code) {
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4)
            out += kHex[(code >> shift) & 0xF];
    };
    std::string out;
    std::size_t shown = 0;
    for (std::size_t i = 0; i < text.size(); ++shown) {
        if (shown == maxChars) return out + "…";
        const auto c = static_cast<unsigned char>(text[i]);
        const auto next = [&](std::size_t k) {
            return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u;
        };
        if (c < 0x20 || c == 0x7F) {
            escape(out, c);
            i += 1;
        } else if (c == 0xC2 && (next(1) & 0xE0) == 0x80) {
            escape(out, next(1));
            i += 2;
        } else if (c == 0xE2 && ((next(1) == 0x80 && ((next(2) >= 0x8E && next(2) <= 0x8F) ||
                                                      (next(2) >= 0xAA && next(2) <= 0xAE))) ||
                                 (next(1) == 0x81 && next(2) >= 0xA6 && next(2) <= 0xA9))) {
            // U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069.
            escape(out, 0x2000u | ((next(1) & 0x3F) << 6) | (next(2) & 0x3F));
            i += 3;
        } else {
            // One character: its lead byte and its continuation bytes.
            std::size_t length = 1;
            while (i + length < text.size() && (next(length) & 0xC0) == 0x80 && length < 4)
                ++length;
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

}  // namespace zarn
