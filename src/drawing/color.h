// 24-bit colours of the drawing.
#pragma once

#include <cstdint>
#include <string>

#include "document/number_text.h"

namespace zarn {

struct Color {
    std::uint8_t R = 0, G = 0, B = 0;

    friend bool operator==(const Color&, const Color&) = default;
    std::string Hex() const {
        std::string text;
        AppendHexByte(text, R);
        AppendHexByte(text, G);
        AppendHexByte(text, B);
        return text;
    }
};

inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kWhite{255, 255, 255};
inline constexpr Color kRed{255, 0, 0};
inline constexpr Color kLime{0, 255, 0};
inline constexpr Color kGreen{0, 128, 0};
inline constexpr Color kGrey{128, 128, 128};
inline constexpr Color kMagenta{255, 0, 255};
inline constexpr Color kPurple{128, 0, 128};
inline constexpr Color kBlue{0, 0, 255};
inline constexpr Color kSkyBlue{166, 202, 240};
// Not quite black: the ink of the palette's memory sample and of a memory redrawn during a run.
inline constexpr Color kNearBlack{15, 0, 0};

}  // namespace zarn
