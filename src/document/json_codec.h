// The JSON form of a diagram, for scripts, diffs and test fixtures: one object with one array per
// table, each record an object keyed by its field names. Every f32 survives the trip exactly;
// texts are UTF-8 here and Windows-1252 in the tables; padding is not represented.
#pragma once

#include <string>
#include <string_view>

#include "document/document.h"
#include "document/status.h"

namespace zarn {

// Fails only on a value JSON cannot hold (a coordinate that is not a finite number).
Status WriteDiagramJson(const Document& doc, std::string& out);

// The text WriteDiagramJson writes, on one line: without its line breaks and indentation, and
// without the line break at its end. Appended to `out`, written from the field lists without
// building the text twice, for a run's trace that writes one a step. Fails as WriteDiagramJson
// fails, with `out` left as it was.
Status AppendDiagramJsonLine(const Document& doc, std::string& out);

// Reads into `doc`, cleared first. Fields left out get what the record constructors give; unknown
// keys, wrong types and values out of range are refused with a French message naming the table,
// the record and the key. On failure `doc` is left as it was.
Status ReadDiagramJson(std::string_view text, Document& doc);

}  // namespace zarn
