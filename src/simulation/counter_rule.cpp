// Counters with preset: the count (port 1), the reset (port 2) and the supply (port 4) take
// pressure from their lines; the output (port 3) passes the supply once Count has reached Preset,
// unless the reset is under pressure. At the end of each step's control passes a reset empties
// the count, or else a rise of the count port (LastInput 0, now 1) adds one, up to the preset: a
// count and the output it opens are one step apart, as a memory's set and its output are within
// the passes.
#include "simulation/kind_rules.h"

namespace zarn {

using PS = PressureState;
using C = CounterRecord;

void CounterRule::InputsIn(StepState& step) {
    RaiseFromLines(step.Doc, step.Doc.Counters, step.Lists.CounterInputs);
}

void CounterRule::Outputs(StepState& step) {
    for (C& r : step.Doc.Counters) {
        const bool reached = r.Count >= r.Preset && r.PortStateAt(C::kResetPort) != PS::Pressure;
        r.PortStateAt(C::kOutputPort) =
            reached && r.PortStateAt(C::kSupplyPort) == PS::Pressure ? PS::Pressure : PS::Vented;
    }
}

// An open line takes the output's state, as a memory's.
void CounterRule::LinesOut(StepState& step) {
    OutputsOut(step, step.Doc.Counters, step.Lists.CounterOutputs, C::kOutputPort);
}

void CounterRule::Count(StepState& step) {
    for (C& r : step.Doc.Counters) {
        const bool input = r.PortStateAt(C::kCountPort) == PS::Pressure;
        if (r.PortStateAt(C::kResetPort) == PS::Pressure)
            r.Count = 0;
        else if (input && r.LastInput == 0)
            r.Count = std::min<std::uint8_t>(r.Preset, static_cast<std::uint8_t>(r.Count + 1));
        r.LastInput = input ? 1 : 0;
    }
}

void CounterRule::Reset(Document& doc) {
    ResetTable<ElementKind::Counter>(doc, PS::Vented);
}

}  // namespace zarn
