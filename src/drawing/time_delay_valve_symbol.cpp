// The time-delay valve: a 3/2 valve, normally closed, with a return spring, piloted from its
// command port through an adjustable throttle bypassed by a check valve, with a reservoir
// between the throttle and the pilot. Its delay is written under the throttle.
#include "drawing/course_symbol_parts.h"
#include "drawing/primitives.h"
#include "drawing/symbols.h"

namespace zarn {

namespace {

using LD = long double;

constexpr LD kBox = 36, kHalf = 18;

void Line(DrawState& g, LD x1, LD y1, LD x2, LD y2) {
    DrawLine(g, F32(x1), F32(y1), F32(x2), F32(y2));
}

// The box at rest, its left edge at bx: the output vents, the supply is closed.
void RestBox(DrawState& g, LD bx, LD y) {
    DrawRect(g, F32(bx), F32(y - kHalf), F32(bx + kBox), F32(y + kHalf));
    Line(g, bx + 18, y - kHalf, bx + 30, y + kHalf);
    Line(g, bx + 30, y + kHalf, bx + 26.4L, y + 10.8L);
    Line(g, bx + 30, y + kHalf, bx + 31.2L, y + 9.6L);
    Line(g, bx + 18, y + kHalf, bx + 18, y + 10.8L);
    Line(g, bx + 14.4L, y + 10.8L, bx + 21.6L, y + 10.8L);
    DrawTriangleDown(g, F32(bx + 30), F32(y + kHalf + 1.5L));
}

// The box switched, its left edge at bx: the supply flows to the output, the exhaust is closed.
void SwitchedBox(DrawState& g, LD bx, LD y) {
    DrawRect(g, F32(bx), F32(y - kHalf), F32(bx + kBox), F32(y + kHalf));
    Line(g, bx + 18, y + kHalf, bx + 18, y - kHalf);
    Line(g, bx + 18, y - kHalf, bx + 16.2L, y - 10.8L);
    Line(g, bx + 18, y - kHalf, bx + 19.8L, y - 10.8L);
    Line(g, bx + 30, y + kHalf, bx + 30, y + 10.8L);
    Line(g, bx + 26.4L, y + 10.8L, bx + 33.6L, y + 10.8L);
}

}  // namespace

void DrawTimeDelayValve(DrawState& g, const Document& doc, int index, Color ink, bool monochrome) {
    if (!doc.TimeDelayValves.Has(index)) return;
    const TimeDelayValveRecord& r = doc.TimeDelayValves[index];
    using T = TimeDelayValveRecord;
    const LD x = r.X, y = r.Y;
    // The boxes slide right by one box while the output passes the supply.
    const bool switched =
        r.PortStateAt(T::kCommandPort) == PressureState::Pressure && r.Elapsed >= r.Delay;
    const LD left = switched ? x + kBox : x;

    BeginSvgGroup(g);
    SetInk(g, ink);
    SwitchedBox(g, left, y);
    RestBox(g, left + kBox, y);
    DrawZigzagH(g, true, F32(left + 2 * kBox), F32(y), F32(left + 2 * kBox + 18), 9);

    // Ports: the supply under the valve, the output over it, where the box over them meets them.
    Line(g, x + 54, y + 30, x + 54, y + kHalf);
    Line(g, x + 54, y - 30, x + 54, y - kHalf);

    // The pilot: from the command port through the throttle and past the reservoir to the
    // pilot's triangle against the left box.
    Line(g, x - 80, y, x - 72, y);
    DrawThrottle(g, F32(x - 60), F32(y), false, true);
    Line(g, x - 72, y, x - 48, y);
    // The check valve bypasses the throttle: the reservoir empties back through it at once.
    Line(g, x - 72, y, x - 72, y - 20);
    Line(g, x - 72, y - 20, x - 48, y - 20);
    Line(g, x - 48, y - 20, x - 48, y);
    DrawCheckValve(g, F32(x - 60), F32(y - 20), SeatSide::Right);
    Line(g, x - 48, y, left - 8, y);
    Line(g, x - 34, y, x - 34, y + 10);
    DrawRect(g, F32(x - 44), F32(y + 10), F32(x - 24), F32(y + 22));
    // The pilot: a dashed-line square with its triangle pointing into the box.
    DrawRect(g, F32(left - 8), F32(y - 6), F32(left), F32(y + 6));
    Line(g, left - 6, y - 4, left - 2, y);
    Line(g, left - 6, y + 4, left - 2, y);
    Line(g, left - 6, y - 4, left - 6, y + 4);

    DrawSetting(g, x - 66, y + 10, r.Delay);
    DrawPortMarks(g, r, ink, monochrome, kMagenta);
    SetInk(g, kBlack);
    EndSvgGroup(g);
}

}  // namespace zarn
