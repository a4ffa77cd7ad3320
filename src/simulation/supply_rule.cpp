// Supplies: every line with an end on port 0 of a supply of its circuit is under pressure before
// the circuit's first pass.
#include "simulation/kind_rules.h"

namespace zarn {

namespace {

void SupplyLines(auto& lines, const LineSlots& supplied) {
    for (const std::int16_t line : supplied)
        At(lines, line).LineState = PressureState::Pressure;
}

}  // namespace

void ControlSupplyRule::Supply(StepState& step) {
    SupplyLines(step.Doc.ControlLines, step.Lists.ControlSupplied);
}

void PowerSupplyRule::Supply(StepState& step) {
    SupplyLines(step.Doc.PowerLines, step.Lists.PowerSupplied);
}

}  // namespace zarn
