#include "editing/run_command.h"

#include <algorithm>

#include "drawing/primitives.h"
#include "drawing/redraw.h"
#include "drawing/redrawing_observer.h"
#include "editing/pick_element.h"
#include "session/commands.h"
#include "simulation/execution.h"
#include "simulation/phase_history.h"

namespace zarn {

namespace {

// Draws every change where the user sees it, and holds each cylinder warning on the prompt bar
// for its second.
class ScreenObserver final : public CircuitObserver {
  public:
    ScreenObserver(Session& s, Host& host) : drawing_(s.Draw, s.Doc), host_(host) {}

    void BeforeChange(ElementKind kind, int index) override { drawing_.BeforeChange(kind, index); }
    void AfterChange(ElementKind kind, int index) override { drawing_.AfterChange(kind, index); }
    void Unchanged(ElementKind kind, int index) override { drawing_.Unchanged(kind, index); }
    void MemoryUpdated(int index) override { drawing_.MemoryUpdated(index); }
    void SequencerUpdated(int index) override { drawing_.SequencerUpdated(index); }
    void LinesUpdated() override { drawing_.LinesUpdated(); }
    void Warned(int, CylinderWarning warning) override {
        host_.ShowPrompt(kRed, WarningText(warning));
        host_.Repaint();
        host_.PauseOneSecond();
    }

  private:
    RedrawingObserver drawing_;
    Host& host_;
};

// A held button or valve wears a blue ring around its anchor, drawn again before every wait:
// the symbols redrawn by a step may have covered part of it.
void DrawHeldMarks(DrawState& g, const Document& doc, const HeldControls& held) {
    SetInk(g, kBlue);
    SetPenStyle(g, PenStyle::Solid, 2);
    for (const HeldControl& control : held) {
        const bool valve = control.Kind == ElementKind::Valve;
        const float x = valve ? doc.Valves[control.Index].X : doc.SignalDevices[control.Index].X;
        const float y = valve ? doc.Valves[control.Index].Y : doc.SignalDevices[control.Index].Y;
        DrawArc(g, x, y, 0, 360, 8);
    }
    SetPenStyle(g, PenStyle::Solid, 1);
    SetInk(g, kBlack);
}

// Shift+click on a push button or a push-button valve with a spring: held down from now on, or
// let go when it was held. False for anything that cannot be held: the click is then a plain one.
bool ToggleHold(Session& s, Host& host, CircuitObserver& observer, HeldControls& held,
                const HeldControl& control) {
    if (!CanHold(s.Doc, control)) return false;
    const auto it = std::find(held.begin(), held.end(), control);
    if (it == held.end()) {
        held.push_back(control);
        PressHeld(s.Doc, observer, control);
        return true;
    }
    held.erase(it);
    ReleaseHeld(s.Doc, observer, control);
    // The ring goes with a redraw of the whole surface; the wait marks the anchors again.
    Redraw(s.Draw, s.Doc, false);
    DrawClock(s.Draw, true, kClockX, kClockY, host.TimeOfDay());
    return true;
}

}  // namespace

void RunExecution(Session& s, Host& host) {
    Document& doc = s.Doc;
    InputState& in = s.Input;
    ScreenObserver observer(s, host);
    auto history = std::make_shared<RunHistory>();
    history->Start(doc);
    s.LastRun = history;
    if (s.RunHistoryChanged) s.RunHistoryChanged();
    DrawClock(s.Draw, true, kClockX, kClockY, host.TimeOfDay());
    // Held until a second Shift+click or the end of the run.
    HeldControls held;
    for (;;) {
        ReleaseManualSpringValves(doc, observer);
        host.ShowPrompt(kLime, kExecutionPrompt);
        SetButtonsAndSensors(doc, observer);
        PressHeldControls(doc, observer, held);
        host.Repaint();

        for (;;) {
            DrawHeldMarks(s.Draw, doc, held);
            in.ClockArmed = 1;
            if (in.StepByStep == 0) host.EnableClockTimer(true);
            const PickResult pick = PickElement(s, host, PickMode::Execution, kGreen);
            host.EnableClockTimer(false);
            in.ClockArmed = 0;

            if (pick.Kind == ElementKind::Nothing) {
                RedrawColour(s, host);
                host.ShowPrompt(kWhite, "Zarn");
                return;
            }
            if (pick.Kind == ElementKind::Clock) break;
            const bool plain =
                !in.ShiftClick || !ToggleHold(s, host, observer, held, {pick.Kind, pick.Index});
            if (plain && pick.Kind == ElementKind::Valve)
                ClickValve(doc, observer, pick.Index);
            else if (plain && pick.Kind == ElementKind::SignalDevice)
                ClickSignalDevice(doc, observer, pick.Index);
            host.Repaint();
        }

        ClockStep(doc, observer);
        history->Record(doc);
        if (s.RunHistoryChanged) s.RunHistoryChanged();
        host.Repaint();
    }
}

void RunStepByStep(Session& s, Host& host) {
    CommandScope scope(s, host);
    s.Input.StepByStep = 1;
    RunExecution(s, host);
}

void RunContinuous(Session& s, Host& host) {
    CommandScope scope(s, host);
    s.Input.StepByStep = 0;
    RunExecution(s, host);
    s.Input.StepByStep = 0;
}

}  // namespace zarn
