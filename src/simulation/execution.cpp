#include "simulation/execution.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zarn {

namespace {

using PS = PressureState;
using LD = long double;

// The ends of a line as the passes follow them: a damaged reference, or a port that takes no
// line of the line's circuit, is not attached. A step changes states, never the lines nor the
// tables, so the ends are looked at once a step rather than at every pass.
struct Ends {
    LineEnd Origin, End;
};

bool RecordExists(const Document& doc, ElementKind kind, int index) {
    switch (kind) {
        case ElementKind::Cylinder:
            return doc.Cylinders.Has(index);
        case ElementKind::Valve:
            return doc.Valves.Has(index);
        case ElementKind::SignalDevice:
            return doc.SignalDevices.Has(index);
        case ElementKind::PowerJunction:
            return doc.PowerJunctions.Has(index);
        case ElementKind::ControlJunction:
            return doc.ControlJunctions.Has(index);
        case ElementKind::Memory:
            return doc.Memories.Has(index);
        case ElementKind::Sequencer:
            return doc.Sequencers.Has(index);
        default:
            return false;  // supplies are found by SupplyLines, which looks at the raw ends
    }
}

LineEnd Followed(const Document& doc, LineEnd e, Circuit circuit) {
    if (!RecordExists(doc, e.EndKind, e.EndIndex) || PortCircuit(e.EndKind, e.EndPort) != circuit)
        e.EndKind = kNotAttached;
    return e;
}

template <class Lines>
std::vector<Ends> EndsOf(const Document& doc, const Lines& lines, Circuit circuit) {
    std::vector<Ends> ends;
    ends.reserve(static_cast<std::size_t>(lines.Count));
    for (const LineRecord& line : lines)
        ends.push_back({Followed(doc, line.Origin, circuit), Followed(doc, line.End, circuit)});
    return ends;
}

struct Wiring {
    std::vector<Ends> Control, Power;
};

// Every line with its followed ends, in table order.
template <class Lines, typename F>
void EachLine(Lines& lines, const std::vector<Ends>& ends, F&& f) {
    for (std::size_t k = 0; k < ends.size(); ++k)
        f(lines.Slots[k], ends[k]);
}

// The record a followed end names, when it is of kind `kind`.
template <typename TableT>
typename TableT::RecordType* Target(TableT& table, const LineEnd& e, ElementKind kind) {
    return e.EndKind == kind ? &table[e.EndIndex] : nullptr;
}

// Both ends of a line, the origin first.
template <typename F>
void ForEachEnd(const Ends& ends, F&& f) {
    f(ends.Origin);
    f(ends.End);
}

bool IsPressureOrBlocked(PS s) {
    return s == PS::Pressure || s == PS::Blocked;
}

// A line with an end on the port of an existing supply of its circuit is under pressure.
template <class Lines, class Supplies>
void SupplyLines(Lines& lines, const Supplies& supplies, ElementKind supply) {
    for (LineRecord& line : lines)
        for (const LineEnd& e : {line.Origin, line.End})
            if (e.EndKind == supply && supplies.Has(e.EndIndex) && e.EndPort == 0)
                line.LineState = PS::Pressure;
}

// ---- Control circuit ----

SignalDeviceRecord* DeviceAt(Document& doc, const LineEnd& e) {
    return Target(doc.SignalDevices, e, ElementKind::SignalDevice);
}
JunctionRecord* ControlJunctionAt(Document& doc, const LineEnd& e) {
    return Target(doc.ControlJunctions, e, ElementKind::ControlJunction);
}
MemoryRecord* MemoryAt(Document& doc, const LineEnd& e) {
    return Target(doc.Memories, e, ElementKind::Memory);
}
SequencerRecord* SequencerAt(Document& doc, const LineEnd& e) {
    return Target(doc.Sequencers, e, ElementKind::Sequencer);
}

void JunctionsIn(Document& doc, const Wiring& w) {
    EachLine(doc.ControlLines, w.Control, [&](const LineRecord& line, const Ends& ends) {
        if (line.LineState == PS::Undetermined) return;
        ForEachEnd(ends, [&](const LineEnd& e) {
            if (JunctionRecord* j = ControlJunctionAt(doc, e)) j->JunctionState = line.LineState;
        });
    });
}

void DeviceInputs(Document& doc, const Wiring& w) {
    EachLine(doc.ControlLines, w.Control, [&](const LineRecord& line, const Ends& ends) {
        if (line.LineState == PS::Undetermined) return;
        ForEachEnd(ends, [&](const LineEnd& e) {
            SignalDeviceRecord* d = DeviceAt(doc, e);
            if (d && (e.EndPort == SignalDeviceRecord::kInput1Port ||
                      e.EndPort == SignalDeviceRecord::kInput2Port))
                d->PortStateAt(e.EndPort) = line.LineState;
        });
    });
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

void LinesOutOfDevicesAndJunctions(Document& doc, const Wiring& w) {
    EachLine(doc.ControlLines, w.Control, [&](LineRecord& line, const Ends& ends) {
        ForEachEnd(ends, [&](const LineEnd& e) {
            const SignalDeviceRecord* d = DeviceAt(doc, e);
            constexpr int out = SignalDeviceRecord::kOutputPort;
            if (d && e.EndPort == out && d->PortStateAt(out) != PS::Undetermined)
                line.LineState = d->PortStateAt(out);
        });
        // Junctions pass pressure on, never a vent.
        ForEachEnd(ends, [&](const LineEnd& e) {
            const JunctionRecord* j = ControlJunctionAt(doc, e);
            if (j && j->JunctionState == PS::Pressure) line.LineState = PS::Pressure;
        });
    });
}

// Memory and sequencer inputs only ever rise within a step.
void MemoryAndSequencerInputs(Document& doc, const Wiring& w) {
    EachLine(doc.ControlLines, w.Control, [&](const LineRecord& line, const Ends& ends) {
        if (line.LineState != PS::Pressure) return;
        ForEachEnd(ends, [&](const LineEnd& e) {
            MemoryRecord* m = MemoryAt(doc, e);
            if (m && e.EndPort != MemoryRecord::kOutputPort)
                m->PortStateAt(e.EndPort) = PS::Pressure;
        });
        ForEachEnd(ends, [&](const LineEnd& e) {
            if (SequencerRecord* s = SequencerAt(doc, e)) s->PortStateAt(e.EndPort) = PS::Pressure;
        });
    });
}

void MemoryStates(Document& doc) {
    for (MemoryRecord& m : doc.Memories) {
        const bool set = m.PortStateAt(MemoryRecord::kSetPort) == PS::Pressure;
        const bool reset = m.PortStateAt(MemoryRecord::kResetPort) == PS::Pressure;
        if (set && !reset) m.MemoryState = 2;
        if (!set && reset) m.MemoryState = 1;
    }
}

void MemoryOutputs(Document& doc) {
    for (MemoryRecord& m : doc.Memories) {
        PS& out = m.PortStateAt(MemoryRecord::kOutputPort);
        if (m.MemoryState == 1)
            out = PS::Vented;
        else
            out = m.PortStateAt(MemoryRecord::kSupplyPort) == PS::Pressure ? PS::Pressure
                                                                           : PS::Vented;
    }
}

void LinesOutOfMemoriesAndSequencers(Document& doc, const Wiring& w) {
    EachLine(doc.ControlLines, w.Control, [&](LineRecord& line, const Ends& ends) {
        if (line.LineState == PS::Pressure) return;
        ForEachEnd(ends, [&](const LineEnd& e) {
            const MemoryRecord* m = MemoryAt(doc, e);
            if (m && e.EndPort == MemoryRecord::kOutputPort)
                line.LineState = m->PortStateAt(MemoryRecord::kOutputPort);
        });
        ForEachEnd(ends, [&](const LineEnd& e) {
            const SequencerRecord* s = SequencerAt(doc, e);
            if (!s) return;
            const PS port = s->PortStateAt(e.EndPort);
            if (port == PS::Pressure)
                line.LineState = PS::Pressure;
            else if (SequencerRecord::IsOutputPort(e.EndPort) && port == PS::Vented)
                line.LineState = PS::Vented;
        });
    });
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

void Sequencers(Document& doc) {
    for (SequencerRecord& r : doc.Sequencers)
        if (SequencerIsSound(r)) AdvanceSequencer(r);
}

void ControlCircuit(Document& doc, const Wiring& w, CircuitObserver& observer) {
    ResetCircuitState(doc);
    SupplyLines(doc.ControlLines, doc.ControlSupplies, ElementKind::ControlSupply);
    for (int pass = 0; pass < kControlPasses; ++pass) {
        JunctionsIn(doc, w);
        DeviceInputs(doc, w);
        for (SignalDeviceRecord& d : doc.SignalDevices)
            DeviceOutput(d);
        LinesOutOfDevicesAndJunctions(doc, w);
        MemoryAndSequencerInputs(doc, w);
        MemoryStates(doc);
        MemoryOutputs(doc);
        LinesOutOfMemoriesAndSequencers(doc, w);
        Sequencers(doc);
    }
    // Told once the passes are over, in the order of a pass: the states in between are never
    // on show.
    for (int i = 1; i <= doc.Memories.Count; ++i)
        observer.MemoryUpdated(i);
    for (int i = 1; i <= doc.Sequencers.Count; ++i)
        if (SequencerIsSound(doc.Sequencers[i])) observer.SequencerUpdated(i);
}

// ---- Valves ----

void Pilots(Document& doc, const Wiring& w) {
    EachLine(doc.ControlLines, w.Control, [&](const LineRecord& line, const Ends& ends) {
        if (line.LineState != PS::Pressure) return;
        ForEachEnd(ends, [&](const LineEnd& e) {
            if (ValveRecord* v = Target(doc.Valves, e, ElementKind::Valve))
                v->PortStateAt(e.EndPort) = PS::Pressure;
        });
    });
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

JunctionRecord* PowerJunctionAt(Document& doc, const LineEnd& e) {
    return Target(doc.PowerJunctions, e, ElementKind::PowerJunction);
}
ValveRecord* PowerPortOfValve(Document& doc, const LineEnd& e) {
    return Target(doc.Valves, e, ElementKind::Valve);
}

void PowerJunctionsIn(Document& doc, const Wiring& w) {
    EachLine(doc.PowerLines, w.Power, [&](const LineRecord& line, const Ends& ends) {
        if (!IsPressureOrBlocked(line.LineState)) return;
        ForEachEnd(ends, [&](const LineEnd& e) {
            if (JunctionRecord* j = PowerJunctionAt(doc, e)) j->JunctionState = line.LineState;
        });
    });
}

void ConsumersIn(Document& doc, const Wiring& w) {
    EachLine(doc.PowerLines, w.Power, [&](const LineRecord& line, const Ends& ends) {
        if (!IsPressureOrBlocked(line.LineState)) return;
        ForEachEnd(ends, [&](const LineEnd& e) {
            ValveRecord* v = PowerPortOfValve(doc, e);
            if (v && e.EndPort == 1) v->PortStateAt(1) = line.LineState;
        });
        ForEachEnd(ends, [&](const LineEnd& e) {
            if (CylinderRecord* c = Target(doc.Cylinders, e, ElementKind::Cylinder))
                c->PortStateAt(e.EndPort) = line.LineState;
        });
    });
}

// Ports left unwritten keep their reset value: they exhaust.
void ValveOutputs(ValveRecord& v) {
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

void PowerLinesOut(Document& doc, const Wiring& w) {
    EachLine(doc.PowerLines, w.Power, [&](LineRecord& line, const Ends& ends) {
        if (line.LineState != PS::Vented) return;
        ForEachEnd(ends, [&](const LineEnd& e) {
            const ValveRecord* v = PowerPortOfValve(doc, e);
            if (v && IsPressureOrBlocked(v->PortStateAt(e.EndPort)))
                line.LineState = v->PortStateAt(e.EndPort);
        });
        ForEachEnd(ends, [&](const LineEnd& e) {
            const JunctionRecord* j = PowerJunctionAt(doc, e);
            if (j && IsPressureOrBlocked(j->JunctionState)) line.LineState = j->JunctionState;
        });
    });
}

void PowerCircuit(Document& doc, const Wiring& w) {
    SupplyLines(doc.PowerLines, doc.PowerSupplies, ElementKind::PowerSupply);
    for (int pass = 0; pass < kPowerPasses; ++pass) {
        PowerJunctionsIn(doc, w);
        ConsumersIn(doc, w);
        for (ValveRecord& v : doc.Valves)
            ValveOutputs(v);
        PowerLinesOut(doc, w);
    }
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
    const LD reach = kRodTip + (LD(c.RodPosition) - 1) * kRodStep;
    // Rounded to the nearest integer, a half to the even neighbour (the default rounding mode).
    if (c.CylinderKind != CylinderKind::Vertical) {
        const LD side = LD(c.Y) - y;
        return std::nearbyint(std::fabs(LD(c.X) + reach - x)) < 11 && side < 0 &&
               std::fabs(side) < 40;
    }
    const LD side = LD(c.X) - x;
    return std::nearbyint(std::fabs(LD(c.Y) - reach - y)) < 11 && side < 0 && std::fabs(side) < 40;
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

StepReport ClockStep(Document& doc, CircuitObserver& observer) {
    StepReport report;
    const Wiring w{EndsOf(doc, doc.ControlLines, Circuit::Control),
                   EndsOf(doc, doc.PowerLines, Circuit::Power)};
    ControlCircuit(doc, w, observer);
    Pilots(doc, w);
    SwitchValves(doc, observer);
    PowerCircuit(doc, w);
    observer.LinesUpdated();
    MoveCylinders(doc, observer, report);
    return report;
}

}  // namespace zarn
