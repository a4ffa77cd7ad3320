// The SVG export: the full drawing pass run once more in black and white at zoom 1 with SVG
// recording on, wrapped in a fixed document frame.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/document.h"
#include "document/file_io.h"
#include "document/status.h"
#include "drawing/draw_state.h"

namespace zarn {

// Where the bytes of a text come from: a diagram's Windows-1252 or UTF-8.
enum class XmlSource : std::uint8_t { Windows1252, Utf8 };

// Appends `text` as characters XML can carry. Controls that XML forbids are left out; a tab is
// kept as it is, while line feed and carriage return become references so that every element
// stays on its own line. Windows-1252 text goes out as ISO-8859-1, its extra characters (€, œ, …)
// as references; UTF-8 goes out as it is. Markup characters are not escaped here.
void AppendXmlCharacters(std::string& out, std::string_view text, XmlSource source);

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
