#include "drawing/primitives.h"
#include "drawing/symbols.h"

namespace zarn {

void DrawCylinder(DrawState&, const Document&, int, Color, bool) {}

}  // namespace zarn
