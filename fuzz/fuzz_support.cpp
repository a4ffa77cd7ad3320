#include "fuzz_support.h"

#include <span>
#include <string_view>

#include "document/diagram_file.h"
#include "document/json_codec.h"

namespace zarn::fuzz {

std::unique_ptr<Document> LoadInput(const std::uint8_t* data, std::size_t size) {
    auto doc = std::make_unique<Document>();
    ClearDocument(*doc);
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
