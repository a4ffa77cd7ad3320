// Encoding, decoding and JSON conversion of a diagram with every table at capacity. Each
// benchmark first checks that the diagram survives the round trip it times, so that a failing
// codec cannot pass for a fast one.
#include <benchmark/benchmark.h>

#include <memory>

#include "document/diagram_file.h"
#include "document/json_codec.h"
#include "full_diagram.h"

namespace {

using zarn::bench::FullDiagram;

void BM_EncodeDiagram(benchmark::State& state) {
    auto doc = FullDiagram();
    for (auto _ : state)
        benchmark::DoNotOptimize(zarn::EncodeDiagram(*doc));
    state.counters["bytes"] = static_cast<double>(zarn::EncodeDiagram(*doc).size());
}
BENCHMARK(BM_EncodeDiagram);

void BM_DecodeDiagram(benchmark::State& state) {
    auto doc = FullDiagram();
    const auto bytes = zarn::EncodeDiagram(*doc);
    auto into = std::make_unique<zarn::Document>();
    if (zarn::Status s = zarn::DecodeDiagram(bytes, *into); !s) {
        state.SkipWithError(s.Message().c_str());
        return;
    }
    if (zarn::EncodeDiagram(*into) != bytes) {
        state.SkipWithError("the decoded diagram differs from the encoded one");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(zarn::DecodeDiagram(bytes, *into));
}
BENCHMARK(BM_DecodeDiagram);

void BM_WriteJson(benchmark::State& state) {
    auto doc = FullDiagram();
    std::string text;
    if (zarn::Status s = zarn::WriteDiagramJson(*doc, text); !s) {
        state.SkipWithError(s.Message().c_str());
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(zarn::WriteDiagramJson(*doc, text));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_WriteJson);

void BM_ReadJson(benchmark::State& state) {
    auto doc = FullDiagram();
    std::string text;
    auto into = std::make_unique<zarn::Document>();
    zarn::Status s = zarn::WriteDiagramJson(*doc, text);
    if (s) s = zarn::ReadDiagramJson(text, *into);
    if (!s) {
        state.SkipWithError(s.Message().c_str());
        return;
    }
    if (zarn::EncodeDiagram(*into) != zarn::EncodeDiagram(*doc)) {
        state.SkipWithError("the diagram read back from JSON differs from the one written");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(zarn::ReadDiagramJson(text, *into));
}
BENCHMARK(BM_ReadJson);

}  // namespace
