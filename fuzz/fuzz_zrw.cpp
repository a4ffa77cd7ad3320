// Any bytes as a diagram file: refused with a message, or loaded into a document that checks and
// goes through its JSON form and back to the same bytes (when its coordinates are numbers, which
// JSON cannot otherwise carry). What it held beyond the diagram is said, and a save of it holds
// nothing more: its bytes load again unchanged and without a word.
#include <span>
#include <string>
#include <vector>

#include "document/diagram_check.h"
#include "document/diagram_file.h"
#include "document/json_codec.h"
#include "fuzz_support.h"

using namespace zarn;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Document& doc = fuzz::Blank(0);
    FileLeftovers leftovers;
    const Status read = DecodeDiagram(std::span(data, size), doc, &leftovers);
    if (!read) {
        if (read.Message().empty()) fuzz::Broken();
        return 0;
    }
    if (LeftoversWarning(leftovers).empty() != leftovers.Empty()) fuzz::Broken();
    const std::vector<std::uint8_t> saved = EncodeDiagram(doc);
    Document& reopened = fuzz::Blank(2);
    if (!DecodeDiagram(saved, reopened, &leftovers) || !leftovers.Empty() ||
        EncodeDiagram(reopened) != saved)
        fuzz::Broken();
    bool finite = true;
    for (const Problem& p : CheckDiagram(doc))
        if (p.Message == kNonFiniteCoordinate) finite = false;
    std::string json;
    const Status written = WriteDiagramJson(doc, json);
    if (written.IsOk() != finite) fuzz::Broken();
    if (!finite) return 0;
    Document& back = fuzz::Blank(1);
    if (!ReadDiagramJson(json, back)) fuzz::Broken();
    if (EncodeDiagram(back) != EncodeDiagram(doc)) fuzz::Broken();
    return 0;
}
