// The diagram's JSON on one line as a run's trace first wrote it: the indented text of
// WriteDiagramJson, built from a tree of the whole diagram, with its line breaks and indentation
// taken out afterwards. The tests hold AppendDiagramJsonLine to these bytes and the benchmarks
// time the two side by side.
#pragma once

#include <string>

#include "document/document.h"
#include "document/status.h"

namespace zarn::test {

// The writer's line breaks and indentation go, strings stay.
std::string OneLine(const std::string& json);

// OneLine of WriteDiagramJson's text; fails as WriteDiagramJson fails.
Status DiagramJsonLineFromTree(const Document& doc, std::string& line);

}  // namespace zarn::test
