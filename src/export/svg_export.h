// The SVG export: the full drawing pass run once more in black and white at zoom 1 with SVG
// recording on, wrapped in a fixed document frame.
#pragma once

#include <string>
#include <vector>

#include "document/document.h"
#include "document/file_io.h"
#include "document/status.h"
#include "drawing/draw_state.h"

namespace zarn {

// The local time of day in the long time format, such as "14:05:09".
std::string LongTimeText();

// The whole file: ISO-8859-1 bytes, every line ended by CR LF. The drawing pass records at zoom 1
// on `g`, whose canvas still receives the filled squares; afterwards ZoomFactor and the canvas
// are as they were, recording is off and SvgLines is empty, also when the drawing throws.
std::string BuildSvgDocument(DrawState& g, const Document& doc, const std::string& timeText);

// The file bytes of SVG lines written as Windows-1252: ISO-8859-1, each line ended by CR LF.
// Characters outside ISO-8859-1 become character references and controls that XML forbids
// are left out, so that every file parses.
std::string SvgFileText(const std::vector<std::string>& lines);

// Writes the SVG document to `path`, replacing any file there (atomically).
Status ExportSvg(DrawState& g, const Document& doc, const std::string& path,
                 const std::string& timeText);

}  // namespace zarn
