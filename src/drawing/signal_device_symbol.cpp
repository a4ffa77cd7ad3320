#include "drawing/primitives.h"
#include "drawing/symbols.h"

namespace zarn {

void DrawSignalDevice(DrawState&, const Document&, int, Color, bool) {}
void SetLogicCellFont(DrawState&) {}

}  // namespace zarn
