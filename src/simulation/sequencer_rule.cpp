// Sequencers: a step held from 1 to the step count, advanced by the transition of the step held
// while supplied, started by port 20, reset by port 18. Their inputs only ever rise within a step.
#include "simulation/kind_rules.h"

namespace zarn {

namespace {

using PS = PressureState;

void AdvanceSequencer(SequencerRecord& r) {
    const int n = r.StepCount;
    using Q = SequencerRecord;
    auto p = [&r](int port) -> PS& { return r.PortStateAt(port); };
    int s = r.CurrentStep;
    if (p(Q::kResetPort) == PS::Pressure) s = 0;
    if (s != 0 && p(Q::kSupplyPort) == PS::Pressure) p(Q::StepOutputPort(s)) = PS::Pressure;
    // Set back to 0 even where a line had raised it earlier in the pass.
    p(Q::kEndOfCyclePort) =
        s == n && s != 0 && p(Q::TransitionPort(s)) == PS::Pressure ? PS::Pressure : PS::Vented;
    if (s == 1) p(Q::kStepOneOutputPort) = PS::Pressure;
    // The three cases exclude one another: the step held when the advance starts decides.
    if (s != 0 && s != n) {
        if (p(Q::kSupplyPort) == PS::Pressure && p(Q::TransitionPort(s)) == PS::Pressure)
            s = s % n + 1;
    } else if (s != 0) {
        if (p(Q::kStartPort) == PS::Pressure && p(Q::TransitionPort(n)) == PS::Pressure) s = 1;
    } else {
        if (p(Q::kStartPort) == PS::Pressure) s = 1;
    }
    r.CurrentStep = static_cast<std::uint8_t>(s);
}

// A damaged step count or step would address ports outside the eight steps. An advance keeps
// the step within the count, so a sequencer stays sound, or damaged, for the whole step.
bool SequencerIsSound(const SequencerRecord& r) {
    return r.StepCount >= 1 && r.StepCount <= SequencerRecord::kMaxSteps &&
           r.CurrentStep <= r.StepCount;
}

}  // namespace

void SequencerRule::InputsIn(StepState& step) {
    RaiseFromLines(step.Doc, step.Doc.Sequencers, step.Lists.SequencerInputs);
}

// An open line takes pressure from any port under pressure, and a vent from a step's output.
void SequencerRule::LinesOut(StepState& step) {
    Document& doc = step.Doc;
    for (const EndLink& e : step.Lists.SequencerPorts) {
        if (!step.ControlGate[static_cast<std::size_t>(e.Line)]) continue;
        const PS port = At(doc.Sequencers, e.Record).PortStateAt(e.Port);
        if (port == PS::Pressure)
            At(doc.ControlLines, e.Line).LineState = PS::Pressure;
        else if (SequencerRecord::IsOutputPort(e.Port) && port == PS::Vented)
            At(doc.ControlLines, e.Line).LineState = PS::Vented;
    }
}

void SequencerRule::Advance(StepState& step) {
    for (SequencerRecord& r : step.Doc.Sequencers)
        if (SequencerIsSound(r)) AdvanceSequencer(r);
}

void SequencerRule::Told(StepState& step) {
    for (int i = 1; i <= step.Doc.Sequencers.Count; ++i)
        if (SequencerIsSound(step.Doc.Sequencers[i])) step.Observer.SequencerUpdated(i);
}

void SequencerRule::Reset(Document& doc) {
    ResetTable<ElementKind::Sequencer>(doc, PS::Vented);
}

}  // namespace zarn
