// Encoding, decoding and JSON conversion of a diagram with every table at capacity.
#include <benchmark/benchmark.h>

#include <memory>

#include "full_diagram.h"
#include "document/diagram_file.h"
#include "document/json_codec.h"

namespace {

using zarn::bench::FullDiagram;

void BM_EncodeDiagram(benchmark::State& state) {
    auto doc = FullDiagram();
    for (auto _ : state) benchmark::DoNotOptimize(zarn::EncodeDiagram(*doc));
}
BENCHMARK(BM_EncodeDiagram);

void BM_DecodeDiagram(benchmark::State& state) {
    auto doc = FullDiagram();
    const auto bytes = zarn::EncodeDiagram(*doc);
    auto into = std::make_unique<zarn::Document>();
    for (auto _ : state) benchmark::DoNotOptimize(zarn::DecodeDiagram(bytes, *into));
}
BENCHMARK(BM_DecodeDiagram);

void BM_WriteJson(benchmark::State& state) {
    auto doc = FullDiagram();
    std::string text;
    for (auto _ : state) benchmark::DoNotOptimize(zarn::WriteDiagramJson(*doc, text));
}
BENCHMARK(BM_WriteJson);

void BM_ReadJson(benchmark::State& state) {
    auto doc = FullDiagram();
    std::string text;
    (void)zarn::WriteDiagramJson(*doc, text);
    auto into = std::make_unique<zarn::Document>();
    for (auto _ : state) benchmark::DoNotOptimize(zarn::ReadDiagramJson(text, *into));
}
BENCHMARK(BM_ReadJson);

}  // namespace
