// The SVG lines of each symbol family, compared with expected lines kept in tests/data/svg (one
// SVG line per text line). The expected numbers were worked out from the symbol geometry with
// exact arithmetic and single-precision roundings, not by running the drawers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "document/constructors.h"
#include "drawing/primitives.h"
#include "drawing/recording_canvas.h"
#include "drawing/symbols.h"
#include "fixtures.h"
#include "svg_expect.h"

namespace zarn {
namespace {

using test::AddLine;
using test::EmptyDocument;

struct SvgCase {
    const char* file;
    std::function<void(DrawState&, Document&)> draw;
};

void Device(DrawState& g, Document& d, SignalKind kind, std::uint8_t actuated, float x, float y) {
    DrawSignalDevice(g, d, AddSignalDevice(d, kind, actuated, x, y), kBlack, false);
}

void Sequencer(DrawState& g, Document& d, int steps, std::uint8_t current, float x, float y) {
    const int n = AddSequencer(d, steps, x, y);
    d.Sequencers[n].CurrentStep = current;
    DrawSequencer(g, d, n, false);
}

TEST(SymbolSvg, EachFamilyWritesItsExpectedLines) {
    using D = Document;
    using S = DrawState;
    const std::vector<SvgCase> cases = {
        {"push_button_rest",
         [](S& g, D& d) { Device(g, d, SignalKind::PushButton, 1, 100.305f, 200.705f); }},
        {"push_button_actuated",
         [](S& g, D& d) { Device(g, d, SignalKind::PushButton, 2, 100.305f, 200.705f); }},
        // A slot cleared by "Nouveau" holds Actuated 0: at rest, short spring.
        {"push_button_cleared",
         [](S& g, D& d) { Device(g, d, SignalKind::PushButton, 0, 64, 48); }},
        {"push_button_detent",
         [](S& g, D& d) { Device(g, d, SignalKind::PushButtonDetent, 2, 250, 120.6f); }},
        {"roller_sensor_rest",
         [](S& g, D& d) { Device(g, d, SignalKind::RollerHorizontal, 1, 77.7f, 333.3f); }},
        {"roller_sensor_actuated",
         [](S& g, D& d) { Device(g, d, SignalKind::RollerHorizontal, 2, 77.7f, 333.3f); }},
        {"vertical_sensor_rest",
         [](S& g, D& d) { Device(g, d, SignalKind::RollerVertical, 1, 410.505f, 95.255f); }},
        {"vertical_sensor_actuated",
         [](S& g, D& d) { Device(g, d, SignalKind::RollerVertical, 2, 410.505f, 95.255f); }},
        // Sign positions at .5 round to the even pixel.
        {"and_cell", [](S& g, D& d) { Device(g, d, SignalKind::And, 1, 180.5f, 420.5f); }},
        {"or_cell", [](S& g, D& d) { Device(g, d, SignalKind::Or, 1, 180.5f, 420.5f); }},
        {"inhibition_cell",
         [](S& g, D& d) { Device(g, d, SignalKind::Inhibition, 1, 93.3f, 61.9f); }},
        {"memory",
         [](S& g, D& d) { DrawMemory(g, d, AddMemory(d, 2, 400.115f, 600.905f), kBlack, false); }},
        {"sequencer_2_steps", [](S& g, D& d) { Sequencer(g, d, 2, 1, 600, 600); }},
        {"sequencer_8_steps", [](S& g, D& d) { Sequencer(g, d, 8, 8, 35.515f, 480.305f); }},
        {"text_label_normal",
         [](S& g, D& d) {
             DrawTextLabel(g, d, AddTextLabel(d, 20, 40, "<a> & 'b' \"c\"", 1), kBlack);
         }},
        {"text_label_double",
         [](S& g, D& d) {
             DrawTextLabel(g, d, AddTextLabel(d, 130.5f, 77.5f, "x<y>&'\"z", 2), kBlack);
         }},
        // Only the circle: the centre dot is a filled square, which SVG leaves out.
        {"power_supply",
         [](S& g, D& d) { DrawPowerSupply(g, d, AddPowerSupply(d, 304.4f, 400.6f), kRed, false); }},
        {"power_line",
         [](S& g, D& d) {
             DrawPowerLine(
                 g, d,
                 AddLine(d, true, {{304.4f, 400}, {304.4f, 318.3f}, {143.2f, 318.3f}}, {}, {}),
                 false);
         }},
    };
    for (const SvgCase& c : cases) {
        SCOPED_TRACE(c.file);
        auto doc = EmptyDocument();
        RecordingCanvas canvas;
        DrawState g;
        g.ActiveCanvas = &canvas;
        g.SvgRecording = true;
        c.draw(g, *doc);
        test::ExpectSameLines(test::ExpectedSvg(c.file), g.SvgLines);
    }
}

// While recording, only filled squares reach the canvas: junctions, supply centres and the dots of
// memories and sequencers are painted there and never written.
TEST(SymbolSvg, FilledDotsArePaintedButNotWritten) {
    auto doc = EmptyDocument();
    Document& d = *doc;
    AddPowerJunction(d, 500, 400);
    AddControlJunction(d, 60, 500);
    AddControlSupply(d, 80, 560);
    AddMemory(d, 1, 400, 600);
    AddSequencer(d, 3, 600, 600);
    d.Sequencers[1].CurrentStep = 2;

    RecordingCanvas canvas;
    DrawState g;
    g.ActiveCanvas = &canvas;
    g.SvgRecording = true;
    DrawPowerJunction(g, d, 1, false);
    DrawControlJunction(g, d, 1, false);
    EXPECT_TRUE(g.SvgLines.empty());
    DrawControlSupply(g, d, 1, kPurple, false);
    ASSERT_EQ(g.SvgLines.size(), 1u);
    EXPECT_NE(g.SvgLines[0].find("<ellipse"), std::string::npos);
    g.SvgLines.clear();
    DrawMemory(g, d, 1, kBlack, false);
    DrawSequencer(g, d, 1, false);
    for (const std::string& line : g.SvgLines) {
        EXPECT_TRUE(line == "<g>" || line == "</g>" || line.find("<line") != std::string::npos)
            << line;
    }

    std::vector<std::string> polygons;
    for (const std::string& call : canvas.Calls) {
        if (call.rfind("Polygon", 0) == 0) polygons.push_back(call);
        EXPECT_NE(call.rfind("LineTo", 0), 0u) << call;
        EXPECT_NE(call.rfind("Ellipse", 0), 0u) << call;
    }
    // Two junctions, one supply centre, four memory ports and two dots, three step dots.
    EXPECT_EQ(polygons.size(), 12u);
    EXPECT_EQ(polygons[0], "Polygon 499 401 501 401 501 399 499 399 brush ff0000");
    EXPECT_EQ(polygons[1], "Polygon 59 501 61 501 61 499 59 499 brush 800080");
}

}  // namespace
}  // namespace zarn
