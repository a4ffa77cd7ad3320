#include "editing/pick_element.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>

#include "document/kinds/registry.h"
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

// The orders of the pick loop, kind by kind: the marking order is also the snapping priority,
// and the hit order decides which of two overlapping elements a click picks. Lines take part
// only when everything may be picked; while a run waits, only the kinds a click operates, and
// of them only the records it operates are marked, but every one can be hit. A kind that
// ignores the palette's floor is offered from its first record: the palette hides it, but
// cannot keep it from being hit.
struct PickOrderEntry {
    ElementKind Kind;
    bool IgnoresFloor = false;
};
inline constexpr std::array kAnchorOrder{
    PickOrderEntry{ElementKind::PowerSupply},     PickOrderEntry{ElementKind::ControlSupply},
    PickOrderEntry{ElementKind::Cylinder},        PickOrderEntry{ElementKind::Memory},
    PickOrderEntry{ElementKind::Sequencer},       PickOrderEntry{ElementKind::TimeDelayValve},
    PickOrderEntry{ElementKind::Counter},         PickOrderEntry{ElementKind::FlowControl},
#ifdef ZARN_SCRATCH_KIND
    PickOrderEntry{ElementKind::Scratch},
#endif
    PickOrderEntry{ElementKind::PowerJunction},   PickOrderEntry{ElementKind::ControlJunction},
    PickOrderEntry{ElementKind::TextLabel, true}, PickOrderEntry{ElementKind::PowerLine},
    PickOrderEntry{ElementKind::ControlLine},     PickOrderEntry{ElementKind::Valve},
    PickOrderEntry{ElementKind::SignalDevice},
};
inline constexpr std::array kHitOrder{
    PickOrderEntry{ElementKind::PowerSupply},
    PickOrderEntry{ElementKind::PowerJunction},
    PickOrderEntry{ElementKind::ControlJunction},
    PickOrderEntry{ElementKind::ControlSupply},
    PickOrderEntry{ElementKind::Valve},
    PickOrderEntry{ElementKind::Cylinder},
    PickOrderEntry{ElementKind::SignalDevice},
    PickOrderEntry{ElementKind::Memory},
    PickOrderEntry{ElementKind::Sequencer},
    PickOrderEntry{ElementKind::TimeDelayValve},
    PickOrderEntry{ElementKind::Counter},
    PickOrderEntry{ElementKind::FlowControl},
#ifdef ZARN_SCRATCH_KIND
    PickOrderEntry{ElementKind::Scratch},
#endif
    PickOrderEntry{ElementKind::TextLabel, true},
    PickOrderEntry{ElementKind::PowerLine, true},
    PickOrderEntry{ElementKind::ControlLine, true},
};
constexpr bool Pickable(const KindRow& r) {
    return r.Shape != Shape::Part;
}
static_assert(NamesEveryKind(kAnchorOrder, Pickable),
              "kAnchorOrder must name every kind the pick loop offers, once");
static_assert(NamesEveryKind(kHitOrder, Pickable),
              "kHitOrder must name every kind the pick loop offers, once");

// Whether a kind takes part in a pick of this mode.
constexpr bool Offered(const KindRow& row, PickMode mode) {
    if (row.Shape == Shape::Line) return mode == PickMode::Everything;
    return mode != PickMode::Execution || row.ClickedInRun;
}

template <typename TableT>
int FirstOffered(const TableT& table, const PickOrderEntry& entry) {
    return entry.IgnoresFloor ? 1 : FirstAboveFloor(table);
}

// Where the pick loop points at record `i`: its reference point, or a line's first segment.
template <typename TableT>
SurfacePoint AnchorOf(const TableT& table, int i) {
    if constexpr (std::is_same_v<typename TableT::RecordType, LineRecord>)
        return LineAnchor(table[i]);
    else
        return {table[i].X, table[i].Y};
}

void MarkAnchors(Session& s, PickMode mode, Color color, AnchorTable& anchors) {
    const Document& d = s.Doc;
    ForEachKindOf<kAnchorOrder>([&](auto kind, const PickOrderEntry& entry) {
        constexpr const KindRow& row = kRowOfKind<kind.value>;
        if (!Offered(row, mode)) return;
        const auto& table = d.*TableOfKind<kind.value>;
        for (int i = FirstOffered(table, entry); i <= table.Count; ++i) {
            if (mode == PickMode::Execution && !row.ClickedRecord(d, i)) continue;
            const SurfacePoint at = AnchorOf(table, i);
            MarkAnchor(s.Draw, anchors, color, at.X, at.Y);
        }
    });
    if (mode == PickMode::Execution) MarkAnchor(s.Draw, anchors, color, kClockX, kClockY);
    if (mode == PickMode::Everything && s.PageTurnShown)
        MarkAnchor(s.Draw, anchors, color, s.PageTurnX, s.PageTurnY);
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
        for (int i = first; i <= table.Count; ++i) {
            const SurfacePoint at = AnchorOf(table, i);
            if (Hits(at.X, at.Y)) return i;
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

    if (s.Input.ClockArmed && probe.Hits(kClockX, kClockY))
        return {ElementKind::Clock, kClockIndex};

    if (mode == PickMode::Everything && s.PageTurnShown && probe.Hits(s.PageTurnX, s.PageTurnY))
        return {ElementKind::PaletteCaption, 1};

    PickResult hit;
    ForEachKindOf<kHitOrder>([&](auto kind, const PickOrderEntry& entry) {
        if (hit.Kind != ElementKind::Nothing || !Offered(kRowOfKind<kind.value>, mode)) return;
        const auto& table = d.*TableOfKind<kind.value>;
        if (int i = probe.FirstHit(table, FirstOffered(table, entry)))
            hit = {kind.value, static_cast<std::int16_t>(i)};
    });
    return hit;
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
