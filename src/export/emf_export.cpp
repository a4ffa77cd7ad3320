/*
 * Runs the shared drawing code against a canvas that records instead of painting, then saves the
 * finished recording's bytes.
 */
#include "export/emf_export.h"

#include <cstdint>
#include <vector>

#include "document/file_io.h"
#include "drawing/draw_state.h"
#include "drawing/redraw.h"
#include "export/emf_canvas.h"

namespace zarn {

Status WriteEmf(const Document& doc, float zoom, int width, int height, const std::string& path) {
    EmfCanvas canvas(width, height);
    DrawState g;
    g.ActiveCanvas = &canvas;
    g.ZoomFactor = zoom;
    // No wipe first: the metafile holds the drawing only.
    DrawAll(g, doc, true);
    std::vector<std::uint8_t> bytes;
    // A failed recording returns before `path` is touched, so a file already there stays as it
    // was.
    if (Status finished = canvas.Finish(bytes); !finished) return finished;
    return WriteFileAtomically(path, bytes);
}

}  // namespace zarn
