#include <cmath>
#include <cstdint>

#include "document/constructors.h"
#include "document/numeric.h"
#include "drawing/primitives.h"
#include "drawing/symbols.h"

namespace zarn {

namespace {

using LD = long double;

// Text positions and font heights are kept in 16 bits, which a damaged record cannot overflow.
std::int16_t Round16(LD v) {
    return RoundHalfEven<std::int16_t>(v);
}

}  // namespace

void DrawTextLabel(DrawState& g, const Document& doc, int index, Color color) {
    if (!doc.TextLabels.Has(index)) return;
    const TextLabelRecord& r = doc.TextLabels[index];
    const LD h = r.HeightFactor;
    const LD zoom = g.ZoomFactor;

    SetInk(g, color);
    // Labels grow with the zoom, unlike the other texts of the drawing.
    g.ActiveCanvas->SetFontHeight(Round16(8 * h * zoom) + 4);
    // The anchor sits near the baseline: the top of the text is above it.
    DrawText(g, Round16(LD(r.X)), Round16(LD(r.Y) - 6 * h - 4), LabelText(r));
    g.ActiveCanvas->SetFontHeight(Round16(8 * zoom));
    SetInk(g, kBlack);
}

}  // namespace zarn
