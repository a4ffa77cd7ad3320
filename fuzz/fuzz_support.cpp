/*
 * Turns a fuzz input into a document held in one of four static slots; reusing a slot clears it,
 * so an earlier pointer stays valid but its contents do not.
 */
#include "fuzz_support.h"

#include <array>
#include <memory>
#include <span>
#include <string_view>

#include "document/diagram_file.h"
#include "document/json_codec.h"

namespace zarn::fuzz {

Document& Blank(int slot) {
    // One heap array built on the first call and never moved.
    static const auto kept = std::make_unique<std::array<Document, 4>>();
    Document& doc = kept->at(static_cast<std::size_t>(slot));
    ClearDocument(doc);
    return doc;
}

Document* LoadInput(const std::uint8_t* data, std::size_t size) {
    Document* doc = &Blank(0);
    const bool json = size > 0 && data[0] == '{';
    const Status read =
        json ? ReadDiagramJson(std::string_view(reinterpret_cast<const char*>(data), size), *doc)
             : DecodeDiagram(std::span(data, size), *doc);
    if (!read) {
        if (read.Message().empty()) Broken();  // every refusal says why
        return nullptr;
    }
    return doc;
}

}  // namespace zarn::fuzz
