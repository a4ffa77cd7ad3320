#include "drawing/primitives.h"
#include "drawing/symbols.h"

namespace zarn {

void DrawPowerLine(DrawState&, const Document&, int, bool) {}
void DrawControlLine(DrawState&, const Document&, int, bool) {}
void DrawPowerSupply(DrawState&, const Document&, int, Color, bool) {}
void DrawControlSupply(DrawState&, const Document&, int, Color, bool) {}
void DrawPowerJunction(DrawState&, const Document&, int, bool) {}
void DrawControlJunction(DrawState&, const Document&, int, bool) {}

}  // namespace zarn
