// Memories: set by port 1, reset by port 2, their output (port 3) passes their supply (port 4)
// while set. Their inputs only ever rise within a step.
#include "simulation/kind_rules.h"

namespace zarn {

using PS = PressureState;

void MemoryRule::InputsIn(StepState& step) {
    RaiseFromLines(step.Doc, step.Doc.Memories, step.Lists.MemoryInputs);
}

// Each memory's state from its set and reset ports, then its output from the state and its
// supply: a memory's output depends on no other memory, so one walk does both.
void MemoryRule::StatesAndOutputs(StepState& step) {
    for (MemoryRecord& m : step.Doc.Memories) {
        const bool set = m.PortStateAt(MemoryRecord::kSetPort) == PS::Pressure;
        const bool reset = m.PortStateAt(MemoryRecord::kResetPort) == PS::Pressure;
        if (set && !reset) m.MemoryState = 2;
        if (!set && reset) m.MemoryState = 1;
        PS& out = m.PortStateAt(MemoryRecord::kOutputPort);
        if (m.MemoryState == 1)
            out = PS::Vented;
        else
            out = m.PortStateAt(MemoryRecord::kSupplyPort) == PS::Pressure ? PS::Pressure
                                                                           : PS::Vented;
    }
}

// An open line takes the output's state.
void MemoryRule::LinesOut(StepState& step) {
    OutputsOut(step, step.Doc.Memories, step.Lists.MemoryOutputs, MemoryRecord::kOutputPort);
}

void MemoryRule::Told(StepState& step) {
    for (int i = 1; i <= step.Doc.Memories.Count; ++i)
        step.Observer.MemoryUpdated(i);
}

void MemoryRule::Reset(Document& doc) {
    ResetTable<ElementKind::Memory>(doc, PS::Vented);
}

}  // namespace zarn
