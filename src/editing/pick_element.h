// The pick loop: the one way a command asks the user to point at an existing element. It marks
// the anchors of the elements on offer, pulls the mouse onto them, waits for a click and names
// the element under it. It never changes the document.
#pragma once

#include <QRect>
#include <cstdint>
#include <vector>

#include "document/records.h"
#include "drawing/color.h"
#include "platform/host.h"
#include "session/session.h"

namespace zarn {

// What may be chosen.
enum class PickMode : std::uint8_t {
    Everything = 9,   // components, text labels and lines: erase, the palette
    Execution = 12,   // valves, signal devices and the clock
    Components = 20,  // components and text labels: move, manual operation
};

struct PickResult {
    ElementKind Kind = ElementKind::Nothing;  // Nothing when the user cancelled
    std::int16_t Index = 0;                   // record number from 1; 0 when cancelled
};

// The index a pick of the execution clock returns.
inline constexpr std::int16_t kClockIndex = 255;

// Hit radii in surface pixels: execution is played by clicking, so it forgives more.
inline constexpr float kExecutionHitRadius = 13.0f;
inline constexpr float kHitRadius = 10.0f;

// Returns once an element has been clicked or the pick cancelled (right button, Escape,
// "Retour", closing the window). MouseX and MouseY hold the last, possibly snapped, position.
// The markers stay on the surface until the caller redraws.
PickResult PickElement(Session& s, Host& host, PickMode mode, Color marker);

// The element a click at surface point (x, y) designates, in the order that settles ties; Kind
// Nothing when the click is on no element.
PickResult HitTest(const Session& s, PickMode mode, float x, float y);

// Where on the surface each element lies that a click can reach, in surface pixels: the box of what
// its symbol draws joined to the disc in which the hit test takes a click on it, and the same for
// the execution clock. Lines, which run between the elements, are left out.
std::vector<QRect> ElementBodies(const Session& s);

}  // namespace zarn
