#include "platform/input_handlers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "document/elements.h"

namespace zarn {

namespace {
std::int16_t Clamp16(int v) {
    return static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
}
}  // namespace

void HandleMouseMove(InputState& in, int x, int y) {
    in.MouseX = Clamp16(x);
    in.MouseY = Clamp16(y);
}

void HandleMouseDown(InputState& in, MouseButton button, int x, int y, bool shift) {
    HandleMouseMove(in, x, y);
    in.RightClick = button == MouseButton::Right ? 1 : 0;
    in.LeftClick = button == MouseButton::Left ? 1 : 0;
    in.ShiftClick = button == MouseButton::Left && shift ? 1 : 0;
    if (button == MouseButton::Left) in.LeftHeld = 1;
    in.HoldTicks = 0;
}

void HandleMouseUp(InputState& in, MouseButton button) {
    if (button == MouseButton::Right)
        in.RightClick = 0;
    else
        in.LeftClick = 0;
    if (button == MouseButton::Left) in.LeftHeld = 0;
    in.HoldTicks = 0;
}

void HandleTimer1(InputState& in, bool leftHeld) {
    if (in.HoldTicks < 10) ++in.HoldTicks;
    // A release the surface never saw (a dialog took the mouse meanwhile) ends the hold too.
    if (!leftHeld) in.LeftHeld = 0;
    // Holding the button on the clock repeats the click from the fifth tick after the press; only
    // a press that began on the drawing surface counts, wherever else the button is held.
    // The repeats are plain clicks: a long Shift+press holds a button once.
    if (in.HoldTicks > 4 && in.ClockArmed && in.LeftHeld) in.LeftClick = 1, in.ShiftClick = 0;
}

void HandleTimer2(InputState& in, float zoomFactor) {
    // The clock's centre on the surface, rounded half to even.
    in.MouseX =
        Clamp16(static_cast<int>(std::nearbyint(static_cast<long double>(kClockX) * zoomFactor)));
    in.MouseY =
        Clamp16(static_cast<int>(std::nearbyint(static_cast<long double>(kClockY) * zoomFactor)));
    in.LeftClick = 1;
    in.ShiftClick = 0;
}

void RequestCancel(InputState& in) {
    in.RightClick = 1;
}

}  // namespace zarn
