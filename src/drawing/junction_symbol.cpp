#include "drawing/primitives.h"
#include "drawing/symbols.h"

namespace zarn {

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
