#ifdef ZARN_SCRATCH_KIND
#include "drawing/primitives.h"
#include "drawing/symbols.h"

namespace zarn {

// A circle with a cross, its port a stub on the left: the look of a pressure indicator.
void DrawScratch(DrawState& g, const Document& doc, int index, Color ink, bool) {
    if (!doc.Scratches.Has(index)) return;
    const ScratchRecord& r = doc.Scratches[index];
    const long double x = r.X, y = r.Y;
    BeginSvgGroup(g);
    SetInk(g, ink);
    DrawCircle(g, r.X, r.Y, 10);
    DrawLine(g, F32(x - 7), F32(y - 7), F32(x + 7), F32(y + 7));
    DrawLine(g, F32(x - 7), F32(y + 7), F32(x + 7), F32(y - 7));
    DrawLine(g, r.PortXAt(1), r.PortYAt(1), F32(x - 10), r.Y);
    EndSvgGroup(g);
}

}  // namespace zarn
#endif
