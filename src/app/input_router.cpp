#include "app/input_router.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace zarn {

InputRouter::InputRouter(InputState& in) : in_(in) {
    releaseTimer_.setSingleShot(true);
    releaseTimer_.setInterval(0);
    releaseTimer_.callOnTimeout([this] { ApplyPendingReleases(); });
}

void InputRouter::MouseMove(int x, int y) {
    HandleMouseMove(in_, x, y);
    woken_ = true;
}

void InputRouter::MouseDown(MouseButton button, int x, int y, bool shift) {
    ApplyPendingReleases();
    HandleMouseDown(in_, button, x, y, shift);
    woken_ = true;
}

void InputRouter::MouseUp(MouseButton button) {
    if (waiting_ && woken_) {
        pendingReleases_.push_back(button);
        return;
    }
    ApplyPendingReleases();
    HandleMouseUp(in_, button);
    woken_ = true;
}

void InputRouter::Timer1Tick(bool leftHeld) {
    const auto before = in_.LeftClick;
    HandleTimer1(in_, leftHeld);
    // A tick that only counts does not concern the waiting command; waking it for that would
    // turn the wait into polling. While a run waits, though, its clock must follow the time:
    // the pick loop then looks at the time of day, a few microseconds per tick, and repaints
    // only when a hand moves.
    if (in_.LeftClick != before || in_.ClockArmed) woken_ = true;
}

void InputRouter::Timer2Tick(float zoomFactor) {
    HandleTimer2(in_, zoomFactor);
    woken_ = true;
}

void InputRouter::Cancel() {
    RequestCancel(in_);
    woken_ = true;
}

void InputRouter::WaitForInput() {
    ApplyPendingReleases();
    const bool outerWaiting = waiting_;
    woken_ = false;
    waiting_ = true;
    while (!woken_)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    waiting_ = outerWaiting;
    // The command reads the press now; the release follows as soon as the queue runs again.
    if (!pendingReleases_.empty()) releaseTimer_.start();
}

void InputRouter::ApplyPendingReleases() {
    releaseTimer_.stop();
    for (MouseButton button : pendingReleases_)
        HandleMouseUp(in_, button);
    pendingReleases_.clear();
}

}  // namespace zarn
