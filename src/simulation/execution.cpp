#include "simulation/execution.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "simulation/kind_rules.h"

namespace zarn {

namespace {

// The pressure of a step, circuit by circuit, each list in the order its loops run. A kind has
// as many loops in a list as it has ends and outputs to take: its inputs before the outputs that
// follow from them, a line's readers before its writers, so that a signal crosses a bounded
// number of elements per pass.

// The control circuit: its supplies before the passes, then the loops of each pass, then what
// the passes leave for the rest of the step: the memories and sequencers shown, the pilots taken.
constexpr StepEntry kControlStart[] = {
    {ElementKind::ControlSupply, ControlSupplyRule::Supply},
};
constexpr StepEntry kControlPass[] = {
    {ElementKind::ControlJunction, ControlJunctionRule::LinesIn},
    {ElementKind::SignalDevice, SignalDeviceRule::InputsIn},
    {ElementKind::SignalDevice, SignalDeviceRule::Outputs},
    // Neither the devices nor the junctions are written here, so walking the one list and then
    // the other leaves every line with the last of its writes.
    {ElementKind::SignalDevice, SignalDeviceRule::LinesOut},
    {ElementKind::ControlJunction, ControlJunctionRule::LinesOut},
    {ElementKind::Memory, MemoryRule::InputsIn},
    {ElementKind::TimeDelayValve, TimeDelayValveRule::InputsIn},
    {ElementKind::Counter, CounterRule::InputsIn},
    {ElementKind::Sequencer, SequencerRule::InputsIn},
#ifdef ZARN_SCRATCH_KIND
    {ElementKind::Scratch, ScratchRule::InputsIn},
#endif
    {ElementKind::Memory, MemoryRule::StatesAndOutputs},
    {ElementKind::TimeDelayValve, TimeDelayValveRule::Outputs},
    {ElementKind::Counter, CounterRule::Outputs},
    // A line already under pressure is left alone; any other takes, memory outputs first, then
    // those of time-delay valves and counters, then sequencer ports, the last of its ends' states.
    {ElementKind::ControlLine, ControlLineRule::GateReadBack},
    {ElementKind::Memory, MemoryRule::LinesOut},
    {ElementKind::TimeDelayValve, TimeDelayValveRule::LinesOut},
    {ElementKind::Counter, CounterRule::LinesOut},
    {ElementKind::Sequencer, SequencerRule::LinesOut},
    {ElementKind::Sequencer, SequencerRule::Advance},
};
// What a control pass may change, kind by kind. A pass is a function of it alone (the lists, the
// buttons' and the sequencers' settings stay as they are), so a pass that leaves it as it found
// it leaves every later pass the same: the passes stop there, with the states that all of them
// would give.
constexpr PassStateEntry kControlPassState[] = {
    {ElementKind::ControlLine, AppendPassState<ElementKind::ControlLine>},
    {ElementKind::ControlJunction, AppendPassState<ElementKind::ControlJunction>},
    {ElementKind::SignalDevice, AppendPassState<ElementKind::SignalDevice>},
    {ElementKind::Memory, AppendPassState<ElementKind::Memory>},
    {ElementKind::TimeDelayValve, AppendPassState<ElementKind::TimeDelayValve>},
    {ElementKind::Counter, AppendPassState<ElementKind::Counter>},
    {ElementKind::Sequencer, AppendPassState<ElementKind::Sequencer>},
#ifdef ZARN_SCRATCH_KIND
    {ElementKind::Scratch, AppendPassState<ElementKind::Scratch>},
#endif
};
static_assert(SameKinds(kControlPassState, kControlPass),
              "kControlPassState must name every kind that kControlPass names, and no other");

// Told once the passes are over, in the order of a pass: the states in between are never on show.
constexpr StepEntry kControlEnd[] = {
    {ElementKind::TimeDelayValve, TimeDelayValveRule::CountSteps},
    {ElementKind::Counter, CounterRule::Count},
    {ElementKind::Memory, MemoryRule::Told},
    {ElementKind::Sequencer, SequencerRule::Told},
    {ElementKind::Valve, ValveRule::PilotsIn},
};
static_assert(CoversCircuit(Circuit::Control, kControlStart, kControlPass, kControlEnd),
              "kControlStart, kControlPass and kControlEnd must name every kind with control "
              "ports, and only those and the control lines");

// The power circuit: its supplies, then the loops of each pass.
constexpr StepEntry kPowerStart[] = {
    {ElementKind::PowerSupply, PowerSupplyRule::Supply},
};
constexpr StepEntry kPowerPass[] = {
    {ElementKind::PowerJunction, PowerJunctionRule::LinesIn},
    {ElementKind::FlowControl, FlowControlRule::LinesIn},
    // Valve supplies first, then cylinder ports: different records, so one list after the other.
    {ElementKind::Valve, ValveRule::SupplyIn},
    {ElementKind::Cylinder, CylinderRule::PortsIn},
    {ElementKind::Valve, ValveRule::Outputs},
    // A vented line as the loop reaches it takes, valve ports first, then junctions and flow
    // controls, the last of its ends under pressure or blocked.
    {ElementKind::PowerLine, PowerLineRule::GateReadBack},
    {ElementKind::Valve, ValveRule::OutletsOut},
    {ElementKind::PowerJunction, PowerJunctionRule::LinesOut},
    {ElementKind::FlowControl, FlowControlRule::LinesOut},
};
static_assert(CoversCircuit(Circuit::Power, kPowerStart, kPowerPass),
              "kPowerStart and kPowerPass must name every kind with power ports, and only those "
              "and the power lines");

// What moves: the spools between the circuits, the rods after them.
constexpr StepEntry kSwitching[] = {{ElementKind::Valve, ValveRule::Switch}};
constexpr StepEntry kMotion[] = {{ElementKind::Cylinder, CylinderRule::Move}};

// What the start of a step and a user's hand do, kind by kind: the springs, then what the rods
// set.
constexpr HandEntry kHands[] = {
    {ElementKind::Valve, ValveRule::Start, nullptr, ValveRule::Release, ValveRule::Holdable,
     ValveRule::Put, ClickValve},
    {ElementKind::SignalDevice, SignalDeviceRule::Start, SignalDeviceRule::Ready,
     SignalDeviceRule::Release, SignalDeviceRule::Holdable, SignalDeviceRule::Put,
     ClickSignalDevice},
};
static_assert(NamesEveryKind(kHands, [](const KindRow& row) { return row.ClickedInRun; }),
              "kHands must name, once each, every kind a click presses in a run (ClickedInRun)");

void TakePassState(const Document& doc, std::vector<unsigned char>& state) {
    state.clear();
    ForEachEntry<kControlPassState>([&](auto i) {
        constexpr auto append = kControlPassState[i].Append;
        append(doc, state);
    });
}

template <const auto& Loops>
void Run(StepState& step) {
    ForEachEntry<Loops>([&](auto i) {
        constexpr StepLoop loop = Loops[i].Loop;
        loop(step);
    });
}

// The hand's entry for a control; null when a run's click never presses its kind.
const HandEntry* HandOf(ElementKind kind) {
    for (const HandEntry& hand : kHands)
        if (hand.Kind == kind) return &hand;
    return nullptr;
}

}  // namespace

bool ClickControl(Document& doc, CircuitObserver& observer, const HeldControl& control) {
    const HandEntry* hand = HandOf(control.Kind);
    return hand && hand->Click(doc, observer, control.Index);
}

bool CanHold(const Document& doc, const HeldControl& control) {
    const KindRow* row = FindKindRow(control.Kind);
    const HandEntry* hand = HandOf(control.Kind);
    return row && row->ClickedRecord && hand && RecordExists(doc, control.Kind, control.Index) &&
           row->ClickedRecord(doc, control.Index) && hand->Holdable(doc, control.Index);
}

namespace {

// Position 2 and actuated are both 2; rest and released both 1.
void PutHeld(Document& doc, CircuitObserver& observer, const HeldControl& control, bool pressed) {
    if (!CanHold(doc, control)) return;
    HandOf(control.Kind)->Put(doc, observer, control.Index, pressed ? 2 : 1);
}

}  // namespace

void PressHeld(Document& doc, CircuitObserver& observer, const HeldControl& control) {
    PutHeld(doc, observer, control, true);
}

void ReleaseHeld(Document& doc, CircuitObserver& observer, const HeldControl& control) {
    PutHeld(doc, observer, control, false);
}

void StartClockStep(Document& doc, CircuitObserver& observer, const HeldControls& held) {
    for (const HandEntry& hand : kHands)
        hand.Start(doc, observer);
    for (const HeldControl& control : held)
        PressHeld(doc, observer, control);
}

bool StepStart::Touched(const HeldControl& element) const {
    return std::find(touched_.begin(), touched_.end(), element) != touched_.end();
}

void StepStart::Begin(Document& doc, CircuitObserver& observer, const HeldControls& held) {
    touched_.clear();
    for (const HandEntry& hand : kHands)
        if (hand.Ready) hand.Ready(doc, observer);
    for (const HeldControl& control : held)
        Touch(doc, observer, control, held);
}

void StepStart::Touch(Document& doc, CircuitObserver& observer, const HeldControl& element,
                      const HeldControls& held) {
    if (Touched(element)) return;
    touched_.push_back(element);
    if (const HandEntry* hand = HandOf(element.Kind);
        hand && RecordExists(doc, element.Kind, element.Index))
        hand->Release(doc, observer, element.Index);
    if (std::find(held.begin(), held.end(), element) != held.end())
        PressHeld(doc, observer, element);
}

void StepStart::Finish(Document& doc, CircuitObserver& observer) {
    for (const HandEntry& hand : kHands) {
        const int count = RecordCount(doc, *TableOf(hand.Kind));
        for (int i = 1; i <= count; ++i)
            if (!Touched({hand.Kind, i})) hand.Release(doc, observer, i);
    }
    touched_.clear();
}

StepReport ClockStep(Document& doc, CompiledCircuit& wiring, CircuitObserver& observer) {
    wiring.Update(doc);
    StepReport report;
    StepState step{doc, wiring.Lists(), observer, report, {}, {}};
    ResetCircuitState(doc);
    Run<kControlStart>(step);
    std::vector<unsigned char> before, after;
    TakePassState(doc, before);
    for (int pass = 0; pass < kControlPasses; ++pass) {
        Run<kControlPass>(step);
        TakePassState(doc, after);
        if (after == before) break;
        std::swap(before, after);
    }
    Run<kControlEnd>(step);
    Run<kSwitching>(step);
    Run<kPowerStart>(step);
    for (int pass = 0; pass < kPowerPasses; ++pass)
        Run<kPowerPass>(step);
    observer.LinesUpdated();
    Run<kMotion>(step);
    return report;
}

StepReport ClockStep(Document& doc, CircuitObserver& observer) {
    CompiledCircuit wiring(doc);
    return ClockStep(doc, wiring, observer);
}

}  // namespace zarn
