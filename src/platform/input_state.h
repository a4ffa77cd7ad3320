// What the mouse, key and timer handlers record and the modal loops read. It sits below the
// session so that the handlers, the window and the scripted test host share it without knowing
// anything else of the session.
#pragma once

#include <cstdint>

namespace zarn {

struct InputState {
    std::int16_t MouseX = 0, MouseY = 0;
    std::uint8_t LeftClick = 0;
    std::uint8_t RightClick = 0;  // the cancel request of every modal loop
    // The last left press was made with Shift held: in a run, it holds a push button down.
    std::uint8_t ShiftClick = 0;
    std::int32_t HoldTicks = 0;
    // The left button went down on the drawing surface and has not come up since. A press in
    // another window (a dialog, the phase diagram's window) never sets it, so it never makes a
    // held click.
    std::uint8_t LeftHeld = 0;
    std::uint8_t Busy = 0;
    std::uint8_t ClockArmed = 0;
    std::uint8_t StepByStep = 1;
};

}  // namespace zarn
