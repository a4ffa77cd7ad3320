// The position prompt: a modal wait in which an outline of the element being placed follows the
// hidden pointer, until a left click accepts the position or a cancel request gives it up.
#pragma once

#include <cstdint>
#include <optional>

#include "document/elements.h"
#include "platform/host.h"
#include "session/session.h"

namespace zarn {

// What the outline shows: the element kinds that are placed at a position, plus the logic cells,
// whose symbol differs from the other signal devices. Every other kind shows a plain cross.
enum class PreviewKind : std::uint8_t {
    Cylinder = CodeOf(ElementKind::Cylinder),
    Valve = CodeOf(ElementKind::Valve),
    PowerSupply = CodeOf(ElementKind::PowerSupply),
    ControlSupply = CodeOf(ElementKind::ControlSupply),
    SignalDevice = CodeOf(ElementKind::SignalDevice),
    PowerJunction = CodeOf(ElementKind::PowerJunction),
    ControlJunction = CodeOf(ElementKind::ControlJunction),
    Memory = CodeOf(ElementKind::Memory),
    Sequencer = CodeOf(ElementKind::Sequencer),
    TextLabel = CodeOf(ElementKind::TextLabel),
    TimeDelayValve = CodeOf(ElementKind::TimeDelayValve),
    Counter = CodeOf(ElementKind::Counter),
    FlowControl = CodeOf(ElementKind::FlowControl),
#ifdef ZARN_SCRATCH_KIND
    Scratch = CodeOf(ElementKind::Scratch),
#endif
    LogicCell = 18,
};

// A position in surface pixels, which the callers use as diagram coordinates.
struct PromptedPosition {
    std::int16_t X = 0, Y = 0;
    friend bool operator==(const PromptedPosition&, const PromptedPosition&) = default;
};

// Waits for a position, showing the outline of `kind` under the mouse: the position clicked, or
// nothing when cancelled (the input state still holds the last mouse position then). The picture
// is as it was before the call, the pen mode is copy, the ink black and the arrow pointer shown.
std::optional<PromptedPosition> PromptPosition(Session& s, Host& host, PreviewKind kind);

// Draws the outline of `kind` at (x, y) in invert mode, so that a second call at the same place
// restores the picture; leaves the pen mode at copy.
void DrawPlacementPreview(Session& s, std::int16_t x, std::int16_t y, PreviewKind kind);

}  // namespace zarn
