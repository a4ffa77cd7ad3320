// Encoding, decoding and JSON conversion of a diagram with every table at capacity.
#include <benchmark/benchmark.h>

#include <memory>

#include "document/constructors.h"
#include "document/diagram_file.h"
#include "document/json_codec.h"

namespace {

std::unique_ptr<zarn::Document> FullDiagram() {
    using namespace zarn;
    auto doc = std::make_unique<Document>();
    ClearDocument(*doc);
    for (int i = 0; i < 30; ++i) AddCylinder(*doc, 3, 10.0f * i, 20);
    for (int i = 0; i < 35; ++i) AddValve(*doc, Valve52, ActuatorPilotLeft, ActuatorPilotRight, 1, 10.0f * i, 200);
    auto lines = [](auto& table) {
        for (int i = 1; i <= table.kCapacity; ++i) {
            auto& r = table[i];
            r = LineRecord{};
            r.PointCount = 11;
            for (int k = 0; k < 11; ++k) r.PointX[k] = 3.5f * k, r.PointY[k] = 1.25f * (k / 2);
            table.Count = static_cast<std::int16_t>(i);
        }
    };
    lines(doc->PowerLines);
    lines(doc->ControlLines);
    for (int i = 0; i < 50; ++i) AddPowerSupply(*doc, i, 1), AddControlSupply(*doc, i, 2);
    for (int i = 0; i < 50; ++i) AddPowerJunction(*doc, i, 3), AddControlJunction(*doc, i, 4);
    for (int i = 0; i < 60; ++i) AddSignalDevice(*doc, SignalAnd, 1, 7.1f * i, 300);
    for (int i = 0; i < 20; ++i) AddMemory(*doc, 1, 30.3f * i, 400);
    for (int i = 0; i < 5; ++i) AddSequencer(*doc, 8, 90.9f * i, 500);
    for (int i = 1; i <= 80; ++i) {
        doc->TextLabels[i].X = i, doc->TextLabels[i].Y = 600, doc->TextLabels[i].HeightFactor = 1;
        SetLabelText(doc->TextLabels[i], "Étiquette");
        doc->TextLabels.Count = static_cast<std::int16_t>(i);
    }
    return doc;
}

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
