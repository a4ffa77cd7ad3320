// Any diagram that loads runs a few clock steps with clicks, drawn as the window draws them,
// without stepping outside a table (damaged line ends, actuator numbers, steps and kinds are
// skipped), and a valve that stood in one of its positions stays in one.
// The input: one byte giving the number of steps (1 to 8) and, for each step, a valve and a
// signal device to click (0: none), then the diagram.
#include "drawing/draw_state.h"
#include "drawing/redrawing_observer.h"
#include "fuzz_support.h"
#include "simulation/execution.h"

using namespace zarn;

namespace {

constexpr int kMaxSteps = 8;

bool InItsPositions(const ValveRecord& v) {
    return v.SpoolPosition >= 1 && v.SpoolPosition <= SpoolPositionCount(v.ValveType);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const int steps = 1 + data[0] % kMaxSteps;
    const std::size_t script = 1 + 2 * static_cast<std::size_t>(steps);
    if (size < script) return 0;
    auto doc = fuzz::LoadInput(data + script, size - script);
    if (!doc) return 0;
    bool sound[decltype(Document::Valves)::kCapacity + 1] = {};
    for (int v = 1; v <= doc->Valves.Count; ++v)
        sound[v] = InItsPositions(doc->Valves[v]);

    fuzz::NullCanvas canvas(1920, 1080);
    DrawState g;
    g.ActiveCanvas = &canvas;
    RedrawingObserver observer(g, *doc);
    for (int step = 0; step < steps; ++step) {
        StartClockStep(*doc, observer);
        ClickValve(*doc, observer, data[1 + 2 * step]);
        ClickSignalDevice(*doc, observer, data[2 + 2 * step]);
        ClockStep(*doc, observer);
    }
    for (int v = 1; v <= doc->Valves.Count; ++v)
        if (sound[v] && !InItsPositions(doc->Valves[v])) fuzz::Broken();
    return 0;
}
