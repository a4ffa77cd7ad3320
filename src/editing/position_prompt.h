// The position prompt: a modal wait in which an outline of the element being placed follows the
// hidden pointer, until a left click accepts the position or a cancel request gives it up.
#pragma once

#include <cstdint>

#include "platform/host.h"
#include "session/session.h"

namespace zarn {

// Preview kinds are the element kinds, plus one for the logic cells, whose symbol differs from
// the other signal devices; the prompt answers with its own code when cancelled.
inline constexpr std::uint8_t kLogicCellPreview = 18;
inline constexpr std::uint8_t kPromptCancelled = 19;

// Waits for a position. On return x and y hold the last mouse position (surface pixels, used as
// diagram coordinates), whether accepted or cancelled; kind is kPromptCancelled after a cancel
// and unchanged otherwise. The picture is as it was before the call, the pen mode is copy, the
// ink black and the arrow pointer shown.
void PromptPosition(Session& s, Host& host, std::int16_t& x, std::int16_t& y, std::uint8_t& kind);

// Draws the outline of `kind` at (x, y) in invert mode, so that a second call at the same place
// restores the picture; leaves the pen mode at copy.
void DrawPlacementPreview(Session& s, std::int16_t x, std::int16_t y, std::uint8_t kind);

}  // namespace zarn
