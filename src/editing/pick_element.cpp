#include "editing/pick_element.h"

#include <algorithm>
#include <cmath>

#include "drawing/bounds_canvas.h"
#include "drawing/primitives.h"
#include "drawing/redraw.h"
#include "editing/anchor_table.h"

namespace zarn {

namespace {

using LD = long double;

template <typename TableT>
int FirstAboveFloor(const TableT& table) {
    return std::max(1, table.PickFloor + 1);
}

// Lines are pointed at by the middle of their first segment.
SurfacePoint LineAnchor(const LineRecord& r) {
    return {F32((LD(r.PointXAt(1)) + r.PointXAt(2)) / 2),
            F32((LD(r.PointYAt(1)) + r.PointYAt(2)) / 2)};
}

bool MarkedInExecution(const ValveRecord& r) {
    return r.LeftActuatorKind == ActuatorKind::PushButton;
}

// Only the kinds a user operates by hand while the circuit runs.
bool MarkedInExecution(const SignalDeviceRecord& r) {
    return IsClickedInRun(r.SignalKind);
}

class AnchorMarker {
  public:
    AnchorMarker(DrawState& g, AnchorTable& anchors, Color color)
        : g_(g), anchors_(anchors), color_(color) {}

    template <typename TableT, typename Keep>
    void Records(const TableT& table, int first, Keep keep) {
        for (int i = first; i <= table.Count; ++i)
            if (keep(table[i])) MarkAnchor(g_, anchors_, color_, table[i].X, table[i].Y);
    }
    template <typename TableT>
    void Records(const TableT& table, int first) {
        Records(table, first, [](const auto&) { return true; });
    }
    template <typename TableT>
    void Lines(const TableT& table) {
        for (int i = FirstAboveFloor(table); i <= table.Count; ++i) {
            const SurfacePoint mid = LineAnchor(table[i]);
            MarkAnchor(g_, anchors_, color_, mid.X, mid.Y);
        }
    }
    void Point(float x, float y) { MarkAnchor(g_, anchors_, color_, x, y); }

  private:
    DrawState& g_;
    AnchorTable& anchors_;
    Color color_;
};

// The marking order is also the snapping priority.
void MarkAnchors(Session& s, PickMode mode, Color color, AnchorTable& anchors) {
    const Document& d = s.Doc;
    const bool all = mode != PickMode::Execution;
    const bool execution = mode == PickMode::Execution;
    AnchorMarker mark(s.Draw, anchors, color);
    if (all) {
        mark.Records(d.PowerSupplies, FirstAboveFloor(d.PowerSupplies));
        mark.Records(d.ControlSupplies, FirstAboveFloor(d.ControlSupplies));
        mark.Records(d.Cylinders, FirstAboveFloor(d.Cylinders));
        mark.Records(d.Memories, FirstAboveFloor(d.Memories));
        mark.Records(d.Sequencers, FirstAboveFloor(d.Sequencers));
        mark.Records(d.PowerJunctions, FirstAboveFloor(d.PowerJunctions));
        mark.Records(d.ControlJunctions, FirstAboveFloor(d.ControlJunctions));
        mark.Records(d.TextLabels, 1);
    }
    if (mode == PickMode::Everything) {
        mark.Lines(d.PowerLines);
        mark.Lines(d.ControlLines);
    }
    mark.Records(d.Valves, FirstAboveFloor(d.Valves),
                 [execution](const ValveRecord& r) { return !execution || MarkedInExecution(r); });
    mark.Records(
        d.SignalDevices, FirstAboveFloor(d.SignalDevices),
        [execution](const SignalDeviceRecord& r) { return !execution || MarkedInExecution(r); });
    if (execution) mark.Point(kClockX, kClockY);
}

class Probe {
  public:
    Probe(float x, float y, float radius, float zoom)
        : x_(x), y_(y), radius_(radius), zoom_(zoom) {}

    bool Hits(float x, float y) const {
        const LD dx = LD(x_) - F32(LD(x) * zoom_), dy = LD(y_) - F32(LD(y) * zoom_);
        return std::sqrt(dx * dx + dy * dy) < radius_;
    }
    template <typename TableT>
    int FirstHit(const TableT& table, int first) const {
        for (int i = first; i <= table.Count; ++i)
            if (Hits(table[i].X, table[i].Y)) return i;
        return 0;
    }
    template <typename TableT>
    int FirstLineHit(const TableT& table) const {
        for (int i = 1; i <= table.Count; ++i) {
            const SurfacePoint mid = LineAnchor(table[i]);
            if (Hits(mid.X, mid.Y)) return i;
        }
        return 0;
    }

  private:
    float x_, y_, radius_, zoom_;
};

}  // namespace

PickResult HitTest(const Session& s, PickMode mode, float x, float y) {
    const Document& d = s.Doc;
    const float radius = mode == PickMode::Execution ? kExecutionHitRadius : kHitRadius;
    const Probe probe(x, y, radius, s.Draw.ZoomFactor);
    const bool all = mode != PickMode::Execution;

    if (s.Input.ClockArmed && probe.Hits(kClockX, kClockY))
        return {ElementKind::Clock, kClockIndex};

    auto found = [](ElementKind kind, int index) {
        return PickResult{kind, static_cast<std::int16_t>(index)};
    };
    // The order of the tables decides which of two overlapping elements a click picks.
    if (all) {
        if (int i = probe.FirstHit(d.PowerSupplies, FirstAboveFloor(d.PowerSupplies)))
            return found(ElementKind::PowerSupply, i);
        if (int i = probe.FirstHit(d.PowerJunctions, FirstAboveFloor(d.PowerJunctions)))
            return found(ElementKind::PowerJunction, i);
        if (int i = probe.FirstHit(d.ControlJunctions, FirstAboveFloor(d.ControlJunctions)))
            return found(ElementKind::ControlJunction, i);
        if (int i = probe.FirstHit(d.ControlSupplies, FirstAboveFloor(d.ControlSupplies)))
            return found(ElementKind::ControlSupply, i);
    }
    // Every valve and every device can be hit, even those left unmarked during execution.
    if (int i = probe.FirstHit(d.Valves, FirstAboveFloor(d.Valves)))
        return found(ElementKind::Valve, i);
    if (all) {
        if (int i = probe.FirstHit(d.Cylinders, FirstAboveFloor(d.Cylinders)))
            return found(ElementKind::Cylinder, i);
    }
    if (int i = probe.FirstHit(d.SignalDevices, FirstAboveFloor(d.SignalDevices)))
        return found(ElementKind::SignalDevice, i);
    if (all) {
        if (int i = probe.FirstHit(d.Memories, FirstAboveFloor(d.Memories)))
            return found(ElementKind::Memory, i);
        if (int i = probe.FirstHit(d.Sequencers, FirstAboveFloor(d.Sequencers)))
            return found(ElementKind::Sequencer, i);
        if (int i = probe.FirstHit(d.TextLabels, 1)) return found(ElementKind::TextLabel, i);
    }
    // Lines are tried from their first record whatever the floors: the palette hides them but
    // cannot keep them from being hit.
    if (mode == PickMode::Everything) {
        if (int i = probe.FirstLineHit(d.PowerLines)) return found(ElementKind::PowerLine, i);
        if (int i = probe.FirstLineHit(d.ControlLines)) return found(ElementKind::ControlLine, i);
    }
    return {};
}

std::vector<QRect> ElementBodies(const Session& s) {
    BoundsCanvas bounds;
    DrawState g;
    g.ActiveCanvas = &bounds;
    g.ZoomFactor = s.Draw.ZoomFactor;
    std::vector<QRect> bodies;
    // What `draw` paints for the element whose hit test centres on the diagram point (x, y).
    const auto body = [&](float x, float y, const std::function<void()>& draw) {
        bounds.Clear();
        bounds.SetFontHeight(10);
        draw();
        const LD r = kExecutionHitRadius, cx = LD(x) * g.ZoomFactor, cy = LD(y) * g.ZoomFactor;
        // A damaged file's coordinate may be anything, NaN too.
        const auto pixel = [](LD v) {
            return std::isnan(v) ? 0 : static_cast<int>(std::clamp<LD>(v, -1e9L, 1e9L));
        };
        const QRect disc(QPoint(pixel(std::floor(cx - r)), pixel(std::floor(cy - r))),
                         QPoint(pixel(std::ceil(cx + r)), pixel(std::ceil(cy + r))));
        bodies.push_back(bounds.Reached().isNull() ? disc : bounds.Reached().united(disc));
    };
    ForEachSymbol(g, s.Doc, false, body);
    body(kClockX, kClockY, [&] { DrawClock(g, true, kClockX, kClockY, 0); });
    return bodies;
}

PickResult PickElement(Session& s, Host& host, PickMode mode, Color marker) {
    InputState& in = s.Input;
    host.SetCursor(CursorShape::HandPoint);
    bool snapped = false;
    AnchorTable anchors;
    MarkAnchors(s, mode, marker, anchors);
    host.Repaint();

    std::int16_t lastX = in.MouseX, lastY = in.MouseY;
    for (;;) {
        if (mode == PickMode::Execution) {
            DrawClock(s.Draw, false, kClockX, kClockY, host.TimeOfDay());
            host.Repaint();
        }
        host.SetCursor(snapped ? CursorShape::HandPoint : CursorShape::Cross);
        // A cancel or click given before this wait must not end it.
        in.LeftClick = 0;
        in.RightClick = 0;
        // While a run waits, the hands follow the time: the wait also ends when they would move.
        const auto clockDue = [&] {
            return mode == PickMode::Execution && !ClockShows(s.Draw, host.TimeOfDay());
        };
        while (!in.LeftClick && !in.RightClick && in.MouseX == lastX && in.MouseY == lastY &&
               !clockDue())
            host.WaitForInput();

        snapped = SnapToAnchor(anchors, in.MouseX, in.MouseY);
        lastX = in.MouseX;
        lastY = in.MouseY;
        if (in.RightClick) {
            host.SetCursor(CursorShape::Arrow);
            return {};
        }
        if (!in.LeftClick) continue;
        if (const PickResult hit = HitTest(s, mode, in.MouseX, in.MouseY);
            hit.Kind != ElementKind::Nothing)
            return hit;
    }
}

}  // namespace zarn
