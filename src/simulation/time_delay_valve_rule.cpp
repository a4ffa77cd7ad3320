// Time-delay valves: the command (port 1) and the supply (port 2) take pressure from their lines;
// the output (port 3) passes the supply while the command has been held for Delay steps, and
// falls with the command at once. Elapsed counts the steps the command has been held, at the end
// of each step's control passes, so that a command that rises at step k gives an output from step
// k + Delay on.
#include "simulation/kind_rules.h"

namespace zarn {

using PS = PressureState;
using T = TimeDelayValveRecord;

void TimeDelayValveRule::InputsIn(StepState& step) {
    RaiseFromLines(step.Doc, step.Doc.TimeDelayValves, step.Lists.TimeDelayValveInputs);
}

void TimeDelayValveRule::Outputs(StepState& step) {
    for (T& r : step.Doc.TimeDelayValves) {
        const bool timed = r.PortStateAt(T::kCommandPort) == PS::Pressure && r.Elapsed >= r.Delay;
        r.PortStateAt(T::kOutputPort) =
            timed && r.PortStateAt(T::kSupplyPort) == PS::Pressure ? PS::Pressure : PS::Vented;
    }
}

// An open line takes the output's state, as a memory's.
void TimeDelayValveRule::LinesOut(StepState& step) {
    OutputsOut(step, step.Doc.TimeDelayValves, step.Lists.TimeDelayValveOutputs, T::kOutputPort);
}

void TimeDelayValveRule::CountSteps(StepState& step) {
    for (T& r : step.Doc.TimeDelayValves) {
        const bool held = r.PortStateAt(T::kCommandPort) == PS::Pressure;
        r.Elapsed = held ? static_cast<std::uint8_t>(std::min(r.Elapsed + 1, T::kMaxElapsed)) : 0;
    }
}

void TimeDelayValveRule::Reset(Document& doc) {
    ResetTable<ElementKind::TimeDelayValve>(doc, PS::Vented);
}

}  // namespace zarn
