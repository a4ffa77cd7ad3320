// Junctions: a control junction takes any determined state of its lines and passes pressure on,
// never a vent; a power junction takes pressure or a block and gives it to the vented lines.
#include "simulation/kind_rules.h"

namespace zarn {

using PS = PressureState;

void ControlJunctionRule::LinesIn(StepState& step) {
    Document& doc = step.Doc;
    for (const EndLink& e : step.Lists.ControlJunctions) {
        const PS s = At(doc.ControlLines, e.Line).LineState;
        if (s != PS::Undetermined) At(doc.ControlJunctions, e.Record).JunctionState = s;
    }
}

void ControlJunctionRule::LinesOut(StepState& step) {
    Document& doc = step.Doc;
    for (const EndLink& e : step.Lists.ControlJunctions)
        if (At(doc.ControlJunctions, e.Record).JunctionState == PS::Pressure)
            At(doc.ControlLines, e.Line).LineState = PS::Pressure;
}

void ControlJunctionRule::Reset(Document& doc) {
    ResetTable<ElementKind::ControlJunction>(doc, PS::Undetermined);
}

void PowerJunctionRule::LinesIn(StepState& step) {
    Document& doc = step.Doc;
    for (const EndLink& e : step.Lists.PowerJunctions) {
        const PS s = At(doc.PowerLines, e.Line).LineState;
        if (IsPressureOrBlocked(s)) At(doc.PowerJunctions, e.Record).JunctionState = s;
    }
}

void PowerJunctionRule::LinesOut(StepState& step) {
    Document& doc = step.Doc;
    for (const EndLink& e : step.Lists.PowerJunctions) {
        const PS s = At(doc.PowerJunctions, e.Record).JunctionState;
        if (step.PowerGate[static_cast<std::size_t>(e.Line)] && IsPressureOrBlocked(s))
            At(doc.PowerLines, e.Line).LineState = s;
    }
}

void PowerJunctionRule::Reset(Document& doc) {
    ResetTable<ElementKind::PowerJunction>(doc, PS::Vented);
}

}  // namespace zarn
