// Any bytes given as a diagram file, or as its JSON form, are either refused or loaded into a
// document that checks, draws and exports without stepping outside a table.
//   cmake -S . -B build-fuzz -G Ninja -DZARN_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
//   build-fuzz/fuzz/fuzz_diagram -max_total_time=600 CORPUS_FOLDER
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "document/diagram_check.h"
#include "document/diagram_file.h"
#include "document/json_codec.h"
#include "drawing/recording_canvas.h"
#include "drawing/redraw.h"
#include "export/svg_export.h"

namespace {

void Exercise(const zarn::Document& doc) {
    const bool sound = zarn::CheckDiagram(doc).empty();
    zarn::RecordingCanvas canvas;
    zarn::DrawState g;
    g.ActiveCanvas = &canvas;
    g.ZoomFactor = 1.21f;
    zarn::Redraw(g, doc, false);
    (void)zarn::BuildSvgDocument(g, doc, "00:00:00");
    std::string json;
    // A sound diagram survives the trip through its JSON form byte for byte; a damaged one may
    // be refused on the way back, with a message, but must never crash.
    if (zarn::WriteDiagramJson(doc, json)) {
        auto back = std::make_unique<zarn::Document>();
        const bool read = zarn::ReadDiagramJson(json, *back).IsOk();
        if (sound && !read) __builtin_trap();
        if (read && zarn::EncodeDiagram(*back) != zarn::EncodeDiagram(doc)) __builtin_trap();
    } else if (sound) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto doc = std::make_unique<zarn::Document>();
    zarn::ClearDocument(*doc);
    if (zarn::DecodeDiagram(std::span(data, size), *doc)) Exercise(*doc);
    zarn::ClearDocument(*doc);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (zarn::ReadDiagramJson(text, *doc)) Exercise(*doc);
    return 0;
}
