// The SVG export: the full drawing pass run once more in black and white at zoom 1 with SVG
// recording on, wrapped in a fixed document frame.
#pragma once

#include <string>

#include "document/document.h"
#include "document/status.h"
#include "drawing/draw_state.h"

namespace zarn {

// The local time of day in the long time format, such as "14:05:09".
std::string LongTimeText();

// The whole file: ISO-8859-1 bytes, every line ended by CR LF. Leaves ZoomFactor, SvgRecording
// and the canvas as they were; SvgLines keeps the lines of this export.
std::string BuildSvgDocument(DrawState& g, const Document& doc, const std::string& timeText);

// Writes the SVG document to `path`, replacing any file there (atomically).
Status ExportSvg(DrawState& g, const Document& doc, const std::string& path,
                 const std::string& timeText);

// `path` with its extension replaced by `extension` (".svg"), or appended when it has none.
std::string WithExtension(const std::string& path, const std::string& extension);

}  // namespace zarn
