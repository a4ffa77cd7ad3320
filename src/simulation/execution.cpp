#include "simulation/execution.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace zarn {

namespace {

using PS = PressureState;
using LD = long double;

// Record `slot` (from 0) of a table, as the compiled lists name them: they were compiled from
// the document's counts, so the slot is in use.
template <typename TableT>
auto& At(TableT& table, std::int16_t slot) {
    return table.Slots[static_cast<std::size_t>(slot)];
}

bool IsPressureOrBlocked(PS s) {
    return s == PS::Pressure || s == PS::Blocked;
}

// A loop of a pass: one walk over the lines' ends it acts on, or over a table of elements.
using Loop = void (*)(Document&, const PassLists&);

// For each line that `lines` names, whether its state passes `open` as the loop starts: a loop
// that looks at a line's state once and then writes it from several ends must not let a write
// from an earlier end close the line to the later ones. Only the loop writes the line, so its
// state at the start is the one the line has when the loop reaches it.
template <std::size_t N, typename Open>
void Gates(std::array<bool, N>& gate, const LineSlots& lines, const auto& table, Open open) {
    for (const std::int16_t line : lines)
        gate[static_cast<std::size_t>(line)] = open(At(table, line).LineState);
}

// ---- Control circuit ----

void JunctionsIn(Document& doc, const PassLists& l) {
    for (const EndLink& e : l.ControlJunctions) {
        const PS s = At(doc.ControlLines, e.Line).LineState;
        if (s != PS::Undetermined) At(doc.ControlJunctions, e.Record).JunctionState = s;
    }
}

void DeviceInputs(Document& doc, const PassLists& l) {
    for (const EndLink& e : l.DeviceInputs) {
        const PS s = At(doc.ControlLines, e.Line).LineState;
        if (s != PS::Undetermined) At(doc.SignalDevices, e.Record).PortStateAt(e.Port) = s;
    }
}

// The output of one device from its inputs; Undetermined inputs leave it as it was.
void DeviceOutput(SignalDeviceRecord& d) {
    const PS i1 = d.PortStateAt(SignalDeviceRecord::kInput1Port);
    const PS i2 = d.PortStateAt(SignalDeviceRecord::kInput2Port);
    PS& o = d.PortStateAt(SignalDeviceRecord::kOutputPort);
    const bool undetermined = i1 == PS::Undetermined || i2 == PS::Undetermined;
    switch (d.SignalKind) {
        case SignalKind::And:
            if (undetermined) return;
            o = i1 == PS::Pressure && i2 == PS::Pressure ? PS::Pressure : PS::Vented;
            return;
        case SignalKind::Or:
            if (i1 == PS::Pressure || i2 == PS::Pressure)
                o = PS::Pressure;
            else if (!undetermined)
                o = PS::Vented;
            return;
        case SignalKind::Inhibition:
            if (i1 == PS::Pressure && i2 == PS::Vented)
                o = PS::Pressure;
            else if (!undetermined)
                o = PS::Vented;
            return;
        default:
            // A button or a sensor passes its supply (port 2) while actuated.
            if (d.Actuated == 1) {
                if (i2 == PS::Vented || i2 == PS::Pressure) o = PS::Vented;
            } else if (d.Actuated == 2) {
                o = i2;
            }
            return;
    }
}

void DeviceOutputs(Document& doc, const PassLists&) {
    for (SignalDeviceRecord& d : doc.SignalDevices)
        DeviceOutput(d);
}

// Line by line, the devices' outputs first, then the junctions, which pass pressure on, never a
// vent. Neither is written here, so walking the one list and then the other leaves every line
// with the last of its writes.
void LinesOutOfDevicesAndJunctions(Document& doc, const PassLists& l) {
    constexpr int out = SignalDeviceRecord::kOutputPort;
    for (const EndLink& e : l.DeviceOutputs) {
        const PS s = At(doc.SignalDevices, e.Record).PortStateAt(out);
        if (s != PS::Undetermined) At(doc.ControlLines, e.Line).LineState = s;
    }
    for (const EndLink& e : l.ControlJunctions)
        if (At(doc.ControlJunctions, e.Record).JunctionState == PS::Pressure)
            At(doc.ControlLines, e.Line).LineState = PS::Pressure;
}

// Memory and sequencer inputs only ever rise within a step.
void MemoryAndSequencerInputs(Document& doc, const PassLists& l) {
    for (const EndLink& e : l.MemoryInputs)
        if (At(doc.ControlLines, e.Line).LineState == PS::Pressure)
            At(doc.Memories, e.Record).PortStateAt(e.Port) = PS::Pressure;
    for (const EndLink& e : l.SequencerInputs)
        if (At(doc.ControlLines, e.Line).LineState == PS::Pressure)
            At(doc.Sequencers, e.Record).PortStateAt(e.Port) = PS::Pressure;
}

void MemoryStates(Document& doc, const PassLists&) {
    for (MemoryRecord& m : doc.Memories) {
        const bool set = m.PortStateAt(MemoryRecord::kSetPort) == PS::Pressure;
        const bool reset = m.PortStateAt(MemoryRecord::kResetPort) == PS::Pressure;
        if (set && !reset) m.MemoryState = 2;
        if (!set && reset) m.MemoryState = 1;
    }
}

void MemoryOutputs(Document& doc, const PassLists&) {
    for (MemoryRecord& m : doc.Memories) {
        PS& out = m.PortStateAt(MemoryRecord::kOutputPort);
        if (m.MemoryState == 1)
            out = PS::Vented;
        else
            out = m.PortStateAt(MemoryRecord::kSupplyPort) == PS::Pressure ? PS::Pressure
                                                                           : PS::Vented;
    }
}

// A line already under pressure as the loop reaches it is left alone; any other takes, memory
// outputs first, then sequencer ports, the last of its ends' states.
void LinesOutOfMemoriesAndSequencers(Document& doc, const PassLists& l) {
    std::array<bool, decltype(doc.ControlLines)::kCapacity> open;
    Gates(open, l.OutOfMemoriesOrSequencers, doc.ControlLines,
          [](PS s) { return s != PS::Pressure; });
    constexpr int out = MemoryRecord::kOutputPort;
    for (const EndLink& e : l.MemoryOutputs)
        if (open[static_cast<std::size_t>(e.Line)])
            At(doc.ControlLines, e.Line).LineState = At(doc.Memories, e.Record).PortStateAt(out);
    for (const EndLink& e : l.SequencerPorts) {
        if (!open[static_cast<std::size_t>(e.Line)]) continue;
        const PS port = At(doc.Sequencers, e.Record).PortStateAt(e.Port);
        if (port == PS::Pressure)
            At(doc.ControlLines, e.Line).LineState = PS::Pressure;
        else if (SequencerRecord::IsOutputPort(e.Port) && port == PS::Vented)
            At(doc.ControlLines, e.Line).LineState = PS::Vented;
    }
}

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

void Sequencers(Document& doc, const PassLists&) {
    for (SequencerRecord& r : doc.Sequencers)
        if (SequencerIsSound(r)) AdvanceSequencer(r);
}

// The loops of one control pass, in their order.
constexpr Loop kControlPass[] = {
    JunctionsIn,
    DeviceInputs,
    DeviceOutputs,
    LinesOutOfDevicesAndJunctions,
    MemoryAndSequencerInputs,
    MemoryStates,
    MemoryOutputs,
    LinesOutOfMemoriesAndSequencers,
    Sequencers,
};

void SupplyLines(auto& lines, const LineSlots& supplied) {
    for (const std::int16_t line : supplied)
        At(lines, line).LineState = PS::Pressure;
}

void ControlCircuit(Document& doc, const PassLists& l, CircuitObserver& observer) {
    ResetCircuitState(doc);
    SupplyLines(doc.ControlLines, l.ControlSupplied);
    for (int pass = 0; pass < kControlPasses; ++pass)
        for (const Loop loop : kControlPass)
            loop(doc, l);
    // Told once the passes are over, in the order of a pass: the states in between are never
    // on show.
    for (int i = 1; i <= doc.Memories.Count; ++i)
        observer.MemoryUpdated(i);
    for (int i = 1; i <= doc.Sequencers.Count; ++i)
        if (SequencerIsSound(doc.Sequencers[i])) observer.SequencerUpdated(i);
}

// ---- Valves ----

void Pilots(Document& doc, const PassLists& l) {
    for (const EndLink& e : l.Pilots)
        if (At(doc.ControlLines, e.Line).LineState == PS::Pressure)
            At(doc.Valves, e.Record).PortStateAt(e.Port) = PS::Pressure;
}

void SwitchValves(Document& doc, CircuitObserver& observer) {
    for (int i = 1; i <= doc.Valves.Count; ++i) {
        const ValveRecord& v = doc.Valves[i];
        const bool l = v.PortStateAt(-1) == PS::Pressure;
        const bool r = v.PortStateAt(0) == PS::Pressure;
        const int type = CodeOf(v.ValveType);
        if (type >= kValveTypeCount) continue;
        if (!IsThreePosition(v.ValveType)) {
            if (l && !r) {
                SetSpoolPosition(doc, observer, i, 2);
            } else if (!l) {
                // A valve worked by hand keeps its click until the next start of step, as a push
                // button does: the spring returns only a piloted valve here.
                if (v.RightActuatorKind == ActuatorKind::Spring &&
                    v.ValveType != ValveType::V22Closed &&
                    v.LeftActuatorKind != ActuatorKind::PushButton)
                    SetSpoolPosition(doc, observer, i, 1);
                else if (r)
                    SetSpoolPosition(doc, observer, i, 1);
            }
        } else {
            if (l && !r)
                SetSpoolPosition(doc, observer, i, 2);
            else if (!l && r)
                SetSpoolPosition(doc, observer, i, 3);
            else if (!l && !r)
                SetSpoolPosition(doc, observer, i, 1);
        }
    }
}

// ---- Power circuit ----

void PowerJunctionsIn(Document& doc, const PassLists& l) {
    for (const EndLink& e : l.PowerJunctions) {
        const PS s = At(doc.PowerLines, e.Line).LineState;
        if (IsPressureOrBlocked(s)) At(doc.PowerJunctions, e.Record).JunctionState = s;
    }
}

// Line by line, valve supplies first, then cylinder ports: different records, so one list
// after the other.
void ConsumersIn(Document& doc, const PassLists& l) {
    for (const EndLink& e : l.ValveSupplies) {
        const PS s = At(doc.PowerLines, e.Line).LineState;
        if (IsPressureOrBlocked(s)) At(doc.Valves, e.Record).PortStateAt(1) = s;
    }
    for (const EndLink& e : l.CylinderPorts) {
        const PS s = At(doc.PowerLines, e.Line).LineState;
        if (IsPressureOrBlocked(s)) At(doc.Cylinders, e.Record).PortStateAt(e.Port) = s;
    }
}

// Ports left unwritten keep their reset value: they exhaust.
void ValveOutput(ValveRecord& v) {
    const PS s1 = v.PortStateAt(1);
    PS& p3 = v.PortStateAt(3);
    PS& p4 = v.PortStateAt(4);
    const int position = v.SpoolPosition;
    switch (v.ValveType) {
        case ValveType::V32:
        case ValveType::V42:
        case ValveType::V52:
            if (position == 1) p3 = s1;
            if (position == 2) p4 = s1;
            return;
        case ValveType::V22Closed:
            if (position == 1) p3 = s1, p4 = PS::Blocked;
            if (position == 2) p4 = s1;
            return;
        case ValveType::V22Open:
            if (position == 1) p3 = s1, p4 = s1;
            if (position == 2) p4 = PS::Blocked;
            return;
        case ValveType::V43:
        case ValveType::V53:
            if (position == 1) p3 = PS::Blocked, p4 = PS::Blocked;
            if (position == 2) p4 = s1;
            if (position == 3) p3 = s1;
            return;
        default:
            return;
    }
}

void ValveOutputs(Document& doc, const PassLists&) {
    for (ValveRecord& v : doc.Valves)
        ValveOutput(v);
}

// A vented line as the loop reaches it takes, valve ports first, then junctions, the last of its
// ends under pressure or blocked.
void PowerLinesOut(Document& doc, const PassLists& l) {
    std::array<bool, decltype(doc.PowerLines)::kCapacity> open;
    Gates(open, l.OutOfValvesOrJunctions, doc.PowerLines, [](PS s) { return s == PS::Vented; });
    for (const EndLink& e : l.ValveOutlets) {
        const PS s = At(doc.Valves, e.Record).PortStateAt(e.Port);
        if (open[static_cast<std::size_t>(e.Line)] && IsPressureOrBlocked(s))
            At(doc.PowerLines, e.Line).LineState = s;
    }
    for (const EndLink& e : l.PowerJunctions) {
        const PS s = At(doc.PowerJunctions, e.Record).JunctionState;
        if (open[static_cast<std::size_t>(e.Line)] && IsPressureOrBlocked(s))
            At(doc.PowerLines, e.Line).LineState = s;
    }
}

// The loops of one power pass, in their order.
constexpr Loop kPowerPass[] = {PowerJunctionsIn, ConsumersIn, ValveOutputs, PowerLinesOut};

void PowerCircuit(Document& doc, const PassLists& l) {
    SupplyLines(doc.PowerLines, l.PowerSupplied);
    for (int pass = 0; pass < kPowerPasses; ++pass)
        for (const Loop loop : kPowerPass)
            loop(doc, l);
}

// ---- Motion ----

void MoveRod(Document& doc, CircuitObserver& observer, StepReport& report, int i, int delta) {
    observer.BeforeChange(ElementKind::Cylinder, i);
    std::int16_t& rod = doc.Cylinders[i].RodPosition;
    const int from = rod;
    rod = static_cast<std::int16_t>(rod + delta);
    observer.AfterChange(ElementKind::Cylinder, i);
    report.Moves.push_back({i, from, rod});
}

void Warn(CircuitObserver& observer, StepReport& report, int i, CylinderWarning warning) {
    report.Warnings.push_back({i, warning});
    observer.Warned(i, warning);
}

void MoveCylinders(Document& doc, CircuitObserver& observer, StepReport& report) {
    for (int i = 1; i <= doc.Cylinders.Count; ++i) {
        const CylinderRecord& c = doc.Cylinders[i];
        const PS p1 = c.PortStateAt(1), p2 = c.PortStateAt(2);
        bool a = p1 == PS::Pressure;
        const bool b = p2 == PS::Pressure;
        const int rod = c.RodPosition;
        switch (c.CylinderKind) {
            case CylinderKind::SpringReturn:
            case CylinderKind::SpringExtend: {
                const bool byPort2 = c.CylinderKind == CylinderKind::SpringExtend;
                if (byPort2) a = b;
                const PS driving = byPort2 ? p2 : p1;
                if (a) {
                    if (rod < kRodExtended) MoveRod(doc, observer, report, i, +1);
                } else if (driving != PS::Blocked && rod > kRodRetracted) {
                    MoveRod(doc, observer, report, i, -1);
                }
                break;
            }
            case CylinderKind::DoubleActing:
            case CylinderKind::ThroughRod:
            case CylinderKind::Cushioned:
            case CylinderKind::CushionedThroughRod:
            case CylinderKind::Vertical:
                if (a && b) {
                    Warn(observer, report, i, CylinderWarning::BothChambers);
                } else if (!a && !b) {
                    Warn(observer, report, i, CylinderWarning::NoChamber);
                } else if (a) {
                    if (rod < kRodExtended && p2 != PS::Blocked)
                        MoveRod(doc, observer, report, i, +1);
                } else if (rod > kRodRetracted && p1 != PS::Blocked) {
                    MoveRod(doc, observer, report, i, -1);
                }
                break;
            default:
                break;
        }
    }
}

}  // namespace

bool RodTipAtRoller(const CylinderRecord& c, float x, float y) {
    // The distance along the rod, rounded to the nearest integer with a half going to the even
    // neighbour (the default rounding mode), is below 11: the distance is at most 10.5. Compared
    // so rather than rounded, and after the side, which most sensors fail, since the roller
    // sensors look at every cylinder at every step.
    constexpr LD kMostAlong = 10.5L;
    const auto reach = [&c] { return kRodTip + (LD(c.RodPosition) - 1) * kRodStep; };
    if (c.CylinderKind != CylinderKind::Vertical) {
        const LD side = LD(c.Y) - y;
        return side < 0 && std::fabs(side) < 40 && std::fabs(LD(c.X) + reach() - x) <= kMostAlong;
    }
    const LD side = LD(c.X) - x;
    return side < 0 && std::fabs(side) < 40 && std::fabs(LD(c.Y) - reach() - y) <= kMostAlong;
}

namespace {

// A spring-return valve without a pilot on the left back to rest.
void ReleaseValve(Document& doc, CircuitObserver& observer, int i) {
    const ValveRecord& v = doc.Valves[i];
    if (v.RightActuatorKind == ActuatorKind::Spring &&
        v.LeftActuatorKind != ActuatorKind::PilotLeft)
        SetSpoolPosition(doc, observer, i, 1);
}

void ReleaseButton(Document& doc, CircuitObserver& observer, int i) {
    if (doc.SignalDevices[i].SignalKind == SignalKind::PushButton)
        EnsureActuated(doc, observer, i, 1);
}

void SetRollerSensor(Document& doc, CircuitObserver& observer, int i) {
    if (!IsRollerSensor(doc.SignalDevices[i].SignalKind)) return;
    // Released first, so that a click during the last wait counts for one step only.
    EnsureActuated(doc, observer, i, 1);
    for (const CylinderRecord& c : doc.Cylinders) {
        const SignalDeviceRecord& d = doc.SignalDevices[i];
        if (RodTipAtRoller(c, d.X, d.Y)) EnsureActuated(doc, observer, i, 2);
    }
}

}  // namespace

bool CanHold(const Document& doc, const HeldControl& control) {
    if (control.Kind == ElementKind::SignalDevice)
        return doc.SignalDevices.Has(control.Index) &&
               doc.SignalDevices[control.Index].SignalKind == SignalKind::PushButton;
    if (control.Kind != ElementKind::Valve || !doc.Valves.Has(control.Index)) return false;
    const ValveRecord& v = doc.Valves[control.Index];
    return v.LeftActuatorKind == ActuatorKind::PushButton &&
           v.RightActuatorKind == ActuatorKind::Spring;
}

namespace {

// Position 2 and actuated are both 2; rest and released both 1.
void PutHeld(Document& doc, CircuitObserver& observer, const HeldControl& control, bool pressed) {
    if (!CanHold(doc, control)) return;
    const std::uint8_t value = pressed ? 2 : 1;
    if (control.Kind == ElementKind::Valve)
        SetSpoolPosition(doc, observer, control.Index, value);
    else
        EnsureActuated(doc, observer, control.Index, value);
}

}  // namespace

void PressHeld(Document& doc, CircuitObserver& observer, const HeldControl& control) {
    PutHeld(doc, observer, control, true);
}

void ReleaseHeld(Document& doc, CircuitObserver& observer, const HeldControl& control) {
    PutHeld(doc, observer, control, false);
}

void StartClockStep(Document& doc, CircuitObserver& observer, const HeldControls& held) {
    for (int i = 1; i <= doc.Valves.Count; ++i)
        ReleaseValve(doc, observer, i);
    for (int i = 1; i <= doc.SignalDevices.Count; ++i) {
        ReleaseButton(doc, observer, i);
        SetRollerSensor(doc, observer, i);
    }
    for (const HeldControl& control : held)
        PressHeld(doc, observer, control);
}

bool StepStart::Touched(const HeldControl& element) const {
    return std::find(touched_.begin(), touched_.end(), element) != touched_.end();
}

void StepStart::Begin(Document& doc, CircuitObserver& observer, const HeldControls& held) {
    touched_.clear();
    for (int i = 1; i <= doc.SignalDevices.Count; ++i)
        SetRollerSensor(doc, observer, i);
    for (const HeldControl& control : held)
        Touch(doc, observer, control, held);
}

void StepStart::Touch(Document& doc, CircuitObserver& observer, const HeldControl& element,
                      const HeldControls& held) {
    if (Touched(element)) return;
    touched_.push_back(element);
    if (element.Kind == ElementKind::Valve && doc.Valves.Has(element.Index))
        ReleaseValve(doc, observer, element.Index);
    else if (element.Kind == ElementKind::SignalDevice && doc.SignalDevices.Has(element.Index))
        ReleaseButton(doc, observer, element.Index);
    if (std::find(held.begin(), held.end(), element) != held.end())
        PressHeld(doc, observer, element);
}

void StepStart::Finish(Document& doc, CircuitObserver& observer) {
    for (int i = 1; i <= doc.Valves.Count; ++i)
        if (!Touched({ElementKind::Valve, i})) ReleaseValve(doc, observer, i);
    for (int i = 1; i <= doc.SignalDevices.Count; ++i)
        if (!Touched({ElementKind::SignalDevice, i})) ReleaseButton(doc, observer, i);
    touched_.clear();
}

bool ClickValve(Document& doc, CircuitObserver& observer, int valve) {
    if (!doc.Valves.Has(valve)) return false;
    const ValveRecord& v = doc.Valves[valve];
    if (v.LeftActuatorKind != ActuatorKind::PushButton ||
        (v.RightActuatorKind != ActuatorKind::Spring &&
         v.RightActuatorKind != ActuatorKind::Detent))
        return false;
    // 1 and 2 swap; from any other position (the outer one of a three-position valve, or a
    // damaged value) the click brings the spool to position 1.
    int position = 3 - v.SpoolPosition;
    if (position < 1 || position > SpoolPositionCount(v.ValveType)) position = 1;
    SetSpoolPosition(doc, observer, valve, static_cast<std::uint8_t>(position));
    return true;
}

bool ClickSignalDevice(Document& doc, CircuitObserver& observer, int device) {
    if (!doc.SignalDevices.Has(device)) return false;
    ToggleActuated(doc, observer, device);
    return true;
}

StepReport ClockStep(Document& doc, CompiledCircuit& wiring, CircuitObserver& observer) {
    wiring.Update(doc);
    const PassLists& l = wiring.Lists();
    StepReport report;
    ControlCircuit(doc, l, observer);
    Pilots(doc, l);
    SwitchValves(doc, observer);
    PowerCircuit(doc, l);
    observer.LinesUpdated();
    MoveCylinders(doc, observer, report);
    return report;
}

StepReport ClockStep(Document& doc, CircuitObserver& observer) {
    CompiledCircuit wiring(doc);
    return ClockStep(doc, wiring, observer);
}

}  // namespace zarn
