#include "document/element_move.h"

#include <cmath>
#include <cstring>

#include "document/constructors.h"
#include "document/coordinates.h"
#include "document/kinds/registry.h"

namespace zarn {

namespace {

using LD = long double;

// Points drawn by hand are a pixel apart at best: two coordinates that round to the same integer
// are taken as lying on one line.
bool Same(float a, float b) {
    return RoundHalfEven<std::int32_t>(a) == RoundHalfEven<std::int32_t>(b);
}

template <typename Record>
bool Differ(const Record& a, const Record& b) {
    return std::memcmp(&a, &b, sizeof a) != 0;
}

template <typename TableT>
std::optional<Displacement> ToExactly(const TableT& table, int n, float x, float y) {
    if (!table.Has(n)) return std::nullopt;
    return Displacement{StoreF32(LD(x) - table[n].X), StoreF32(LD(y) - table[n].Y)};
}

template <typename TableT>
std::optional<Displacement> ByWholeUnits(const TableT& table, int n, float x, float y) {
    if (!table.Has(n)) return std::nullopt;
    return Displacement{StoreF32(LD(x) - std::nearbyint(LD(table[n].X))),
                        StoreF32(LD(y) - std::nearbyint(LD(table[n].Y)))};
}

void InsertMiddlePoint(LineRecord& line) {
    line.PointXAt(3) = line.PointXAt(2);
    line.PointYAt(3) = line.PointYAt(2);
    line.PointXAt(2) = StoreF32((LD(line.PointXAt(1)) + line.PointXAt(3)) / 2);
    line.PointYAt(2) = StoreF32((LD(line.PointYAt(1)) + line.PointYAt(3)) / 2);
    line.PointCount = 3;
}

}  // namespace

std::optional<Displacement> DisplacementTo(const Document& doc, ElementKind kind, int n, float x,
                                           float y) {
    const KindRow* row = FindKindRow(kind);
    if (!row || row->Move == MoveRule::None) return std::nullopt;
    std::optional<Displacement> d;
    doc.ForEachTable([&](const auto& table, TableId t) {
        if (t != row->Table) return;
        d = row->Move == MoveRule::Exactly ? ToExactly(table, n, x, y)
                                           : ByWholeUnits(table, n, x, y);
    });
    return d;
}

bool StretchLineEnd(LineRecord& line, LineSide side, Displacement d) {
    if (line.PointCount < 2 || line.PointCount > LineRecord::kMaxPoints) return false;
    const LineRecord before = line;
    if (line.PointCount == 2) InsertMiddlePoint(line);

    // The moved end, its neighbour, and the point after that, counted from the moved end.
    const int m = line.PointCount;
    const bool origin = side == LineSide::Origin;
    const int a = origin ? 1 : m, b = origin ? 2 : m - 1, c = origin ? 3 : m - 2;
    float &xa = line.PointXAt(a), &ya = line.PointYAt(a);
    float &xb = line.PointXAt(b), &yb = line.PointYAt(b);
    const float xc = line.PointXAt(c), yc = line.PointYAt(c);

    const auto moveEnd = [&] {
        xa = StoreF32(LD(xa) + d.Dx);
        ya = StoreF32(LD(ya) + d.Dy);
    };
    if (Same(ya, yb) && Same(xb, xc)) {
        // Horizontal end segment after a vertical one: the corner slides up or down with it.
        moveEnd();
        yb = ya;
    } else if (Same(xa, xb) && Same(xb, xc)) {
        // A vertical run: its middle point becomes the corner of a jog.
        moveEnd();
        xb = xa;
        yb = yc;
    } else if (Same(xa, xb) && Same(yb, yc)) {
        // Vertical end segment after a horizontal one: the corner slides sideways with it.
        moveEnd();
        xb = xa;
    } else if (Same(ya, yb) && Same(yb, yc)) {
        // A horizontal run: its middle point becomes a corner under or over the end.
        moveEnd();
        xb = xa;
    }
    return Differ(before, line);
}

bool MoveElementBy(Document& doc, ElementKind kind, int n, Displacement d) {
    if (!std::isfinite(d.Dx) || !std::isfinite(d.Dy)) return false;
    const std::optional<TableId> id = TableOf(kind);
    if (!id || RowOf(*id).Shape == Shape::Line) return false;

    bool found = false, changed = false;
    doc.ForEachTable([&](auto& table, TableId t) {
        if (t != *id || !table.Has(n)) return;
        found = true;
        const auto before = table[n];
        ShiftRecord(table[n], d.Dx, d.Dy);
        changed = Differ(before, table[n]);
    });
    if (!found) return false;

    if (kind == ElementKind::Valve) {
        const int left = doc.Valves[n].LeftActuator, right = doc.Valves[n].RightActuator;
        // A file may name a missing record, or the same one on both sides: each moves once.
        for (int actuator : {left, right}) {
            if (!doc.ValveActuators.Has(actuator)) continue;
            const ValveActuatorRecord before = doc.ValveActuators[actuator];
            ShiftRecord(doc.ValveActuators[actuator], d.Dx, d.Dy);
            changed = Differ(before, doc.ValveActuators[actuator]) || changed;
            if (left == right) break;
        }
    }
    changed = FollowLineEnds(doc.PowerLines, kind, n, d) || changed;
    changed = FollowLineEnds(doc.ControlLines, kind, n, d) || changed;
    return changed;
}

}  // namespace zarn
