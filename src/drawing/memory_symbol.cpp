#include "drawing/primitives.h"
#include "drawing/symbols.h"

namespace zarn {

namespace {

using LD = long double;

void Line(DrawState& g, LD x1, LD y1, LD x2, LD y2) {
    DrawLine(g, F32(x1), F32(y1), F32(x2), F32(y2));
}

}  // namespace

void DrawMemory(DrawState& g, const Document& doc, int index, Color ink, bool monochrome) {
    if (!doc.Memories.Has(index)) return;
    const MemoryRecord& r = doc.Memories[index];
    const LD x = r.X, y = r.Y;

    BeginSvgGroup(g);
    SetInk(g, ink);
    DrawRect(g, F32(x - 28.8L), F32(y), F32(x + 28.8L), F32(y + 28.8L));
    DrawDashDotLine(g, F32(x - 28.8L), F32(y + 14.4L), F32(x + 28.8L), F32(y + 14.4L));

    Line(g, x - 36, y + 7.2L, x - 28.8L, y + 7.2L);
    Line(g, x + 36, y + 7.2L, x + 28.8L, y + 7.2L);
    Line(g, x - 36, y + 21.6L, x - 28.8L, y + 21.6L);
    Line(g, x, y + 28.8L, x, y + 36);

    if (!monochrome) {
        // Marks drawn in white when erasing, so that they go with the symbol.
        const Color mark = ink == kWhite ? kWhite : kMagenta;
        for (int port = MemoryRecord::kFirstPort; port <= MemoryRecord::kLastPort; ++port)
            FillSmallSquare(g, mark, r.PortXAt(port), r.PortYAt(port));
    }

    // Both dots are painted whatever the ink: the white one wipes out the dot of the state
    // before, since an erased memory is redrawn without a full redraw.
    FillSquare(g, r.MemoryState == 1 ? kBlack : kWhite, F32(x + 14.4L), F32(y + 21.6L));
    FillSquare(g, r.MemoryState == 2 ? kBlack : kWhite, F32(x + 14.4L), F32(y + 7.2L));

    SetInk(g, kBlack);
    EndSvgGroup(g);
}

}  // namespace zarn
