// Coding zarn-cli's PNG pictures: the full diagram drawn on a 1920 x 1080 surface in colour and in
// black and white, coded as the PNG writer codes it (a palette of the colours used, one bit a pixel
// for two) beside Qt's PNG of the same 32-bit surface; and its JPEG, read row by row from the
// surface. `bytes` is the size of the file.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

#include "export/jpeg_writer.h"
#include "export/surface_picture.h"
#include "full_diagram.h"

namespace {

using namespace zarn::bench;

const QImage& Surface(bool monochrome) {
    static const auto doc = FullDiagram();
    static const QImage colour =
        zarn::RenderSurface(*doc, kFullDiagramZoom, false, {kSurfaceWidth, kSurfaceHeight});
    static const QImage mono =
        zarn::RenderSurface(*doc, kFullDiagramZoom, true, {kSurfaceWidth, kSurfaceHeight});
    return monochrome ? mono : colour;
}

void BM_PngOfTheSurface(benchmark::State& state) {
    const QImage& image = Surface(state.range(0) != 0);
    qsizetype size = 0;
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        size = bytes.size();
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_PngOfTheSurface)->ArgName("mono")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PngWritten(benchmark::State& state) {
    const QImage& image = Surface(state.range(0) != 0);
    std::string bytes;
    for (auto _ : state) {
        if (!zarn::EncodeImage(image, "PNG", bytes)) state.SkipWithError("PNG non codé");
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_PngWritten)->ArgName("mono")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_JpegWritten(benchmark::State& state) {
    const QImage& image = Surface(state.range(0) != 0);
    std::vector<std::uint8_t> bytes;
    for (auto _ : state) {
        if (!zarn::EncodeJpeg(image, bytes)) state.SkipWithError("JPEG non codé");
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_JpegWritten)->ArgName("mono")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
