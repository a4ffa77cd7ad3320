// Pieces the symbols of the timing, counting and speed-control elements share: the ISO throttle,
// the check valve's ball on its seat, and a setting written beside a symbol.
#pragma once

#include <cstdint>

#include "drawing/draw_state.h"

namespace zarn {

// A throttle on a line through (x, y): two arcs narrowing it, across a horizontal line or
// along a vertical one; an adjustable throttle has an arrow across it.
void DrawThrottle(DrawState& g, float x, float y, bool vertical, bool adjustable);

// A check valve: its ball at (x, y) in a V-shaped seat on one side. Flow from the seat's side
// lifts the ball off and passes; flow from the other side presses it in and is stopped.
enum class SeatSide : std::uint8_t { Left, Right, Up, Down };
void DrawCheckValve(DrawState& g, float x, float y, SeatSide seat);

// A whole number written with its top-left corner at the diagram point (x, y), at the drawing's
// usual height.
void DrawSetting(DrawState& g, long double x, long double y, int value);

}  // namespace zarn
