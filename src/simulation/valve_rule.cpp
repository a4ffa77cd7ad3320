// Valves: their pilots (ports −1 and 0) taken once the control passes are over switch the spool;
// port 1, the supply, passes to ports 3 and 4 as the spool's position says. A run's hand switches
// a valve with a push button on the left, and a spring on the right takes it back.
#include "simulation/kind_rules.h"

namespace zarn {

namespace {

using PS = PressureState;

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

}  // namespace

void ValveRule::PilotsIn(StepState& step) {
    RaiseFromLines(step.Doc, step.Doc.Valves, step.Lists.Pilots);
}

void ValveRule::Switch(StepState& step) {
    Document& doc = step.Doc;
    CircuitObserver& observer = step.Observer;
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

void ValveRule::SupplyIn(StepState& step) {
    Document& doc = step.Doc;
    for (const EndLink& e : step.Lists.ValveSupplies) {
        const PS s = At(doc.PowerLines, e.Line).LineState;
        if (IsPressureOrBlocked(s)) At(doc.Valves, e.Record).PortStateAt(1) = s;
    }
}

void ValveRule::Outputs(StepState& step) {
    for (ValveRecord& v : step.Doc.Valves)
        ValveOutput(v);
}

// An open line takes the outlet's pressure or block.
void ValveRule::OutletsOut(StepState& step) {
    Document& doc = step.Doc;
    for (const EndLink& e : step.Lists.ValveOutlets) {
        const PS s = At(doc.Valves, e.Record).PortStateAt(e.Port);
        if (step.PowerGate[static_cast<std::size_t>(e.Line)] && IsPressureOrBlocked(s))
            At(doc.PowerLines, e.Line).LineState = s;
    }
}

void ValveRule::Reset(Document& doc) {
    ResetTable<ElementKind::Valve>(doc, PS::Vented);
}

namespace {

void ReleaseValve(Document& doc, CircuitObserver& observer, int index) {
    const ValveRecord& v = doc.Valves[index];
    if (v.RightActuatorKind == ActuatorKind::Spring &&
        v.LeftActuatorKind != ActuatorKind::PilotLeft)
        SetSpoolPosition(doc, observer, index, 1);
}

}  // namespace

void ValveRule::Start(Document& doc, CircuitObserver& observer) {
    for (int i = 1; i <= doc.Valves.Count; ++i)
        ReleaseValve(doc, observer, i);
}

void ValveRule::Release(Document& doc, CircuitObserver& observer, int index) {
    ReleaseValve(doc, observer, index);
}

// A push button on the left and a spring on the right.
bool ValveRule::Holdable(const Document& doc, int index) {
    const ValveRecord& v = doc.Valves[index];
    return v.LeftActuatorKind == ActuatorKind::PushButton &&
           v.RightActuatorKind == ActuatorKind::Spring;
}

// Position 2 while pressed, 1 when let go.
void ValveRule::Put(Document& doc, CircuitObserver& observer, int index, std::uint8_t value) {
    SetSpoolPosition(doc, observer, index, value);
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

}  // namespace zarn
