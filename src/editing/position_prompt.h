// The position prompt: a modal wait in which an outline of the element being placed follows the
// hidden pointer, until a left click accepts the position or a cancel request gives it up.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/host.h"
#include "session/session.h"

namespace zarn {

// Preview kinds are the element kinds, plus one for the logic cells, whose symbol differs from
// the other signal devices.
inline constexpr std::uint8_t kLogicCellPreview = 18;

// A position in surface pixels, which the callers use as diagram coordinates.
struct PromptedPosition {
    std::int16_t X = 0, Y = 0;
    friend bool operator==(const PromptedPosition&, const PromptedPosition&) = default;
};

// Waits for a position, showing the outline of `kind` under the mouse: the position clicked, or
// nothing when cancelled (the input state still holds the last mouse position then). The picture
// is as it was before the call, the pen mode is copy, the ink black and the arrow pointer shown.
std::optional<PromptedPosition> PromptPosition(Session& s, Host& host, std::uint8_t kind);

// Draws the outline of `kind` at (x, y) in invert mode, so that a second call at the same place
// restores the picture; leaves the pen mode at copy.
void DrawPlacementPreview(Session& s, std::int16_t x, std::int16_t y, std::uint8_t kind);

}  // namespace zarn
