// The one-way flow control, upright: an adjustable throttle on the line from the valve (below) to
// the cylinder (above), bypassed by a check valve that lets the air in freely; the throttle's
// setting is written beside it.
#include "drawing/course_symbol_parts.h"
#include "drawing/primitives.h"
#include "drawing/symbols.h"

namespace zarn {

namespace {

using LD = long double;

void Line(DrawState& g, LD x1, LD y1, LD x2, LD y2) {
    DrawLine(g, F32(x1), F32(y1), F32(x2), F32(y2));
}

}  // namespace

void DrawFlowControl(DrawState& g, const Document& doc, int index, Color ink, bool monochrome) {
    if (!doc.FlowControls.Has(index)) return;
    const FlowControlRecord& r = doc.FlowControls[index];
    const LD x = r.X, y = r.Y;

    BeginSvgGroup(g);
    SetInk(g, ink);
    Line(g, x, y + 30, x, y - 30);
    DrawThrottle(g, r.X, r.Y, true, true);
    Line(g, x, y + 18, x + 20, y + 18);
    Line(g, x + 20, y + 18, x + 20, y - 18);
    Line(g, x + 20, y - 18, x, y - 18);
    DrawCheckValve(g, F32(x + 20), r.Y, SeatSide::Down);
    DrawSetting(g, x - 26, y - 6, r.Throttle);
    DrawPortMarks(g, r, ink, monochrome, kRed);
    SetInk(g, kBlack);
    EndSvgGroup(g);
}

}  // namespace zarn
