#include <algorithm>

#include "drawing/primitives.h"
#include "drawing/symbols.h"

namespace zarn {

namespace {

using LD = long double;

// A damaged count must neither read past the point arrays nor draw from a negative one.
void DrawPolyline(DrawState& g, const LineRecord& r) {
    const int count = std::min<int>(r.PointCount, LineRecord::kMaxPoints);
    for (int k = 2; k <= count; ++k)
        DrawLine(g, r.PointXAt(k - 1), r.PointYAt(k - 1), r.PointXAt(k), r.PointYAt(k));
}

void DrawSupply(DrawState& g, const SupplyRecord& r, Color color, bool monochrome) {
    const Color c = monochrome ? kBlack : color;
    SetInk(g, c);
    DrawCircle(g, r.X, r.Y, 5);
    FillSmallSquare(g, c, r.X, F32(LD(r.Y) - 0.2L));
    SetInk(g, kBlack);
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

void DrawPowerSupply(DrawState& g, const Document& doc, int index, Color color, bool monochrome) {
    if (!doc.PowerSupplies.Has(index)) return;
    DrawSupply(g, doc.PowerSupplies[index], color, monochrome);
}

void DrawControlSupply(DrawState& g, const Document& doc, int index, Color color, bool monochrome) {
    if (!doc.ControlSupplies.Has(index)) return;
    DrawSupply(g, doc.ControlSupplies[index], color, monochrome);
}

// Junctions are only a filled dot, so they never reach the SVG export.
void DrawPowerJunction(DrawState& g, const Document& doc, int index, bool monochrome) {
    if (!doc.PowerJunctions.Has(index)) return;
    const JunctionRecord& r = doc.PowerJunctions[index];
    FillSmallSquare(g, monochrome ? kBlack : kRed, r.X, r.Y);
}

void DrawControlJunction(DrawState& g, const Document& doc, int index, bool monochrome) {
    if (!doc.ControlJunctions.Has(index)) return;
    const JunctionRecord& r = doc.ControlJunctions[index];
    FillSmallSquare(g, monochrome ? kBlack : kPurple, r.X, r.Y);
}

}  // namespace zarn
