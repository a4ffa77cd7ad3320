// One clock step of a running circuit over a diagram with every table at capacity, its lines
// wired round the elements so that every rule of the control and power passes has ends to
// follow. The step is checked to reach the lines before it is timed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "document/constructors.h"
#include "drawing/image_canvas.h"
#include "drawing/redraw.h"
#include "drawing/redrawing_observer.h"
#include "full_diagram.h"
#include "simulation/execution.h"
#include "simulation/phase_history.h"

namespace {

using namespace zarn;

// Control ends cycle through supplies, junctions, device ports, memories and sequencers; power
// ends through supplies, valve ports, cylinders and junctions, each over the records the tables
// hold.
void Wire(Document& doc) {
    const int controlSupplies = doc.ControlSupplies.Count;
    const int controlJunctions = doc.ControlJunctions.Count;
    const int devices = doc.SignalDevices.Count, memories = doc.Memories.Count;
    const int sequencers = doc.Sequencers.Count, valves = doc.Valves.Count;
    const int powerSupplies = doc.PowerSupplies.Count, powerJunctions = doc.PowerJunctions.Count;
    const int cylinders = doc.Cylinders.Count;
    int k = 0;
    for (LineRecord& l : doc.ControlLines) {
        const int n = ++k;
        switch (n % 5) {
            case 0:
                l.Origin = AttachedTo(ElementKind::ControlSupply, n % controlSupplies + 1, 0);
                break;
            case 1:
                l.Origin = AttachedTo(ElementKind::ControlJunction, n % controlJunctions + 1, 0);
                break;
            case 2:
                l.Origin = AttachedTo(ElementKind::SignalDevice, n % devices + 1, 3);
                break;
            case 3:
                l.Origin = AttachedTo(ElementKind::Memory, n % memories + 1, 3);
                break;
            default:
                l.Origin = AttachedTo(ElementKind::Sequencer, n % sequencers + 1, 9);
                break;
        }
        switch (n % 4) {
            case 0:
                l.End = AttachedTo(ElementKind::SignalDevice, (n * 7) % devices + 1, 1 + n % 2);
                break;
            case 1:
                l.End = AttachedTo(ElementKind::ControlJunction, (n * 3) % controlJunctions + 1, 0);
                break;
            case 2:
                l.End = AttachedTo(ElementKind::Memory, (n * 3) % memories + 1, 1 + n % 2);
                break;
            default:
                l.End = AttachedTo(ElementKind::Valve, n % valves + 1, -(n % 2));
                break;
        }
    }
    k = 0;
    for (LineRecord& l : doc.PowerLines) {
        const int n = ++k;
        l.Origin = n % 3 == 0   ? AttachedTo(ElementKind::PowerSupply, n % powerSupplies + 1, 0)
                   : n % 3 == 1 ? AttachedTo(ElementKind::Valve, n % valves + 1, 3 + n % 2)
                                : AttachedTo(ElementKind::PowerJunction, n % powerJunctions + 1, 0);
        l.End = n % 2 == 0 ? AttachedTo(ElementKind::Valve, (n * 3) % valves + 1, 1)
                           : AttachedTo(ElementKind::Cylinder, n % cylinders + 1, 1 + n % 2);
    }
}

// Keeps the first `percent` % of every table's records, at least one.
void KeepPercent(Document& doc, int percent) {
    const auto keep = [percent](auto& table) {
        table.Count = static_cast<std::int16_t>(std::max(1, table.Count * percent / 100));
    };
    keep(doc.Cylinders), keep(doc.Valves), keep(doc.PowerLines), keep(doc.ControlLines);
    keep(doc.PowerSupplies), keep(doc.SignalDevices), keep(doc.ControlSupplies);
    keep(doc.PowerJunctions), keep(doc.ControlJunctions), keep(doc.Memories);
    keep(doc.Sequencers), keep(doc.TextLabels);
    // Two actuators a valve.
    doc.ValveActuators.Count = static_cast<std::int16_t>(2 * doc.Valves.Count);
}

// The full diagram, or the first `percent` % of it, wired, after one step: the states a running
// circuit has.
std::unique_ptr<Document> RunningDiagram(int percent = 100) {
    auto doc = bench::FullDiagram();
    KeepPercent(*doc, percent);
    Wire(*doc);
    NoObserver observer;
    ClockStep(*doc, observer);
    return doc;
}

// The argument is the share of the capacity, in per cent: the step's time should grow with it
// in proportion.
void BM_ClockStep(benchmark::State& state) {
    auto doc = RunningDiagram(static_cast<int>(state.range(0)));
    NoObserver observer;
    int fed = 0;
    for (const LineRecord& l : doc->ControlLines)
        fed += l.LineState == PressureState::Pressure;
    for (const LineRecord& l : doc->PowerLines)
        fed += l.LineState == PressureState::Pressure;
    if (fed == 0) {
        state.SkipWithError("the clock step reached no line");
        return;
    }
    // Compiled once, as a run does.
    CompiledCircuit wiring(*doc);
    for (auto _ : state) {
        StartClockStep(*doc, observer);
        benchmark::DoNotOptimize(ClockStep(*doc, wiring, observer));
    }
    state.counters["lines under pressure"] = fed;
}
BENCHMARK(BM_ClockStep)->Arg(10)->Arg(25)->Arg(50)->Arg(100);

// The same step at capacity with its wiring compiled afresh, as ClockStep without a compiled
// circuit does it.
void BM_ClockStepCompilingItsWiring(benchmark::State& state) {
    auto doc = RunningDiagram();
    NoObserver observer;
    for (auto _ : state) {
        StartClockStep(*doc, observer);
        benchmark::DoNotOptimize(ClockStep(*doc, observer));
    }
}
BENCHMARK(BM_ClockStepCompilingItsWiring);

// The same step with the run's history recorded after it, as every run does. A long run's
// history is started afresh now and then so that the benchmark's own length does not fill the
// memory; the restart is spread over a hundred thousand steps.
void BM_ClockStepRecorded(benchmark::State& state) {
    auto doc = RunningDiagram();
    NoObserver observer;
    RunHistory history;
    history.Start(*doc);
    CompiledCircuit wiring(*doc);
    for (auto _ : state) {
        StartClockStep(*doc, observer);
        benchmark::DoNotOptimize(ClockStep(*doc, wiring, observer));
        history.Record(*doc);
        if (history.LastStep() >= 100000) history.Start(*doc);
    }
}
BENCHMARK(BM_ClockStepRecorded);

// The recording alone, on the full diagram: 30 cylinders, 35 valves, 60 devices, 5 sequencers.
void BM_RecordOneStep(benchmark::State& state) {
    auto doc = RunningDiagram();
    RunHistory history;
    history.Start(*doc);
    for (auto _ : state) {
        history.Record(*doc);
        if (history.LastStep() >= 100000) history.Start(*doc);
    }
}
BENCHMARK(BM_RecordOneStep);

// The same step as the window runs it: every element and line the step changes is erased and
// drawn again on a 1920x1080 surface, in the order the user sees.
void BM_ClockStepOnTheScreen(benchmark::State& state) {
    auto doc = RunningDiagram();
    ImageCanvas surface(1920, 1080);
    DrawState g;
    g.ActiveCanvas = &surface;
    Redraw(g, *doc, false);
    RedrawingObserver observer(g, *doc);
    CompiledCircuit wiring(*doc);
    for (auto _ : state) {
        StartClockStep(*doc, observer);
        benchmark::DoNotOptimize(ClockStep(*doc, wiring, observer));
        surface.Finish();
    }
}
BENCHMARK(BM_ClockStepOnTheScreen);

// Beside it, a full redraw of the same diagram on the same surface.
void BM_FullRedrawOfTheRunningDiagram(benchmark::State& state) {
    auto doc = RunningDiagram();
    ImageCanvas surface(1920, 1080);
    DrawState g;
    g.ActiveCanvas = &surface;
    for (auto _ : state) {
        Redraw(g, *doc, false);
        surface.Finish();
    }
}
BENCHMARK(BM_FullRedrawOfTheRunningDiagram);

}  // namespace
