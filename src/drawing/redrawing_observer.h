// The window's observer of a running circuit: what a clock step or a click changes is drawn again
// on the screen as it changes.
#pragma once

#include "document/document.h"
#include "drawing/draw_state.h"
#include "simulation/circuit_state.h"

namespace zarn {

// The screen's order: the element drawn in white ink to erase it, changed, drawn in black (an
// element set again as it was is only drawn over); memories, sequencer steps and lines drawn
// over in their new state.
class RedrawingObserver final : public CircuitObserver {
  public:
    RedrawingObserver(DrawState& g, const Document& doc) : g_(g), doc_(doc) {}
    void BeforeChange(ElementKind kind, int index) override;
    void AfterChange(ElementKind kind, int index) override;
    void Unchanged(ElementKind kind, int index) override;
    void MemoryUpdated(int index) override;
    void SequencerUpdated(int index) override;
    void LinesUpdated() override;

  private:
    void Draw(ElementKind kind, int index, Color ink);
    DrawState& g_;
    const Document& doc_;
};

}  // namespace zarn
