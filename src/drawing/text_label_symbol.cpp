#include "drawing/primitives.h"
#include "drawing/symbols.h"

namespace zarn {

void DrawTextLabel(DrawState&, const Document&, int, Color) {}

}  // namespace zarn
