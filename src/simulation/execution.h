// One turn of a running circuit, without a screen: the start of a clock step, the user's clicks
// on valves and signal devices, and the clock step itself, which recomputes every pressure from
// the mechanical state and moves the rods. The window and zarn-cli share it; the observer is told
// what changed so that the window can draw it in the order the user sees.
//
// The pass counts and the table orders are part of the behaviour: a signal crosses a bounded
// number of elements per step, so nothing here iterates to a fixed point. (The control passes
// stop before their count only at a pass that changes nothing, where the rest would change
// nothing either.)
#pragma once

#include <vector>

#include "document/document.h"
#include "simulation/circuit_state.h"
#include "simulation/compiled_circuit.h"

namespace zarn {

inline constexpr int kControlPasses = 16;
inline constexpr int kPowerPasses = 4;
inline constexpr int kRodRetracted = 2, kRodExtended = 9;

// A push button or a push-button valve with a spring held down across steps (Shift+click in the
// window, --hold in zarn-cli): the springs release it at every start of step and the hand presses
// it again at once.
struct HeldControl {
    ElementKind Kind = ElementKind::Nothing;  // a kind a click presses in a run (ClickedInRun)
    int Index = 0;
    friend bool operator==(const HeldControl& a, const HeldControl& b) {
        return a.Kind == b.Kind && a.Index == b.Index;
    }
};
using HeldControls = std::vector<HeldControl>;

// Only what springs back can be held: a spring push button, a valve with a push button on the
// left and a spring on the right.
bool CanHold(const Document& doc, const HeldControl& control);
// Pressed now: the button actuated, the valve in position 2.
void PressHeld(Document& doc, CircuitObserver& observer, const HeldControl& control);
// Let go: the spring takes it back at once.
void ReleaseHeld(Document& doc, CircuitObserver& observer, const HeldControl& control);

// The start of a clock step: spring-return valves without a pilot on the left back to rest,
// then spring push buttons released and every roller sensor set from the rod tips that reach it,
// then the held controls pressed again.
void StartClockStep(Document& doc, CircuitObserver& observer, const HeldControls& held = {});

// The same start, made in the window's order, so that what is drawn while the run waits is what
// the last step did and what the next will use: right after a step (and before the first) the
// roller sensors are set from the rods and the held controls pressed again; a spring takes its
// button or valve back only when the user touches that element, or when the clock is clicked.
// Each element's share of the start changes that element alone, so the clock step gets the states
// that StartClockStep and the same clicks give.
class StepStart {
  public:
    // Before the run waits for the clock; `held` is what is held as the wait begins.
    void Begin(Document& doc, CircuitObserver& observer, const HeldControls& held);
    // Before a click, plain or Shift, on `element`: its own start made first, with `held` as it
    // is before the click.
    void Touch(Document& doc, CircuitObserver& observer, const HeldControl& element,
               const HeldControls& held);
    // The clock was clicked: the springs of every element left untouched.
    void Finish(Document& doc, CircuitObserver& observer);

  private:
    bool Touched(const HeldControl& element) const;
    HeldControls touched_;
};

// A click on valve `valve` during the wait: a manually operated valve (push button on the left,
// spring or detent on the right) swaps positions 1 and 2. True when the valve was switched.
bool ClickValve(Document& doc, CircuitObserver& observer, int valve);
// A click on signal device `device`, whatever its kind: its Actuated value is toggled. True when
// the device exists.
bool ClickSignalDevice(Document& doc, CircuitObserver& observer, int device);
// A click on the control a pick or a script names, of whichever kind a click presses: the above
// for a valve or a signal device, nothing (false) for any other kind.
bool ClickControl(Document& doc, CircuitObserver& observer, const HeldControl& control);

// What a clock step did to the cylinders, in table order.
struct RodMove {
    int Cylinder = 0;
    int From = 0, To = 0;
};
struct StepWarning {
    int Cylinder = 0;
    CylinderWarning Warning{};
};
struct StepReport {
    std::vector<RodMove> Moves;
    std::vector<StepWarning> Warnings;
};

// The clock: control circuit (sixteen passes at most), pilots and valve switching, power circuit
// (four passes), then the lines' colours and the motion of every cylinder by at most one position.
// `wiring` is compiled again first when the document's lines or tables are not those it was
// compiled from; a run keeps one over its steps.
StepReport ClockStep(Document& doc, CompiledCircuit& wiring, CircuitObserver& observer);
// The same, with the wiring compiled for this step alone.
StepReport ClockStep(Document& doc, CircuitObserver& observer);

// Whether the rod tip of cylinder `c` stands at the roller of the sensor at (x, y).
bool RodTipAtRoller(const CylinderRecord& c, float x, float y);

}  // namespace zarn
