// Any text as the JSON form of a diagram: refused with a message, or read into a document whose
// file bytes load again unchanged and whose JSON form reads back to the same document.
#include <string>
#include <string_view>

#include "document/diagram_file.h"
#include "document/json_codec.h"
#include "fuzz_support.h"

using namespace zarn;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Document& doc = fuzz::Blank(0);
    const Status read =
        ReadDiagramJson(std::string_view(reinterpret_cast<const char*>(data), size), doc);
    if (!read) {
        if (read.Message().empty()) fuzz::Broken();
        return 0;
    }
    const std::vector<std::uint8_t> file = EncodeDiagram(doc);
    Document& reopened = fuzz::Blank(1);
    if (!DecodeDiagram(file, reopened) || EncodeDiagram(reopened) != file) fuzz::Broken();
    std::string json;
    if (!WriteDiagramJson(doc, json)) fuzz::Broken();  // numbers from JSON are finite
    Document& back = fuzz::Blank(2);
    if (!ReadDiagramJson(json, back) || EncodeDiagram(back) != file) fuzz::Broken();
    return 0;
}
