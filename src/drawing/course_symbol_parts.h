// Pieces the symbols of the timing, counting and speed-control elements share: the ISO throttle,
// the check valve's ball on its seat, and a setting written beside a symbol.
#pragma once

#include <cstdint>

#include "drawing/draw_state.h"
#include "drawing/primitives.h"

namespace zarn {

// A throttle on a line through (x, y): two arcs narrowing it, across a horizontal line or
// along a vertical one; an adjustable throttle has an arrow across it.
void DrawThrottle(DrawState& g, float x, float y, bool vertical, bool adjustable);

// A check valve: its ball at (x, y) in a V-shaped seat on one side. Flow from the seat's side
// lifts the ball off and passes; flow from the other side presses it in and is stopped.
enum class SeatSide : std::uint8_t { Left, Right, Up, Down };
void DrawCheckValve(DrawState& g, float x, float y, SeatSide seat);

// The small squares on a symbol's ports, in `mark`, or white when the symbol is wiped (`ink`
// white), so that they go with it; none in black and white.
template <typename Record>
void DrawPortMarks(DrawState& g, const Record& r, Color ink, bool monochrome, Color mark) {
    if (monochrome) return;
    for (int port = r.kFirstPort; port <= r.kLastPort; ++port)
        FillSmallSquare(g, ink == kWhite ? kWhite : mark, r.PortXAt(port), r.PortYAt(port));
}

// A whole number written with its top-left corner at the diagram point (x, y), at the drawing's
// usual height.
void DrawSetting(DrawState& g, long double x, long double y, int value);

}  // namespace zarn
