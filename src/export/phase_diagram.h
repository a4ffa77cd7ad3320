// The displacement-step diagram of a run: the written sequence above, under it the sequence
// expected and how the run meets it (where there is one), step numbers across, one row per
// cylinder (its home and far levels and the rod's path between them), then bars for the valves'
// positions, the sensors and buttons, the memories while set, and the sequencers' steps; each row
// captioned by the label the diagram gives its element, where it gives one. Laid out as plain
// shapes, kept for the window to paint them, or handed one by one to what paints a PNG or writes
// SVG text; black, white and grey only, so that it reads as well printed.
#pragma once

#include <QImage>
#include <QPainter>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "document/status.h"
#include "simulation/phase_history.h"

namespace zarn {

enum class PhaseShapeKind : std::uint8_t { Line, Box, Text };

struct PhaseShape {
    PhaseShapeKind Kind = PhaseShapeKind::Line;
    // Line: from (X1, Y1) to (X2, Y2). Box: filled, corners (X1, Y1) and (X2, Y2). Text: its
    // baseline at Y1, starting at, centred on or ending at X1.
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    float Width = 1;
    int Grey = 0;      // 0 black … 255 white
    std::string Text;  // UTF-8
    int Size = 12;
    bool Bold = false;
    enum class Align : std::uint8_t { Start, Middle, End };
    Align Anchor = Align::Start;
};

struct PhaseDiagram {
    int Width = 0, Height = 0;
    // Where the step numbers and the rows begin (the lines above them are the header), and where
    // the step columns begin (the rows' captions are left of it): a window that scrolls across
    // keeps these in sight.
    int GridTop = 0, GridLeft = 0;
    std::string Sequence;  // the written sequence shown above
    std::vector<PhaseShape> Shapes;
    // The SVG's title (PhaseDiagramTitle); empty for the plain "Diagramme des phases".
    std::string Title;
};

// "Diagramme des phases — cycle.zrw": the diagram's file name without its folder, shown as on a
// terminal (controls escaped, bytes that are not UTF-8 as "\xFF"); the plain title for a diagram
// without a file.
std::string PhaseDiagramTitle(const std::string& diagramFile);

// Where the shapes of a diagram go as they are laid out: first the picture's size, then every
// shape in painting order.
class PhaseShapeSink {
  public:
    virtual ~PhaseShapeSink() = default;
    virtual void Begin(int width, int height) = 0;
    virtual void Add(const PhaseShape& shape) = 0;
};

// The row captions and what labels each row; the sequence is that of Strokes(history).
PhaseDiagram LayOutPhaseDiagram(const RunHistory& history);

// Takes a piece of a file's bytes; a failure ends the writing.
using PhaseDiagramWrite = std::function<Status(std::string_view)>;

// The largest SVG diagram written: past some hundred megabytes no viewer opens it.
inline constexpr double kMaxPhaseSvgBytes = 100e6;

void PaintPhaseDiagram(QPainter& painter, const PhaseDiagram& diagram);
QImage PhaseDiagramImage(const PhaseDiagram& diagram);
std::string PhaseDiagramSvg(const PhaseDiagram& diagram);

// The width of the diagram of a run of `lastStep` steps, its title aside (a short run's picture
// widens to its title).
int PhaseDiagramWidth(int lastStep);

// Whether the diagram of a run of `lastStep` steps can be made in the format of `extension`,
// known before the first step. A PNG has a largest side, which the lines above the steps (the
// sequence the run writes, the one expected and the verdict) may reach as well as the steps:
// `playAll`, when given, plays the whole run beforehand on the copy of `started` it is handed, so
// that they are measured as the run will write them. An SVG has a largest size
// (kMaxPhaseSvgBytes), that of every shape the steps bring even when nothing moves. `started` is
// the run's history at its start.
Status PhaseDiagramFits(const RunHistory& started, int lastStep, const std::string& extension,
                        const std::function<void(RunHistory&)>& playAll = {});

// The file's bytes, SVG or PNG by `extension` (".svg", ".png").
Status EncodePhaseDiagram(const PhaseDiagram& diagram, const std::string& extension,
                          std::string& bytes);

// The diagram of the run laid out and encoded as it goes, SVG or PNG by `extension`, its bytes
// handed to `write` in pieces: an SVG is never held whole, nor its shapes, a PNG only as its
// picture. The same bytes as EncodePhaseDiagram(LayOutPhaseDiagram(history), ...).
Status WritePhaseDiagram(const RunHistory& history, const std::string& extension,
                         const std::string& title, const PhaseDiagramWrite& write);

// .svg or .png by the name's extension, written atomically.
Status WritePhaseDiagram(const PhaseDiagram& diagram, const std::string& path);

}  // namespace zarn
