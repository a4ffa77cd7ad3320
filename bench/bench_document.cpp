// Encoding, decoding and JSON conversion of a diagram with every table at capacity. Each
// benchmark first checks that the diagram survives the round trip it times, so that a failing
// codec cannot pass for a fast one; a run's trace line, from the tree and from the records. Then
// the save of that diagram into folders of growing size, which a save whose temporary file is named
// looks through for the ones of killed saves.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "document/diagram_file.h"
#include "document/file_io.h"
#include "document/json_codec.h"
#include "document/json_tree_line.h"
#include "files/fresh_folder.h"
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

// One step's diagram of a run's trace: range(0) 0 as the tree writer gives it, the whole diagram
// built as a tree, printed indented and its indentation then taken out; 1 written straight from
// the records. Both are first checked to give the same line.
void BM_TraceLine(benchmark::State& state) {
    auto doc = FullDiagram();
    std::string tree, direct;
    zarn::Status s = zarn::test::DiagramJsonLineFromTree(*doc, tree);
    if (s) s = zarn::AppendDiagramJsonLine(*doc, direct);
    if (!s) {
        state.SkipWithError(s.Message().c_str());
        return;
    }
    if (direct != tree) {
        state.SkipWithError("the line written from the records differs from the tree's");
        return;
    }
    const bool fromTree = state.range(0) == 0;
    std::string line;
    for (auto _ : state) {
        if (fromTree) {
            benchmark::DoNotOptimize(zarn::test::DiagramJsonLineFromTree(*doc, line));
        } else {
            line.clear();
            benchmark::DoNotOptimize(zarn::AppendDiagramJsonLine(*doc, line));
        }
    }
    state.counters["bytes"] = static_cast<double>(line.size());
}
BENCHMARK(BM_TraceLine)
    ->ArgName("direct")
    ->Arg(0)
    ->Arg(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);

// A save of the full diagram into a folder that holds range(0) other files, a tenth of them
// second names of one file under the names of temporary files, which every save looks at and
// leaves; range(1) is 1 when the temporary file is named from the start, as on a FAT USB stick,
// and 0 when it has no name until its rename, as on Linux's own file systems.
void BM_SaveIntoAFolder(benchmark::State& state) {
    const std::filesystem::path folder = zarn::test::MakeFreshFolder("zarn-bench-save-");
    const auto others = static_cast<unsigned>(state.range(0));
    std::string error;
    std::error_code failed;
    for (unsigned i = 0; i < others && !failed; ++i) {
        const std::filesystem::path name = folder / ("schema-" + std::to_string(i) + ".zrw");
        if (!std::ofstream(name)) error = "the folder could not be filled";
        if (i % 10 == 0)
            std::filesystem::create_hard_link(name, folder / zarn::TemporaryNamePart(i), failed);
    }
    if (failed) error = failed.message();
    const bool before = zarn::UseNamedTemporaries(state.range(1) != 0);
    const auto bytes = zarn::EncodeDiagram(*FullDiagram());
    const std::string path = (folder / "plein.zrw").string();
    for (auto _ : state) {
        if (!error.empty()) break;
        if (zarn::Status s = zarn::WriteFileAtomically(path, bytes); !s) error = s.Message();
    }
    zarn::UseNamedTemporaries(before);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (!error.empty()) state.SkipWithError(error.c_str());
}
BENCHMARK(BM_SaveIntoAFolder)
    ->ArgsProduct({{0, 1000, 100000}, {0, 1}})
    ->ArgNames({"files", "named"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
