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

// A held button or valve wears a blue ring around its anchor while it is pressed: a plain click
// lets it spring back for the rest of the step, and the ring comes back when the next step
// presses it again.
void DrawHeldMarks(DrawState& g, const Document& doc, const HeldControls& held) {
    SetInk(g, kBlue);
    SetPenStyle(g, PenStyle::Solid, 2);
    for (const HeldControl& control : held) {
        const bool valve = control.Kind == ElementKind::Valve;
        const float x = valve ? doc.Valves[control.Index].X : doc.SignalDevices[control.Index].X;
        const float y = valve ? doc.Valves[control.Index].Y : doc.SignalDevices[control.Index].Y;
        const bool pressed = valve ? doc.Valves[control.Index].SpoolPosition == 2
                                   : doc.SignalDevices[control.Index].Actuated == 2;
        if (pressed) DrawArc(g, x, y, 0, 360, 8);
    }
    SetPenStyle(g, PenStyle::Solid, 1);
    SetInk(g, kBlack);
}

// The picture of the wait, drawn afresh: a symbol that a step or a click drew again in place was
// first erased in white, taking with it the lines and neighbours under it. Then the clock and the
// rings of the held controls.
void DrawWaitingPicture(Session& s, Host& host, const HeldControls& held) {
    Redraw(s.Draw, s.Doc, false);
    DrawClock(s.Draw, true, kClockX, kClockY, host.TimeOfDay());
    DrawHeldMarks(s.Draw, s.Doc, held);
}

// Shift+click on a push button or a push-button valve with a spring: held down from now on, or
// let go when it was held. False for anything that cannot be held: the click is then a plain one.
bool ToggleHold(Document& doc, CircuitObserver& observer, HeldControls& held,
                const HeldControl& control) {
    if (!CanHold(doc, control)) return false;
    const auto it = std::find(held.begin(), held.end(), control);
    if (it == held.end()) {
        held.push_back(control);
        PressHeld(doc, observer, control);
    } else {
        held.erase(it);
        ReleaseHeld(doc, observer, control);
    }
    return true;
}

}  // namespace

std::string ExecutionPrompt(bool holding) {
    return std::string(
               "<Exécuter>   Clic ou appui prolongé sur l'horloge pour faire écouler le "
               "temps                Bouton Gauche  :  Action           Bouton Droit : "
               "Retour ") +
           (holding ? "   Maj+clic : lâcher" : "   Maj+clic : tenir");
}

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
    // The springs return when the clock starts the step, not as the last one ends: until then
    // the picture shows the states that step ran with.
    StepStart start;
    // Compiled at the first step; a click changes states only, and the clock step compiles the
    // wiring again should the lines or tables differ from those it was compiled from.
    CompiledCircuit wiring;
    const auto prompt = [&] { host.ShowPrompt(kLime, ExecutionPrompt(!held.empty())); };
    for (;;) {
        prompt();
        start.Begin(doc, observer, held);
        host.Repaint();

        for (;;) {
            DrawWaitingPicture(s, host, held);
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
            start.Touch(doc, observer, {pick.Kind, pick.Index}, held);
            const bool plain =
                !in.ShiftClick || !ToggleHold(doc, observer, held, {pick.Kind, pick.Index});
            // The prompt says how to let go while something is held.
            if (!plain) prompt();
            if (plain) ClickControl(doc, observer, {pick.Kind, pick.Index});
            host.Repaint();
        }

        start.Finish(doc, observer);
        ClockStep(doc, wiring, observer);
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
