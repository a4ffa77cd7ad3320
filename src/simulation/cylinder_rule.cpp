// Cylinders: their ports take the pressure or block of their power lines, and at the end of the
// step each rod moves by at most one position towards the chamber under pressure; a
// double-acting cylinder with both chambers or neither under pressure stays put and says so.
#include "simulation/kind_rules.h"

namespace zarn {

namespace {

using PS = PressureState;

void MoveRod(StepState& step, int i, int delta) {
    step.Observer.BeforeChange(ElementKind::Cylinder, i);
    std::int16_t& rod = step.Doc.Cylinders[i].RodPosition;
    const int from = rod;
    rod = static_cast<std::int16_t>(rod + delta);
    step.Observer.AfterChange(ElementKind::Cylinder, i);
    step.Report.Moves.push_back({i, from, rod});
}

// A flow control on the port a stroke empties (meter-out) lets the rod move one step in Throttle:
// the steps it holds the rod back are counted in its Progress, which a step that does not move
// the rod that way sets back to 0. Port 2 empties as the rod goes out, port 1 as it comes in.
bool HeldBack(StepState& step, int i, int delta) {
    const auto& throttles = step.Lists.CylinderThrottles;
    if (static_cast<std::size_t>(i) > throttles.size()) return false;
    bool held = false;
    for (int port = 1; port <= 2; ++port) {
        const std::int16_t slot =
            throttles[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(port - 1)];
        if (slot < 0) continue;
        FlowControlRecord& f = At(step.Doc.FlowControls, slot);
        const bool emptied = (port == 2 && delta > 0) || (port == 1 && delta < 0);
        if (!emptied) {
            f.Progress = 0;
        } else if (f.Progress + 1 >= f.Throttle) {
            f.Progress = 0;
        } else {
            f.Progress = static_cast<std::uint8_t>(f.Progress + 1);
            held = true;
        }
    }
    return held;
}

void Warn(StepState& step, int i, CylinderWarning warning) {
    step.Report.Warnings.push_back({i, warning});
    step.Observer.Warned(i, warning);
}

}  // namespace

void CylinderRule::PortsIn(StepState& step) {
    Document& doc = step.Doc;
    for (const EndLink& e : step.Lists.CylinderPorts) {
        const PS s = At(doc.PowerLines, e.Line).LineState;
        if (IsPressureOrBlocked(s)) At(doc.Cylinders, e.Record).PortStateAt(e.Port) = s;
    }
}

void CylinderRule::Move(StepState& step) {
    const Document& doc = step.Doc;
    for (int i = 1; i <= doc.Cylinders.Count; ++i) {
        bool moving = false;
        const auto move = [&](int cylinder, int delta) {
            moving = true;
            if (!HeldBack(step, cylinder, delta)) MoveRod(step, cylinder, delta);
        };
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
                    if (rod < kRodExtended) move(i, +1);
                } else if (driving != PS::Blocked && rod > kRodRetracted) {
                    move(i, -1);
                }
                break;
            }
            case CylinderKind::DoubleActing:
            case CylinderKind::ThroughRod:
            case CylinderKind::Cushioned:
            case CylinderKind::CushionedThroughRod:
            case CylinderKind::Vertical:
                if (a && b) {
                    Warn(step, i, CylinderWarning::BothChambers);
                } else if (!a && !b) {
                    Warn(step, i, CylinderWarning::NoChamber);
                } else if (a) {
                    if (rod < kRodExtended && p2 != PS::Blocked) move(i, +1);
                } else if (rod > kRodRetracted && p1 != PS::Blocked) {
                    move(i, -1);
                }
                break;
            default:
                break;
        }
        // A rod that stays put empties no chamber.
        if (!moving) HeldBack(step, i, 0);
    }
}

void CylinderRule::Reset(Document& doc) {
    ResetTable<ElementKind::Cylinder>(doc, PS::Vented);
}

}  // namespace zarn
