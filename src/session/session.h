// Everything one window (or one zarn-cli run) works on: the document, the drawing state and the
// shared interaction state. The window and the CLI each own one; a test builds one in a line.
#pragma once

#include <cstdint>

#include "document/document.h"
#include "drawing/draw_state.h"
#include "platform/input_state.h"

namespace zarn {

struct Session : DocumentState {
    DrawState Draw;
    InputState Input;
    // Vertical variants of the placement previews.
    bool PreviewVerticalCylinder = false;
    bool PreviewVerticalSensor = false;
    // While the component palette is shown its samples sit above each table's PickFloor and the
    // text labels are set aside, their count held at 0. A save made meanwhile (the close query)
    // writes the document without the samples and with the labels.
    bool PaletteShown = false;
    std::int16_t HeldTextLabelCount = 0;
};

}  // namespace zarn
