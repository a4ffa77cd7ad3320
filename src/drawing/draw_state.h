// What every drawing call shares: the canvas painted on, the view scale, and the SVG recording.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "drawing/canvas.h"

namespace zarn {

struct DrawState {
    Canvas* ActiveCanvas = nullptr;
    float ZoomFactor = 1.0f;
    // While set, lines, ellipses and texts append SVG element lines to SvgLines instead of
    // painting; filled squares are still painted.
    bool SvgRecording = false;
    std::vector<std::string> SvgLines;  // Windows-1252 bytes, one SVG line each
    // What the clock's hands show, so that the next drawing can erase them.
    std::int16_t ClockHour = 0;
    std::int16_t ClockMinute = 0;
};

}  // namespace zarn
