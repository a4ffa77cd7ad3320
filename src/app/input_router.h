// Carries the window's mouse, key, timer and close events into the shared input state, and lets a
// modal command sleep in the event queue until one of them has arrived.
#pragma once

#include <QTimer>
#include <vector>

#include "platform/input_handlers.h"
#include "platform/input_state.h"

namespace zarn {

class InputRouter {
  public:
    explicit InputRouter(InputState& in);

    void MouseMove(int x, int y);
    void MouseDown(MouseButton button, int x, int y, bool shift = false);
    void MouseUp(MouseButton button);
    // `leftHeld`: the left button is down at the tick.
    void Timer1Tick(bool leftHeld);
    // A click on the clock of a continuous run.
    void Timer2Tick(float zoomFactor);
    // Escape, "Retour" and a close request.
    void Cancel();

    // Blocks in the event queue, costing no CPU, until one of the events above has been taken
    // into the input state.
    void WaitForInput();

  private:
    void ApplyPendingReleases();

    InputState& in_;
    bool waiting_ = false;
    bool woken_ = false;
    // Releases that arrived in the same pass of the event queue as the press they end: the
    // waiting command must see the press first, or a quick click would be lost.
    std::vector<MouseButton> pendingReleases_;
    QTimer releaseTimer_;
};

}  // namespace zarn
