#include "drawing/primitives.h"
#include "drawing/symbols.h"

namespace zarn {

void DrawSequencer(DrawState&, const Document&, int, bool) {}
void DrawSequencerSteps(DrawState&, const Document&, int) {}

}  // namespace zarn
