#include "editing/run_command.h"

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
    for (;;) {
        ReleaseManualSpringValves(doc, observer);
        host.ShowPrompt(kLime, kExecutionPrompt);
        SetButtonsAndSensors(doc, observer);
        host.Repaint();

        for (;;) {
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
            if (pick.Kind == ElementKind::Valve)
                ClickValve(doc, observer, pick.Index);
            else if (pick.Kind == ElementKind::SignalDevice)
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
