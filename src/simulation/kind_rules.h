// What a clock step does to each kind of element, one file a kind beside this one
// (cylinder_rule.cpp, valve_rule.cpp, ...): the loops of the passes over the kind's line ends and
// records, its outputs, the reset of its pressure states, its motion, and what the start of a
// step and a user's hand do to it during a run. The step (execution.cpp) reaches them through
// lists of entries, each naming its kind, in the order they run; the compiler checks each list
// against the kinds' rows (KindRow), so that a kind left out of one does not build.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "document/document.h"
#include "document/kinds/registry.h"
#include "simulation/circuit_state.h"
#include "simulation/compiled_circuit.h"
#include "simulation/execution.h"
#include "simulation/kind_lists.h"

namespace zarn {

// What the loops of one clock step work on.
struct StepState {
    Document& Doc;
    const PassLists& Lists;
    CircuitObserver& Observer;
    StepReport& Report;
    // For each line that a loop reading elements back into lines names, whether its state let
    // the element in as the first such loop of the pass began (see ControlLineRule::GateReadBack
    // and PowerLineRule::GateReadBack); only the lines of those lists are set.
    std::array<bool, decltype(Document::ControlLines)::kCapacity> ControlGate;
    std::array<bool, decltype(Document::PowerLines)::kCapacity> PowerGate;
};

// One loop of a step, over what one kind's records and line ends are.
using StepLoop = void (*)(StepState&);
struct StepEntry {
    ElementKind Kind;
    StepLoop Loop;
};

// The pressure state of one kind's records back to its value before any propagation.
using ResetLoop = void (*)(Document&);
struct ResetEntry {
    ElementKind Kind;
    ResetLoop Reset;
};

// What a run lets a user's hand do to the records of a kind that a click presses (KindRow's
// ClickedInRun), and what the start of every step does to them.
struct HandEntry {
    ElementKind Kind;
    // Every record's share of the start of a step, record by record: its spring, then what the
    // rods set.
    void (*Start)(Document&, CircuitObserver&);
    // What the rods set in every record (the window's start of a step); null when nothing.
    void (*Ready)(Document&, CircuitObserver&);
    // Springs back at the start of a step, or when the user touches it (see StepStart).
    void (*Release)(Document&, CircuitObserver&, int index);
    // Springs back, so that a button held across steps may press it.
    bool (*Holdable)(const Document&, int index);
    // Pressed (2) or let go (1) by the hand that holds it.
    void (*Put)(Document&, CircuitObserver&, int index, std::uint8_t value);
    // A plain click on it during the wait.
    bool (*Click)(Document&, CircuitObserver&, int index);
};

// Record `slot` (from 0) of a table, as the compiled lists name them: they were compiled from
// the document's counts, so the slot is in use.
template <typename TableT>
auto& At(TableT& table, std::int16_t slot) {
    return table.Slots[static_cast<std::size_t>(slot)];
}

inline bool IsPressureOrBlocked(PressureState s) {
    return s == PressureState::Pressure || s == PressureState::Blocked;
}

// The ports that `links` name take pressure from those of their control lines under pressure,
// and keep it for the rest of the step: the inputs that only ever rise.
template <typename TableT>
void RaiseFromLines(const Document& doc, TableT& table, const EndLinks& links) {
    for (const EndLink& e : links)
        if (At(doc.ControlLines, e.Line).LineState == PressureState::Pressure)
            At(table, e.Record).PortStateAt(e.Port) = PressureState::Pressure;
}

// The output port of the records that `links` name written into their lines, where the control
// gate lets it in: what the memories, time-delay valves and counters give their output lines.
template <typename TableT>
void OutputsOut(StepState& step, const TableT& table, const EndLinks& links, int port) {
    for (const EndLink& e : links)
        if (step.ControlGate[static_cast<std::size_t>(e.Line)])
            At(step.Doc.ControlLines, e.Line).LineState = At(table, e.Record).PortStateAt(port);
}

// Every pressure state of records 1..count of kind K's table to `rest`.
template <ElementKind K>
void ResetTable(Document& doc, PressureState rest) {
    for (auto& r : doc.*TableOfKind<K>) {
        if constexpr (requires { r.PortState; })
            std::fill(std::begin(r.PortState), std::end(r.PortState), rest);
        else if constexpr (requires { r.JunctionState; })
            r.JunctionState = rest;
        else
            r.LineState = rest;
    }
}

// What a control pass may change of kind K's records, appended to `state`: the whole records in
// use (a pass writes no line but its state, which is all that is taken of a line), so that no
// field a rule comes to change is left out.
template <ElementKind K>
void AppendPassState(const Document& doc, std::vector<unsigned char>& state) {
    const auto& table = doc.*TableOfKind<K>;
    if constexpr (kRowOfKind<K>.Shape == Shape::Line) {
        for (const LineRecord& line : table)
            state.push_back(static_cast<unsigned char>(line.LineState));
    } else {
        const auto* bytes = reinterpret_cast<const unsigned char*>(table.Slots.data());
        state.insert(state.end(), bytes, bytes + sizeof(table.Slots[0]) * std::size_t(table.Count));
    }
}
struct PassStateEntry {
    ElementKind Kind;
    void (*Append)(const Document& doc, std::vector<unsigned char>& state);
};

// Each kind's rules. Loops named ...In take the lines' states into the kind's ports, ...Out
// write the kind's ports into the lines; each says which list of PassLists it walks.

struct ControlSupplyRule {
    static void Supply(StepState& step);  // its lines under pressure, before the passes
    static void Reset(Document&) {}       // a supply holds no state
};

struct PowerSupplyRule {
    static void Supply(StepState& step);
    static void Reset(Document&) {}
};

struct ControlLineRule {
    // The lines that memory outputs and sequencer ports write back: open unless under pressure.
    static void GateReadBack(StepState& step);
    static void Reset(Document& doc) {
        ResetTable<ElementKind::ControlLine>(doc, PressureState::Undetermined);
    }
};

struct PowerLineRule {
    // The lines that valve outlets and power junctions write back: open while vented.
    static void GateReadBack(StepState& step);
    static void Reset(Document& doc) {
        ResetTable<ElementKind::PowerLine>(doc, PressureState::Vented);
    }
};

struct ControlJunctionRule {
    static void LinesIn(StepState& step);   // ControlJunctions
    static void LinesOut(StepState& step);  // ControlJunctions: pressure only
    static void Reset(Document& doc);
};

struct PowerJunctionRule {
    static void LinesIn(StepState& step);   // PowerJunctions
    static void LinesOut(StepState& step);  // PowerJunctions, through the power gate
    static void Reset(Document& doc);
};

struct SignalDeviceRule {
    static void InputsIn(StepState& step);  // DeviceInputs
    static void Outputs(StepState& step);   // every device's port 3 from its inputs
    static void LinesOut(StepState& step);  // DeviceOutputs
    static void Reset(Document& doc);
    // A run's hand: a push button springs back, a roller sensor is set from the rod tips.
    static void Start(Document& doc, CircuitObserver& observer);
    static void Ready(Document& doc, CircuitObserver& observer);
    static void Release(Document& doc, CircuitObserver& observer, int index);
    static bool Holdable(const Document& doc, int index);
    static void Put(Document& doc, CircuitObserver& observer, int index, std::uint8_t value);
};

struct MemoryRule {
    static void InputsIn(StepState& step);          // MemoryInputs: rise only
    static void StatesAndOutputs(StepState& step);  // set or reset, then port 3
    static void LinesOut(StepState& step);          // MemoryOutputs, through the control gate
    static void Told(StepState& step);              // the observer told of every memory
    static void Reset(Document& doc);
};

struct SequencerRule {
    static void InputsIn(StepState& step);  // SequencerInputs: rise only
    static void LinesOut(StepState& step);  // SequencerPorts, through the control gate
    static void Advance(StepState& step);   // every sound sequencer's step and outputs
    static void Told(StepState& step);      // the observer told of every sound sequencer
    static void Reset(Document& doc);
};

struct ValveRule {
    static void PilotsIn(StepState& step);    // Pilots, once the control passes are over
    static void Switch(StepState& step);      // the spools from the pilots
    static void SupplyIn(StepState& step);    // ValveSupplies
    static void Outputs(StepState& step);     // ports 3 and 4 from port 1 and the spool
    static void OutletsOut(StepState& step);  // ValveOutlets, through the power gate
    static void Reset(Document& doc);
    // A run's hand: a spring-return valve without a pilot on the left springs back.
    static void Start(Document& doc, CircuitObserver& observer);
    static void Release(Document& doc, CircuitObserver& observer, int index);
    static bool Holdable(const Document& doc, int index);
    static void Put(Document& doc, CircuitObserver& observer, int index, std::uint8_t value);
};

struct CylinderRule {
    static void PortsIn(StepState& step);  // CylinderPorts
    static void Move(StepState& step);     // every rod by at most one position
    static void Reset(Document& doc);
};

// The time-delay valve: its command and supply rise only; its output passes the supply while the
// command has been held Delay steps; after the passes, the steps held are counted.
struct TimeDelayValveRule {
    static void InputsIn(StepState& step);    // TimeDelayValveInputs: rise only
    static void Outputs(StepState& step);     // every valve's port 3
    static void LinesOut(StepState& step);    // TimeDelayValveOutputs, through the control gate
    static void CountSteps(StepState& step);  // Elapsed, once the passes are over
    static void Reset(Document& doc);
};

// The counter with preset: its inputs rise only; its output passes the supply once the count has
// reached the preset, unless reset; after the passes, a rise of the count port is counted.
struct CounterRule {
    static void InputsIn(StepState& step);  // CounterInputs: rise only
    static void Outputs(StepState& step);   // every counter's port 3
    static void LinesOut(StepState& step);  // CounterOutputs, through the control gate
    static void Count(StepState& step);     // Count and LastInput, once the passes are over
    static void Reset(Document& doc);
};

// The one-way flow control: in the power passes, a node between its two ports, as a power
// junction is; the stroke it slows is the cylinders' (CylinderRule::Move).
struct FlowControlRule {
    static void LinesIn(StepState& step);   // FlowControlPorts
    static void LinesOut(StepState& step);  // FlowControlPorts, through the power gate
    static void Reset(Document& doc);
};

#ifdef ZARN_SCRATCH_KIND
struct ScratchRule {
    static void InputsIn(StepState& step);  // ScratchInputs: rise only
    static void Reset(Document& doc);
};
#endif

}  // namespace zarn
