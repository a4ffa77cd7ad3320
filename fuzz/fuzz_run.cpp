// Any diagram that loads runs a few clock steps with clicks and held controls, drawn as the window
// draws them, without stepping outside a table (damaged line ends, actuator numbers, steps and
// kinds are skipped); a valve that stood in one of its positions stays in one, and what is held
// is pressed through the whole step.
// The input: one byte giving the number of steps (1 to 8, its low bits) and whether the step's
// signal device (bit 3) and valve (bit 4) are held from that step on rather than clicked, then,
// for each step, a valve and a signal device (0: none), then the diagram.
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
    const bool holdDevices = (data[0] & 0x08) != 0, holdValves = (data[0] & 0x10) != 0;
    HeldControls held;
    const auto hold = [&](ElementKind kind, int index) {
        // As the window and zarn-cli allow: only what exists and springs back.
        if (CanHold(*doc, {kind, index})) held.push_back({kind, index});
    };
    for (int step = 0; step < steps; ++step) {
        const int valve = data[1 + 2 * step], device = data[2 + 2 * step];
        if (holdValves) hold(ElementKind::Valve, valve);
        if (holdDevices) hold(ElementKind::SignalDevice, device);
        StartClockStep(*doc, observer, held);
        for (const HeldControl& h : held) {
            const bool pressed = h.Kind == ElementKind::Valve
                                     ? doc->Valves[h.Index].SpoolPosition == 2
                                     : doc->SignalDevices[h.Index].Actuated == 2;
            if (!pressed) fuzz::Broken();
        }
        if (!holdValves) ClickValve(*doc, observer, valve);
        if (!holdDevices) ClickSignalDevice(*doc, observer, device);
        ClockStep(*doc, observer);
    }
    for (int v = 1; v <= doc->Valves.Count; ++v)
        if (sound[v] && !InItsPositions(doc->Valves[v])) fuzz::Broken();
    return 0;
}
