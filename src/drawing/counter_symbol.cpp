// The counter with preset: a box with its count over its preset inside ("2/3"), its count and
// reset inputs on the left, its output on the right and its supply below, where a memory has them.
#include <string>

#include "document/number_text.h"
#include "document/numeric.h"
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

void DrawCounter(DrawState& g, const Document& doc, int index, Color ink, bool monochrome) {
    if (!doc.Counters.Has(index)) return;
    const CounterRecord& r = doc.Counters[index];
    const LD x = r.X, y = r.Y;

    BeginSvgGroup(g);
    SetInk(g, ink);
    DrawRect(g, F32(x - 28.8L), F32(y), F32(x + 28.8L), F32(y + 28.8L));
    Line(g, x - 36, y + 7.2L, x - 28.8L, y + 7.2L);
    Line(g, x - 36, y + 21.6L, x - 28.8L, y + 21.6L);
    Line(g, x + 36, y + 7.2L, x + 28.8L, y + 7.2L);
    Line(g, x, y + 28.8L, x, y + 36);
    // The reset input's mark, and the count over the preset.
    g.ActiveCanvas->SetFontHeight(8);
    DrawText(g, RoundHalfEven<std::int16_t>(x - 26), RoundHalfEven<std::int16_t>(y + 17), "R");
    g.ActiveCanvas->SetFontHeight(10);
    const std::string count = IntegerText(r.Count) + "/" + IntegerText(r.Preset);
    DrawText(g, RoundHalfEven<std::int16_t>(x - 3 * LD(count.size())),
             RoundHalfEven<std::int16_t>(y + 9), count);
    DrawPortMarks(g, r, ink, monochrome, kMagenta);
    SetInk(g, kBlack);
    EndSvgGroup(g);
}

}  // namespace zarn
