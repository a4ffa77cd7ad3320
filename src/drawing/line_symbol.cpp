// Power and control lines: their points joined, in the colour of their state.
#include <algorithm>

#include "drawing/primitives.h"
#include "drawing/symbols.h"

namespace zarn {

namespace {

// A damaged count must neither read past the point arrays nor draw from a negative one.
void DrawPolyline(DrawState& g, const LineRecord& r) {
    const int count = std::min<int>(r.PointCount, LineRecord::kMaxPoints);
    for (int k = 2; k <= count; ++k)
        DrawLine(g, r.PointXAt(k - 1), r.PointYAt(k - 1), r.PointXAt(k), r.PointYAt(k));
}

}  // namespace

void DrawPowerLine(DrawState& g, const Document& doc, int index, bool monochrome) {
    if (!doc.PowerLines.Has(index)) return;
    const LineRecord& r = doc.PowerLines[index];
    // Power lines stand out by their width at every zoom, in black and white too.
    SetPenStyle(g, PenStyle::Solid, 2);
    SetInk(g, !monochrome && r.LineState == PressureState::Pressure ? kRed : kBlack);
    DrawPolyline(g, r);
    SetInk(g, kBlack);
    SetPenStyle(g, PenStyle::Solid, 1);
}

void DrawControlLine(DrawState& g, const Document& doc, int index, bool monochrome) {
    if (!doc.ControlLines.Has(index)) return;
    const LineRecord& r = doc.ControlLines[index];
    // A state without a colour of its own (blocked, or a damaged value) and the black-and-white
    // drawing keep the ink that the previous drawer left, which is black.
    if (!monochrome) {
        switch (r.LineState) {
            case PressureState::Vented:
                SetInk(g, kBlack);
                break;
            case PressureState::Pressure:
                SetInk(g, kMagenta);
                break;
            case PressureState::Undetermined:
                SetInk(g, kGrey);
                break;
            default:
                break;
        }
    }
    DrawPolyline(g, r);
    SetInk(g, kBlack);
}

}  // namespace zarn
