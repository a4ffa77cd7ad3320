// Drawing a diagram with every table at capacity on a 1920 x 1080 surface, beside drawing the
// same number of raw QPainter lines on the same surface: the ratio is the cost of the symbol
// drawers and the view transform. Also the SVG export of that diagram.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "drawing/image_canvas.h"
#include "drawing/recording_canvas.h"
#include "drawing/redraw.h"
#include "export/svg_export.h"
#include "full_diagram.h"

namespace {

using zarn::bench::FullDiagram;

constexpr float kZoom = 1.1f;  // the zoom the window starts with

zarn::DrawState DrawingOn(zarn::Canvas& canvas) {
    zarn::DrawState g;
    g.ActiveCanvas = &canvas;
    g.ZoomFactor = kZoom;
    return g;
}

// How many lines a full drawing of the diagram paints.
int LinesDrawn(const zarn::Document& doc) {
    zarn::RecordingCanvas recorder(1920, 1080);
    zarn::DrawState g = DrawingOn(recorder);
    zarn::DrawAll(g, doc, false);
    return static_cast<int>(recorder.Lines().size());
}

void BM_DrawAll(benchmark::State& state) {
    auto doc = FullDiagram();
    zarn::ImageCanvas canvas(1920, 1080);
    zarn::DrawState g = DrawingOn(canvas);
    for (auto _ : state) {
        zarn::DrawAll(g, *doc, false);
        canvas.Finish();
    }
    state.counters["lines"] = LinesDrawn(*doc);
}
BENCHMARK(BM_DrawAll)->Unit(benchmark::kMicrosecond);

void BM_RawQPainterLines(benchmark::State& state) {
    auto doc = FullDiagram();
    const int lines = LinesDrawn(*doc);
    QImage image(1920, 1080, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (auto _ : state) {
        QPainter p(&image);
        QPen pen(Qt::black);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        for (int i = 0; i < lines; ++i) {
            const int x = (i * 37) % 1800, y = (i * 53) % 1000;
            p.drawLine(x, y, x + (i % 2 ? 40 : 0), y + (i % 2 ? 0 : 40));
        }
    }
    state.counters["lines"] = lines;
}
BENCHMARK(BM_RawQPainterLines)->Unit(benchmark::kMicrosecond);

void BM_Redraw(benchmark::State& state) {
    auto doc = FullDiagram();
    zarn::ImageCanvas canvas(1920, 1080);
    zarn::DrawState g = DrawingOn(canvas);
    for (auto _ : state) {
        zarn::Redraw(g, *doc, false);
        canvas.Finish();
    }
}
BENCHMARK(BM_Redraw)->Unit(benchmark::kMicrosecond);

void BM_SvgExport(benchmark::State& state) {
    auto doc = FullDiagram();
    zarn::RecordingCanvas canvas(1920, 1080);
    zarn::DrawState g = DrawingOn(canvas);
    for (auto _ : state)
        benchmark::DoNotOptimize(zarn::BuildSvgDocument(g, *doc, "12:00:00"));
    state.counters["svg_lines"] = static_cast<double>(g.SvgLines.size());
}
BENCHMARK(BM_SvgExport)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
