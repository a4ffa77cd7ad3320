// Power and control supplies: a circle with a dot, in the circuit's colour.
#include "drawing/primitives.h"
#include "drawing/symbols.h"

namespace zarn {

namespace {

using LD = long double;

// `monochrome` overrides `color`, white included, so wiping a supply needs it false. The ink is
// left black for whatever is drawn next.
void DrawSupply(DrawState& g, const SupplyRecord& r, Color color, bool monochrome) {
    const Color c = monochrome ? kBlack : color;
    SetInk(g, c);
    DrawCircle(g, r.X, r.Y, 5);
    // The dot gets its colour as an argument; its y is formed in long double and rounded once, so
    // 100 gives about 99.8.
    FillSmallSquare(g, c, r.X, F32(LD(r.Y) - 0.2L));
    SetInk(g, kBlack);
}

}  // namespace

void DrawPowerSupply(DrawState& g, const Document& doc, int index, Color color, bool monochrome) {
    // Checked before indexing: a number without a record draws nothing.
    if (!doc.PowerSupplies.Has(index)) return;
    DrawSupply(g, doc.PowerSupplies[index], color, monochrome);
}

void DrawControlSupply(DrawState& g, const Document& doc, int index, Color color, bool monochrome) {
    if (!doc.ControlSupplies.Has(index)) return;
    DrawSupply(g, doc.ControlSupplies[index], color, monochrome);
}

}  // namespace zarn
