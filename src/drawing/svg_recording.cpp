/*
 * Saves zoom and canvas on entry and restores them on exit, but recording is simply switched off,
 * so an inner scope would end an outer one's recording.
 */
#include "drawing/svg_recording.h"

#include <utility>

namespace zarn {

SvgRecordingScope::SvgRecordingScope(DrawState& g, float zoom)
    : g_(g), savedZoom_(g.ZoomFactor), savedCanvas_(g.ActiveCanvas) {
    g_.SvgLines.clear();
    g_.ZoomFactor = zoom;
    g_.SvgRecording = true;
}

SvgRecordingScope::~SvgRecordingScope() {
    g_.SvgRecording = false;
    g_.SvgLines.clear();
    g_.ZoomFactor = savedZoom_;
    g_.ActiveCanvas = savedCanvas_;
}

std::vector<std::string> SvgRecordingScope::TakeLines() {
    std::vector<std::string> lines = std::move(g_.SvgLines);
    // A moved-from vector is valid but not guaranteed empty.
    g_.SvgLines.clear();
    return lines;
}

}  // namespace zarn
