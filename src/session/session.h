// Everything one window (or one zarn-cli run) works on: the document, the picture on the screen,
// the drawing state and the shared interaction state. The window and the CLI each own one; a test
// builds one in a line.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "document/diagram_file.h"
#include "document/document.h"
#include "drawing/draw_state.h"
#include "drawing/image_canvas.h"
#include "platform/input_state.h"
#include "session/history.h"

namespace zarn {

class RunHistory;  // simulation/phase_history.h

struct Session : DocumentState {
    // A white surface of the given size, which the drawing goes to.
    Session(int surfaceWidth, int surfaceHeight) : Surface(surfaceWidth, surfaceHeight) {
        Draw.ActiveCanvas = &Surface;
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The picture the window shows. Commands that copy or export what is on the screen read it
    // here; the window only paints it, and grows it when its widget grows.
    ImageCanvas Surface;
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
    // Where the palette's caption that turns its page is pointed at (diagram units), while shown.
    bool PageTurnShown = false;
    float PageTurnX = 0, PageTurnY = 0;
    // The JPEG dialog proposes the name chosen last during the run.
    std::string LastJpegName;

    // Undo and "Enregistrer": the steps of the editing commands, and the diagram file the user
    // chose or opened, which "Enregistrer" writes to (not a picture named by an export).
    EditHistory Edits;
    std::string DiagramFile;
    // What the diagram file opened last held beyond the diagram, and that file: a save over it
    // drops them, once the user agrees.
    FileLeftovers Leftovers;
    std::string LeftoversFile;

    // The phase diagram: the history of the last or current run of this document, a new one at
    // each run's start, none once another document replaces it; and who is told whenever it
    // changes, after each recorded step too (the "Diagramme des phases" window, while open).
    std::shared_ptr<RunHistory> LastRun;
    std::function<void()> RunHistoryChanged;
};

}  // namespace zarn
