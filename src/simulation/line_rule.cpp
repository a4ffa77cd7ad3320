// The lines that loops write elements back into. A loop that looks at a line's state once and
// then writes it from several ends must not let a write from an earlier end close the line to the
// later ones: the gate keeps, for each line the loops name, whether its state let them in as the
// first of them began. Only those loops write the line, so its state then is the one the line has
// when each of them reaches it.
#include "simulation/kind_rules.h"

namespace zarn {

namespace {

template <std::size_t N, typename Open>
void Gates(std::array<bool, N>& gate, const LineSlots& lines, const auto& table, Open open) {
    for (const std::int16_t line : lines)
        gate[static_cast<std::size_t>(line)] = open(At(table, line).LineState);
}

}  // namespace

// A line already under pressure is left alone by the memory outputs and the sequencer ports.
void ControlLineRule::GateReadBack(StepState& step) {
    Gates(step.ControlGate, step.Lists.OutOfMemoriesOrSequencers, step.Doc.ControlLines,
          [](PressureState s) { return s != PressureState::Pressure; });
}

// Only a vented line takes the valve outlets' and the power junctions' states.
void PowerLineRule::GateReadBack(StepState& step) {
    Gates(step.PowerGate, step.Lists.OutOfValvesOrJunctions, step.Doc.PowerLines,
          [](PressureState s) { return s == PressureState::Vented; });
}

}  // namespace zarn
