#include "drawing/redrawing_observer.h"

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
    for (int i = 1; i <= doc_.PowerLines.Count; ++i)
        DrawPowerLine(g_, doc_, i, false);
    for (int i = 1; i <= doc_.ControlLines.Count; ++i)
        DrawControlLine(g_, doc_, i, false);
}

void RedrawingObserver::Draw(ElementKind kind, int index, Color ink) {
    switch (kind) {
        case ElementKind::Valve:
            DrawValve(g_, doc_, index, ink, false);
            break;
        case ElementKind::SignalDevice:
            DrawSignalDevice(g_, doc_, index, ink, false);
            break;
        case ElementKind::Cylinder:
            DrawCylinder(g_, doc_, index, ink, false);
            break;
        default:
            break;
    }
}

}  // namespace zarn
