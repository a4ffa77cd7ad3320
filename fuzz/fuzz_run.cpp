// Any diagram file that loads runs clock steps, with clicks and drawing, without stepping outside
// a table: damaged line ends, actuator numbers, steps and kinds are skipped.
//   cmake -S . -B build-fuzz -G Ninja -DZARN_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
//   build-fuzz/fuzz/fuzz_run -max_total_time=600 CORPUS_FOLDER
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "document/diagram_file.h"
#include "drawing/recording_canvas.h"
#include "simulation/execution.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto doc = std::make_unique<zarn::Document>();
    zarn::ClearDocument(*doc);
    if (!zarn::DecodeDiagram(std::span(data, size), *doc)) return 0;
    zarn::RecordingCanvas canvas;
    zarn::DrawState g;
    g.ActiveCanvas = &canvas;
    zarn::RedrawingObserver observer(g, *doc);
    for (int step = 0; step < 3; ++step) {
        zarn::StartClockStep(*doc, observer);
        zarn::ClickValve(*doc, observer, step + 1);
        zarn::ClickSignalDevice(*doc, observer, step + 1);
        zarn::ClockStep(*doc, observer);
    }
    return 0;
}
