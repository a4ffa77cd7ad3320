// What the mouse, key and timer events do to the shared input state. The window's event handlers
// and the scripted test host both call these, so that tests drive the very same logic.
#pragma once

#include "platform/input_state.h"

namespace zarn {

enum class MouseButton { Left, Right, Middle };

void HandleMouseMove(InputState& in, int x, int y);
// `shift`: Shift was held at the press.
void HandleMouseDown(InputState& in, MouseButton button, int x, int y, bool shift = false);
void HandleMouseUp(InputState& in, MouseButton button);
// Every 150 ms; `leftHeld` is the physical state of the left button at the tick, anywhere on the
// screen. Only a press taken by HandleMouseDown repeats.
void HandleTimer1(InputState& in, bool leftHeld);
// Every 500 ms while a continuous run waits: a click on the clock, without moving the cursor.
void HandleTimer2(InputState& in, float zoomFactor);
// Escape, "Retour" and the close query: the cancel request of every modal loop.
void RequestCancel(InputState& in);

}  // namespace zarn
