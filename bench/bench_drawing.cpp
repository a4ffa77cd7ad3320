// Drawing the full diagram on a 1920 x 1080 surface, beside painting the very same primitives
// with nothing but QPainter: one DrawAll pass is recorded as plain lines, ellipses, polygons
// and texts with their pens, brushes and fonts, then replayed with a raw QPainter on a QImage of
// the same size, painting the same pixels (pixels_differing; a benchmark whose replay differs
// stops with an error and the program exits with 1). The ratio of the two weighs the
// symbol drawers, the view transform and ImageCanvas against the painting itself; as ImageCanvas
// fills thin axis-parallel lines as rectangles, which Qt paints faster than lines, a second
// replay takes that shortcut too and leaves only the cost of the drawers and the canvas calls.
// Also the SVG export of that diagram, by the same call as zarn-cli's convert.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/window_placement.h"
#include "drawing/image_canvas.h"
#include "drawing/redraw.h"
#include "editing/pick_element.h"
#include "export/output_formats.h"
#include "export/svg_export.h"
#include "full_diagram.h"
#include "primitive_replay.h"
#include "session/session.h"

namespace {

using namespace zarn::bench;

zarn::DrawState DrawingOn(zarn::Canvas& canvas) {
    zarn::DrawState g;
    g.ActiveCanvas = &canvas;
    g.ZoomFactor = kFullDiagramZoom;
    return g;
}

QImage WhiteSurface() {
    QImage image(kSurfaceWidth, kSurfaceHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

int PixelsDiffering(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            n += p[x] != q[x];
    }
    return n;
}

// The diagram, what one drawing pass of it paints, and how far the replay's picture is from
// the canvas's: built once for every benchmark.
struct Recorded {
    std::unique_ptr<zarn::Document> Doc = FullDiagram();
    std::vector<Primitive> Primitives;
    PrimitiveCounts Counts;
    std::unique_ptr<RawReplay> Replay;
    // The replay with thin axis-parallel lines filled as rectangles, ImageCanvas's shortcut.
    std::unique_ptr<RawReplay> RectReplay;
    int DrawAllDiffering = 0, RedrawDiffering = 0, RectReplayDiffering = 0;

    Recorded() {
        PrimitiveRecorder recorder(kSurfaceWidth, kSurfaceHeight);
        zarn::DrawState g = DrawingOn(recorder);
        zarn::DrawAll(g, *Doc, false);
        Primitives = std::move(recorder.Primitives);
        Counts = Count(Primitives);
        Replay = std::make_unique<RawReplay>(Primitives, kSurfaceWidth, kSurfaceHeight);
        RectReplay = std::make_unique<RawReplay>(Primitives, kSurfaceWidth, kSurfaceHeight, true);

        QImage replayed = WhiteSurface();
        Replay->Paint(replayed);
        zarn::ImageCanvas drawn(kSurfaceWidth, kSurfaceHeight);
        zarn::DrawState d = DrawingOn(drawn);
        zarn::DrawAll(d, *Doc, false);
        DrawAllDiffering = PixelsDiffering(drawn.Image(), replayed);
        QImage rectReplayed = WhiteSurface();
        RectReplay->Paint(rectReplayed);
        RectReplayDiffering = PixelsDiffering(drawn.Image(), rectReplayed);
        // Over a picture already there, as the window redraws.
        zarn::Redraw(d, *Doc, false);
        RedrawDiffering = PixelsDiffering(drawn.Image(), replayed);
    }
};

const Recorded& Shared() {
    static const Recorded recorded;
    return recorded;
}

// A replay that paints other pixels than the canvas is no yardstick: the benchmark stops with
// an error, and the program fails.
bool PaintsTheSamePixels(benchmark::State& state, int differing) {
    state.counters["pixels_differing"] = differing;
    if (differing == 0) return true;
    state.SkipWithError("the raw replay paints other pixels than the canvas");
    return false;
}

int AllPixelsDiffering() {
    const Recorded& r = Shared();
    return r.DrawAllDiffering + r.RedrawDiffering + r.RectReplayDiffering;
}

void SetCounts(benchmark::State& state, const PrimitiveCounts& n) {
    state.counters["lines"] = n.Lines;
    state.counters["line_px_avg"] = static_cast<double>(n.LinePixels) / std::max(n.Lines, 1);
    state.counters["thick_lines"] = n.ThickLines;
    state.counters["patterned_lines"] = n.PatternedLines;
    state.counters["ellipses"] = n.Ellipses;
    state.counters["polygons"] = n.Polygons;
    state.counters["texts"] = n.Texts;
}

void BM_DrawAll(benchmark::State& state) {
    const Recorded& r = Shared();
    zarn::ImageCanvas canvas(kSurfaceWidth, kSurfaceHeight);
    zarn::DrawState g = DrawingOn(canvas);
    for (auto _ : state) {
        zarn::DrawAll(g, *r.Doc, false);
        canvas.Finish();
    }
    SetCounts(state, r.Counts);
}
BENCHMARK(BM_DrawAll)->Unit(benchmark::kMicrosecond);

// Where the phase window opens over the full diagram filling the screen: every element's body,
// then the place that hides none (or the fewest) of them.
void BM_PlacePhaseWindow(benchmark::State& state) {
    zarn::Session s(kSurfaceWidth, kSurfaceHeight);
    s.Doc = *Shared().Doc;
    s.Draw.ZoomFactor = kFullDiagramZoom;
    const QRect room(0, 0, kSurfaceWidth, kSurfaceHeight);
    std::size_t bodies = 0;
    for (auto _ : state) {
        std::vector<QRect> keepClear = zarn::ElementBodies(s);
        bodies = keepClear.size();
        for (QRect& r : keepClear)
            r = r.adjusted(-8, -8, 8, 8).intersected(room);
        benchmark::DoNotOptimize(zarn::PlaceClear(room, room.size() / 2, {322, 255}, keepClear));
    }
    state.counters["bodies"] = double(bodies);
}
BENCHMARK(BM_PlacePhaseWindow)->Unit(benchmark::kMillisecond);

void BM_RawReplay(benchmark::State& state) {
    const Recorded& r = Shared();
    if (!PaintsTheSamePixels(state, r.DrawAllDiffering)) return;
    QImage image = WhiteSurface();
    for (auto _ : state)
        r.Replay->Paint(image);
    SetCounts(state, r.Counts);
}
BENCHMARK(BM_RawReplay)->Unit(benchmark::kMicrosecond);

void BM_Redraw(benchmark::State& state) {
    const Recorded& r = Shared();
    zarn::ImageCanvas canvas(kSurfaceWidth, kSurfaceHeight);
    zarn::DrawState g = DrawingOn(canvas);
    for (auto _ : state) {
        zarn::Redraw(g, *r.Doc, false);
        canvas.Finish();
    }
}
BENCHMARK(BM_Redraw)->Unit(benchmark::kMicrosecond);

void BM_RawReplayWithFill(benchmark::State& state) {
    const Recorded& r = Shared();
    if (!PaintsTheSamePixels(state, r.RedrawDiffering)) return;
    QImage image = WhiteSurface();
    for (auto _ : state) {
        image.fill(Qt::white);
        r.Replay->Paint(image);
    }
}
BENCHMARK(BM_RawReplayWithFill)->Unit(benchmark::kMicrosecond);

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The canvas side and the raw side in turns within one run, each timed on its own, so that a
// change in the load of a shared machine weighs on both alike. The counter `ratio` is canvas
// over raw CPU time; one iteration is one of each.
template <typename CanvasSide, typename RawSide>
void Paired(benchmark::State& state, CanvasSide canvasSide, RawSide rawSide) {
    double canvasTime = 0, rawTime = 0;
    bool canvasFirst = true;
    for (auto _ : state) {
        const double t0 = CpuSeconds();
        canvasFirst ? canvasSide() : rawSide();
        const double t1 = CpuSeconds();
        canvasFirst ? rawSide() : canvasSide();
        const double t2 = CpuSeconds();
        canvasTime += canvasFirst ? t1 - t0 : t2 - t1;
        rawTime += canvasFirst ? t2 - t1 : t1 - t0;
        canvasFirst = !canvasFirst;
    }
    const double n =
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["canvas_us"] = canvasTime * 1e6 / n;
    state.counters["raw_us"] = rawTime * 1e6 / n;
    state.counters["ratio"] = rawTime > 0 ? canvasTime / rawTime : 0;
}

// The canvas drawing the full diagram against `replay` painting the same primitives; with
// `wipe`, both start from a white surface as a full redraw does.
void PairedWithReplay(benchmark::State& state, const RawReplay& replay, bool wipe, int differing) {
    const Recorded& r = Shared();
    if (!PaintsTheSamePixels(state, differing)) return;
    zarn::ImageCanvas canvas(kSurfaceWidth, kSurfaceHeight);
    zarn::DrawState g = DrawingOn(canvas);
    QImage image = WhiteSurface();
    Paired(
        state,
        [&] {
            wipe ? zarn::Redraw(g, *r.Doc, false) : zarn::DrawAll(g, *r.Doc, false);
            canvas.Finish();
        },
        [&] {
            if (wipe) image.fill(Qt::white);
            replay.Paint(image);
        });
}

void BM_DrawAllPaired(benchmark::State& state) {
    PairedWithReplay(state, *Shared().Replay, false, Shared().DrawAllDiffering);
}
BENCHMARK(BM_DrawAllPaired)->Unit(benchmark::kMicrosecond);

// Against a replay that takes ImageCanvas's shortcut for thin axis-parallel lines too: what is
// left is the cost of the drawers and of the canvas calls.
void BM_DrawAllPairedRects(benchmark::State& state) {
    PairedWithReplay(state, *Shared().RectReplay, false, Shared().RectReplayDiffering);
}
BENCHMARK(BM_DrawAllPairedRects)->Unit(benchmark::kMicrosecond);

void BM_RedrawPaired(benchmark::State& state) {
    PairedWithReplay(state, *Shared().Replay, true, Shared().RedrawDiffering);
}
BENCHMARK(BM_RedrawPaired)->Unit(benchmark::kMicrosecond);

// As `zarn-cli convert x.json x.svg` does it: a fresh drawing state over an off-screen surface,
// and the export written to a file (replaced atomically, flushed to disk).
void BM_SvgExport(benchmark::State& state) {
    const Recorded& r = Shared();
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath(QStringLiteral("full.svg")).toStdString();
    const zarn::OutputFormat& svg = *zarn::FindOutputFormat(".svg");
    for (auto _ : state) {
        if (zarn::Status s = svg.Write(*r.Doc, zarn::PictureOptions{}, path); !s) {
            state.SkipWithError(s.Message().c_str());
            break;
        }
    }
    QFile written(QString::fromStdString(path));
    if (written.open(QIODevice::ReadOnly)) {
        const QByteArray text = written.readAll();
        state.counters["bytes"] = static_cast<double>(text.size());
        state.counters["svg_lines"] = static_cast<double>(text.count("\r\n"));
    }
}
BENCHMARK(BM_SvgExport)->Unit(benchmark::kMicrosecond);

// The same export without the file: only the text.
void BM_SvgText(benchmark::State& state) {
    const Recorded& r = Shared();
    zarn::DrawState g;
    zarn::ImageCanvas surface(800, 600);
    g.ActiveCanvas = &surface;
    for (auto _ : state)
        benchmark::DoNotOptimize(zarn::BuildSvgDocument(g, *r.Doc, zarn::LongTimeText()));
}
BENCHMARK(BM_SvgText)->Unit(benchmark::kMicrosecond);

// The console output, followed by the two ratios of canvas drawing to the raw replay: from the
// separate runs, and from the paired runs that alternate both sides. Medians when repetitions
// are asked for, otherwise the single runs.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            Time& t = times_[run.run_name.function_name];
            if (t.FromMedian && !median) continue;
            const auto ratio = run.counters.find("ratio");
            t = {run.GetAdjustedCPUTime(), run.GetAdjustedRealTime(),
                 ratio == run.counters.end() ? 0.0 : ratio->second.value, median};
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        Ratio("DrawAll on ImageCanvas / raw QPainter replay", "BM_DrawAll", "BM_RawReplay",
              "BM_DrawAllPaired");
        Ratio("Redraw on ImageCanvas / fill + raw QPainter replay", "BM_Redraw",
              "BM_RawReplayWithFill", "BM_RedrawPaired");
        Ratio("DrawAll on ImageCanvas / raw replay filling thin axis-parallel lines", "", "",
              "BM_DrawAllPairedRects");
    }

  private:
    struct Time {
        double Cpu = 0, Real = 0, PairedRatio = 0;
        bool FromMedian = false;
    };

    void Ratio(const char* what, const std::string& canvas, const std::string& raw,
               const std::string& paired) {
        std::string line = what + std::string(":");
        char part[120];
        const auto a = times_.find(canvas), b = times_.find(raw);
        if (a != times_.end() && b != times_.end() && b->second.Cpu > 0 && b->second.Real > 0) {
            std::snprintf(part, sizeof part, " separate runs %.2fx CPU, %.2fx real (%s);",
                          a->second.Cpu / b->second.Cpu, a->second.Real / b->second.Real,
                          a->second.FromMedian && b->second.FromMedian ? "medians" : "single");
            line += part;
        }
        if (const auto p = times_.find(paired); p != times_.end() && p->second.PairedRatio > 0) {
            std::snprintf(part, sizeof part, " paired %.2fx CPU (%s)", p->second.PairedRatio,
                          p->second.FromMedian ? "median" : "single");
            line += part;
        }
        if (line.back() != ':') GetOutputStream() << line << "\n";
    }

    std::map<std::string, Time> times_;
};

// The ratios go with the console format only: another format keeps its output clean.
bool ConsoleOutput(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--benchmark_format=", 19) == 0)
            return std::strcmp(argv[i] + 19, "console") == 0;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const bool console = ConsoleOutput(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (console) {
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } else {
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    if (const int differing = AllPixelsDiffering(); differing != 0) {
        std::fprintf(stderr, "The raw replays paint %d pixels other than the canvas.\n", differing);
        return 1;
    }
    return 0;
}
