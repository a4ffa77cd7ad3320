// One-way flow controls in the power passes: a node joining its two ports, which takes pressure
// or a block from any of its lines and gives it to the vented ones, as a power junction does. Both
// ports hold the node's state. The stroke it slows is worked out with the cylinders' motion.
#include "simulation/kind_rules.h"

namespace zarn {

using PS = PressureState;

void FlowControlRule::LinesIn(StepState& step) {
    Document& doc = step.Doc;
    for (const EndLink& e : step.Lists.FlowControlPorts) {
        const PS s = At(doc.PowerLines, e.Line).LineState;
        if (!IsPressureOrBlocked(s)) continue;
        FlowControlRecord& f = At(doc.FlowControls, e.Record);
        std::fill(std::begin(f.PortState), std::end(f.PortState), s);
    }
}

void FlowControlRule::LinesOut(StepState& step) {
    Document& doc = step.Doc;
    for (const EndLink& e : step.Lists.FlowControlPorts) {
        const PS s = At(doc.FlowControls, e.Record).PortState[0];
        if (step.PowerGate[static_cast<std::size_t>(e.Line)] && IsPressureOrBlocked(s))
            At(doc.PowerLines, e.Line).LineState = s;
    }
}

void FlowControlRule::Reset(Document& doc) {
    ResetTable<ElementKind::FlowControl>(doc, PS::Vented);
}

}  // namespace zarn
