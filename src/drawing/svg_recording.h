// SVG recording as a scope: the drawing pass that records is bracketed by setting up the state
// and putting it back, and an early return or an exception must not leave the view at the
// export's zoom, the canvas swapped or the primitives still recording instead of painting.
#pragma once

#include <string>
#include <vector>

#include "drawing/draw_state.h"

namespace zarn {

class SvgRecordingScope {
  public:
    // Empties SvgLines and turns recording on at `zoom`; the zoom and the active canvas in force
    // now come back at the end of the scope.
    explicit SvgRecordingScope(DrawState& g, float zoom = 1.0f);
    // Turns recording off, empties SvgLines and restores the zoom and the canvas.
    ~SvgRecordingScope();
    SvgRecordingScope(const SvgRecordingScope&) = delete;
    SvgRecordingScope& operator=(const SvgRecordingScope&) = delete;

    // The lines recorded so far, moved out of SvgLines.
    std::vector<std::string> TakeLines();

  private:
    DrawState& g_;
    float savedZoom_;
    Canvas* savedCanvas_;
};

}  // namespace zarn
