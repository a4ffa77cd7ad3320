#include "editing/line_tool.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "document/kinds/registry.h"
#include "document/numeric.h"
#include "drawing/primitives.h"
#include "editing/anchor_table.h"
#include "session/commands.h"

namespace zarn {

namespace {

using LD = long double;

// A click this close to an attachment point lands on it.
constexpr LD kAttachRadius = 6;
// The mouse is pulled onto a marked point between these distances; right on it, it stays put.
constexpr LD kPullMin = 1, kPullMax = 4;
// What the nearest-candidate search starts from: farther than any point of a diagram.
constexpr LD kNoCandidate = 100000;
// Half the length of the crosshair's arms.
constexpr int kCrosshairArm = 150;
// Stored points of one line: a pick is taken while at most this many are stored, and the pick
// that ends the line adds two (the corner and the end), which makes the record's eleven.
constexpr std::size_t kPointsBeforePick = LineRecord::kMaxPoints - 2;

LD Distance(LD x1, LD y1, LD x2, LD y2) {
    const LD dx = x1 - x2, dy = y1 - y2;
    return std::sqrt(dx * dx + dy * dy);
}

std::int16_t RoundToPixel(float v) {
    return RoundHalfEven<std::int16_t>(LD(v));
}

Color CircuitColor(Circuit circuit) {
    return circuit == Circuit::Power ? kRed : kMagenta;
}

// ---- The two lists of attachment points ----
// f(x, y, end) is called for each point, in order.

template <typename TableT, typename F>
void Port(const TableT& table, ElementKind kind, int n, int port, F& f) {
    f(table[n].PortXAt(port), table[n].PortYAt(port), AttachedTo(kind, n, port));
}

// Every port of the circuit's slots, record by record: port 0 at the reference point of a
// supply or a junction, the record's port points otherwise. What a kind offers unless it has a
// rule of its own below.
template <ElementKind Kind, typename F>
void EveryPort(KindTag<Kind>, const Document& d, Circuit circuit, F& f) {
    constexpr const KindRow& row = kRowOfKind<Kind>;
    const auto& table = d.*TableOfKind<Kind>;
    for (int n = 1; n <= table.Count; ++n)
        for (const PortGroup& group : row.Ports) {
            if (group.IsEmpty() || group.On != circuit) continue;
            if constexpr (row.Placement == PortPlacement::AtReference)
                f(table[n].X, table[n].Y, AttachedTo(Kind, n, 0));
            else
                for (int p = group.First; p <= group.Last; ++p)
                    Port(table, Kind, n, p, f);
        }
}

// ---- The marked points: what the line tool shows, kind by kind ----

template <ElementKind Kind, typename F>
void Markers(KindTag<Kind> kind, const Document& d, Circuit circuit, F& f) {
    EveryPort(kind, d, circuit, f);
}

// The ports the valve's type has; the pilots its actuators are.
template <typename F>
void Markers(KindTag<ElementKind::Valve>, const Document& d, Circuit circuit, F& f) {
    for (int n = 1; n <= d.Valves.Count; ++n) {
        const ValveRecord& v = d.Valves[n];
        if (circuit == Circuit::Power) {
            for (int p = 1; p <= ValveRecord::kLastPort; ++p)
                if (ValvePneumaticPortExists(v.ValveType, p))
                    Port(d.Valves, ElementKind::Valve, n, p, f);
            continue;
        }
        if (v.LeftActuatorKind == ActuatorKind::PilotLeft)
            Port(d.Valves, ElementKind::Valve, n, -1, f);
        if (v.RightActuatorKind == ActuatorKind::PilotRight)
            Port(d.Valves, ElementKind::Valve, n, 0, f);
    }
}

template <typename F>
void Markers(KindTag<ElementKind::Cylinder>, const Document& d, Circuit, F& f) {
    for (int n = 1; n <= d.Cylinders.Count; ++n) {
        Port(d.Cylinders, ElementKind::Cylinder, n, 1, f);
        if (DrivenByBothPorts(d.Cylinders[n].CylinderKind))
            Port(d.Cylinders, ElementKind::Cylinder, n, 2, f);
    }
}

// The transition and output of each step it has, then the ports of no step.
template <typename F>
void Markers(KindTag<ElementKind::Sequencer>, const Document& d, Circuit, F& f) {
    using Q = SequencerRecord;
    for (int n = 1; n <= d.Sequencers.Count; ++n) {
        // A step count from a damaged file must not reach past the step ports.
        const int steps = std::min<int>(d.Sequencers[n].StepCount, Q::kMaxSteps);
        for (int k = 1; k <= steps; ++k) {
            Port(d.Sequencers, ElementKind::Sequencer, n, Q::TransitionPort(k), f);
            Port(d.Sequencers, ElementKind::Sequencer, n, Q::StepOutputPort(k), f);
        }
        for (int p = Q::kStepOneOutputPort; p <= Q::kLastPort; ++p)
            Port(d.Sequencers, ElementKind::Sequencer, n, p, f);
    }
}

// ---- The candidates: what a click may land on ----

template <ElementKind Kind, typename F>
void Candidates(KindTag<Kind> kind, const Document& d, Circuit circuit, F& f) {
    EveryPort(kind, d, circuit, f);
}

// In the power circuit, the ports the valve's type has; a type code no valve has (a damaged file)
// still offers ports 1 to 4.
template <typename F>
void Candidates(KindTag<ElementKind::Valve> kind, const Document& d, Circuit circuit, F& f) {
    if (circuit == Circuit::Control) return EveryPort(kind, d, circuit, f);
    for (int n = 1; n <= d.Valves.Count; ++n) {
        const ValveType type = d.Valves[n].ValveType;
        const bool known = CodeOf(type) < kValveTypeCount;
        for (int p = 1; p <= ValveRecord::kLastPort; ++p)
            if (known ? ValvePneumaticPortExists(type, p) : p <= 4)
                Port(d.Valves, ElementKind::Valve, n, p, f);
    }
}

// The orders of the points are behaviour: the mouse is pulled onto the first marked point in
// reach, and the first of equally near candidates wins. Each list names every kind with ports
// of its circuit.
inline constexpr std::array kPowerMarkerOrder{ElementKind::PowerSupply, ElementKind::Valve,
                                              ElementKind::PowerJunction, ElementKind::FlowControl,
                                              ElementKind::Cylinder};
inline constexpr std::array kControlMarkerOrder{
    ElementKind::ControlSupply,  ElementKind::ControlJunction, ElementKind::Valve,
    ElementKind::SignalDevice,   ElementKind::Memory,          ElementKind::Sequencer,
    ElementKind::TimeDelayValve, ElementKind::Counter,
#ifdef ZARN_SCRATCH_KIND
    ElementKind::Scratch,
#endif
};
inline constexpr std::array kPowerCandidateOrder{ElementKind::PowerSupply,
                                                 ElementKind::PowerJunction, ElementKind::Valve,
                                                 ElementKind::FlowControl, ElementKind::Cylinder};
inline constexpr std::array kControlCandidateOrder = kControlMarkerOrder;

constexpr bool PowerPorts(const KindRow& r) {
    return r.HasPortsOn(Circuit::Power);
}
constexpr bool ControlPorts(const KindRow& r) {
    return r.HasPortsOn(Circuit::Control);
}
static_assert(NamesEveryKind(kPowerMarkerOrder, PowerPorts),
              "kPowerMarkerOrder must name every kind with power ports, once");
static_assert(NamesEveryKind(kControlMarkerOrder, ControlPorts),
              "kControlMarkerOrder must name every kind with control ports, once");
static_assert(NamesEveryKind(kPowerCandidateOrder, PowerPorts),
              "kPowerCandidateOrder must name every kind with power ports, once");
static_assert(NamesEveryKind(kControlCandidateOrder, ControlPorts),
              "kControlCandidateOrder must name every kind with control ports, once");

// f(x, y, end) is called for each marked point, in order.
template <typename F>
void ForEachMarker(const Document& d, Circuit circuit, F&& f) {
    const auto each = [&](auto kind, auto) { Markers(kind, d, circuit, f); };
    if (circuit == Circuit::Power)
        ForEachKindOf<kPowerMarkerOrder>(each);
    else
        ForEachKindOf<kControlMarkerOrder>(each);
}

// The candidates offer more than the markers show (see AttachmentNear); a line that this lets
// through to a port without a connection is dropped by LineKept.
template <typename F>
void ForEachCandidate(const Document& d, Circuit circuit, F&& f) {
    const auto each = [&](auto kind, auto) { Candidates(kind, d, circuit, f); };
    if (circuit == Circuit::Power)
        ForEachKindOf<kPowerCandidateOrder>(each);
    else
        ForEachKindOf<kControlCandidateOrder>(each);
}

// Pulls the mouse onto the first marked point in the pulling ring, rounded to the nearest pixel.
void PullOntoMarker(const AnchorTable& anchors, std::int16_t& mouseX, std::int16_t& mouseY) {
    for (int k = 1; k <= anchors.Count(); ++k) {
        const LD d = Distance(mouseX, mouseY, anchors[k].X, anchors[k].Y);
        if (d > kPullMin && d < kPullMax) {
            mouseX = RoundToPixel(anchors[k].X);
            mouseY = RoundToPixel(anchors[k].Y);
            return;
        }
    }
}

void ShowArrow(Host& host) {
    host.ShowPointer(true);
    host.SetCursor(CursorShape::Arrow);
}

// One modal wait for one point of the line, the previous point being (x0, y0). False on a cancel.
// A click on an attachment point gives that point and its end, and toggles needAttachment, which
// is true only while the origin is awaited: the snap that turns it true again ends the line. A
// click elsewhere gives a free point once the origin is placed, and is ignored before.
bool PickLinePoint(Session& s, Host& host, Circuit circuit, std::int16_t x0, std::int16_t y0,
                   bool& needAttachment, LinePoint& p, LineEnd& end) {
    InputState& in = s.Input;
    host.ShowPointer(false);
    AnchorTable anchors;
    const Color marker = CircuitColor(circuit);
    // Diagram positions: the mouse is compared with them as it is.
    ForEachMarker(s.Doc, circuit, [&](float x, float y, const LineEnd&) {
        FillSquare(s.Draw, marker, x, y);
        anchors.Add(x, y, 1.0f);
    });

    std::int16_t cx = x0, cy = y0;
    for (;;) {
        DrawLineCursor(s, cx, cy, x0, y0, !needAttachment);
        host.Repaint();
        // A cancel or click given before this wait must not end it.
        in.LeftClick = 0;
        in.RightClick = 0;
        while (!in.LeftClick && !in.RightClick && in.MouseX == cx && in.MouseY == cy)
            host.WaitForInput();
        PullOntoMarker(anchors, in.MouseX, in.MouseY);
        DrawLineCursor(s, cx, cy, x0, y0, !needAttachment);
        cx = in.MouseX;
        cy = in.MouseY;
        if (in.RightClick) {
            host.Repaint();
            ShowArrow(host);
            return false;
        }
        if (!in.LeftClick) continue;
        if (const auto hit = AttachmentNear(s.Doc, circuit, in.MouseX, in.MouseY)) {
            p = {hit->Point.X, hit->Point.Y};
            end = hit->End;
            needAttachment = !needAttachment;
            break;
        }
        if (!needAttachment) {
            p = {float(in.MouseX), float(in.MouseY)};
            break;
        }
    }
    ShowArrow(host);
    SetInk(s.Draw, kBlack);
    return true;
}

struct LinePath {
    std::vector<LinePoint> Points;  // empty when the line was given up
    LineEnd Origin, End;
};

void ShowLinePrompt(Host& host, Circuit circuit) {
    if (circuit == Circuit::Power)
        host.ShowPrompt(kRed,
                        "<Circuit de Puissance>  L'origine et l'extrémité sont placées sur les "
                        "points d'accrochage , bouton droit = Retour");
    else
        host.ShowPrompt(kMagenta,
                        "<Circuit de  Commande>  L'origine et l'extrémité sont placées sur les "
                        "points d'accrochage , bouton droit = Retour");
}

// Draws one line point by point. False when the tool is to end: the user cancelled, or the line
// took more points than a record holds; the line is then given up.
bool DrawOneLine(Session& s, Host& host, Circuit circuit, LinePath& line) {
    ShowLinePrompt(host, circuit);
    line = {};
    LinePoint c{float(s.Input.MouseX), float(s.Input.MouseY)};
    bool needAttachment = true;
    for (bool first = true;; first = false) {
        if (line.Points.size() > kPointsBeforePick) {
            line.Points.clear();
            return false;
        }
        LinePoint p;
        LineEnd end;
        if (!PickLinePoint(s, host, circuit, RoundToPixel(c.X), RoundToPixel(c.Y), needAttachment,
                           p, end)) {
            line.Points.clear();
            return false;
        }
        if (first) {
            line.Origin = end;
            line.Points.push_back(p);
        }
        const bool ends = needAttachment;
        const LinePoint e = p;
        if (ends) line.End = end;
        if (!first) {
            // The corner keeps the segment axis-parallel; equal moves give a vertical segment.
            if (std::abs(LD(c.X) - p.X) > std::abs(LD(c.Y) - p.Y))
                p.Y = c.Y;
            else
                p.X = c.X;
            DrawLine(s.Draw, p.X, p.Y, c.X, c.Y);
            line.Points.push_back(p);
        }
        c = p;
        if (ends) {
            DrawLine(s.Draw, c.X, c.Y, e.X, e.Y);
            line.Points.push_back(e);
            return true;
        }
    }
}

bool LineTableFull(const Document& d, Circuit circuit) {
    return circuit == Circuit::Power ? d.PowerLines.IsFull() : d.ControlLines.IsFull();
}

void DrawCircuitCommand(Session& s, Host& host, Circuit circuit) {
    CommandScope lock(s, host);
    const bool power = circuit == Circuit::Power;
    const int supplies = power ? s.Doc.PowerSupplies.Count : s.Doc.ControlSupplies.Count;
    if (supplies < 1) {
        host.ShowMessage(" (pas) Zarn",
                         power ? "Il n'y a pas d'alimentation de puissance (rouge)"
                               : "Il n'y a pas d'alimentation de commande (violet)",
                         MessageIcon::Warning);
        return;
    }
    s.Modified = true;
    DrawCircuitLines(s, host, circuit);
}

}  // namespace

std::optional<Attachment> AttachmentNear(const Document& doc, Circuit circuit, float x, float y) {
    LD best = kNoCandidate;
    std::optional<Attachment> found;
    ForEachCandidate(doc, circuit, [&](float px, float py, const LineEnd& end) {
        const LD d = Distance(x, y, px, py);
        if (d < best) {
            best = d;
            found = Attachment{{px, py}, end};
        }
    });
    if (best < kAttachRadius) return found;
    return std::nullopt;
}

std::vector<PortPoint> MarkedPoints(const Document& doc, Circuit circuit) {
    std::vector<PortPoint> points;
    ForEachMarker(doc, circuit, [&](float x, float y, const LineEnd&) {
        points.push_back({x, y});
    });
    return points;
}

bool LineKept(const Document& doc, Circuit circuit, const LineEnd& a, const LineEnd& b) {
    const auto both = [&](ElementKind kind) { return a.EndKind == kind && b.EndKind == kind; };
    if (circuit == Circuit::Control)
        return !both(ElementKind::ControlSupply) &&
               !(both(ElementKind::SignalDevice) && a.EndIndex == b.EndIndex);
    if (both(ElementKind::PowerSupply) || both(ElementKind::Cylinder)) return false;
    if (both(ElementKind::Valve) && a.EndIndex == b.EndIndex) return false;
    for (const LineEnd& e : {a, b}) {
        if (e.EndKind != ElementKind::Cylinder || !doc.Cylinders.Has(e.EndIndex)) continue;
        // The other port of a single-acting cylinder takes no line.
        if (CylinderRecord::HasPort(e.EndPort) &&
            !CylinderPortTakesLine(doc.Cylinders[e.EndIndex].CylinderKind, e.EndPort))
            return false;
    }
    return true;
}

void DrawLineCursor(Session& s, std::int16_t x, std::int16_t y, std::int16_t x0, std::int16_t y0,
                    bool originPlaced) {
    DrawState& g = s.Draw;
    SetPenMode(g, PenMode::Invert);
    DrawLine(g, x, y - kCrosshairArm, x, y + kCrosshairArm);
    DrawLine(g, x - kCrosshairArm, y, x + kCrosshairArm, y);
    if (originPlaced) {
        if (std::abs(x0 - x) > std::abs(y0 - y))
            DrawLine(g, x0, y0, x, y0);
        else
            DrawLine(g, x0, y0, x0, y);
    }
    SetPenMode(g, PenMode::Copy);
}

void DrawCircuitLines(Session& s, Host& host, Circuit circuit) {
    bool carryOn = !LineTableFull(s.Doc, circuit);
    while (carryOn) {
        // The line joins its table only once finished and kept, so that a save asked meanwhile
        // (the close query) never writes a line that is half drawn.
        LinePath line;
        carryOn = DrawOneLine(s, host, circuit, line);
        if (!line.Points.empty() && LineKept(s.Doc, circuit, line.Origin, line.End)) {
            if (circuit == Circuit::Power)
                AddPowerLine(s.Doc, line.Points, line.Origin, line.End);
            else
                AddControlLine(s.Doc, line.Points, line.Origin, line.End);
        }
        if (LineTableFull(s.Doc, circuit)) carryOn = false;
    }
}

void DrawPowerCircuit(Session& s, Host& host) {
    DrawCircuitCommand(s, host, Circuit::Power);
}

void DrawControlCircuit(Session& s, Host& host) {
    DrawCircuitCommand(s, host, Circuit::Control);
}

}  // namespace zarn
