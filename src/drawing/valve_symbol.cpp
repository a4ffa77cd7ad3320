#include "drawing/primitives.h"
#include "drawing/symbols.h"

namespace zarn {

void DrawValve(DrawState&, const Document&, int, Color, bool) {}
void DrawValveActuator(DrawState&, const Document&, int, Color, bool, float, int) {}

}  // namespace zarn
