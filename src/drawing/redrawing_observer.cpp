#include "drawing/redrawing_observer.h"

#include "drawing/redraw.h"
#include "drawing/symbols.h"

namespace zarn {

void RedrawingObserver::BeforeChange(ElementKind kind, int index) {
    Draw(kind, index, kWhite);
}

void RedrawingObserver::AfterChange(ElementKind kind, int index) {
    Draw(kind, index, kBlack);
}

void RedrawingObserver::Unchanged(ElementKind kind, int index) {
    // Its drawing in white would cover the very pixels that the drawing in black paints again.
    Draw(kind, index, kBlack);
}

void RedrawingObserver::MemoryUpdated(int index) {
    // A near-black outline: the memory is drawn over, not erased first.
    DrawMemory(g_, doc_, index, kNearBlack, false);
}

void RedrawingObserver::SequencerUpdated(int index) {
    DrawSequencerSteps(g_, doc_, index);
}

void RedrawingObserver::LinesUpdated() {
    DrawLines(g_, doc_, false);
}

void RedrawingObserver::Draw(ElementKind kind, int index, Color ink) {
    DrawSymbolOf(g_, doc_, kind, index, ink, false);
}

}  // namespace zarn
