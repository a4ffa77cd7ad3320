// The scratch kind (a build with ZARN_SCRATCH_KIND only): its one control port takes pressure
// from the lines under pressure that reach it, as a memory's set port does, and is vented again
// at every step's reset.
#ifdef ZARN_SCRATCH_KIND

#include "simulation/kind_rules.h"

namespace zarn {

void ScratchRule::InputsIn(StepState& step) {
    RaiseFromLines(step.Doc, step.Doc.Scratches, step.Lists.ScratchInputs);
}

void ScratchRule::Reset(Document& doc) {
    ResetTable<ElementKind::Scratch>(doc, PressureState::Vented);
}

}  // namespace zarn

#endif
