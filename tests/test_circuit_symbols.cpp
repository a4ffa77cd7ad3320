/*
 * Checks the drawing of power and control lines, supplies and junctions. Each test fills a
 * document, wraps a canvas in a DrawState and calls the drawing function with a record number.
 * RecordingCanvas gives back the strokes and calls as text, which pins coordinates, colour and
 * width, while ImageCanvas gives real pixels. The pen is shared state that passes from one symbol
 * to the next, so several tests give it a colour before the call and check what is left in it
 * afterwards.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <string>
#include <vector>

#include "document/constructors.h"
#include "drawing/image_canvas.h"
#include "drawing/primitives.h"
#include "drawing/recording_canvas.h"
#include "drawing/symbols.h"
#include "fixtures.h"

namespace zarn {
namespace {

using test::AddLine;
using test::EmptyDocument;

// Appends an L-shaped line of three points to the power or control table, gives it the state and
// returns its number. Its two segments, (10,20) to (60,20) and (60,20) to (60,80), are the ones
// spelled out in the expected strokes.
int AddStateLine(Document& doc, bool power, PressureState state) {
    const int n = AddLine(doc, power, {{10, 20}, {60, 20}, {60, 80}}, {}, {});
    (power ? doc.PowerLines[n] : doc.ControlLines[n]).LineState = state;
    return n;
}

TEST(CircuitSymbols, PowerLineIsRedOnlyUnderPressureAndAlwaysTwoPixelsWide) {
    struct Case {
        PressureState state;
        bool monochrome;
        Color color;
    };
    // In colour, Pressure alone gives red and the three other states give black; monochrome turns
    // Pressure black as well.
    const Case cases[] = {
        {PressureState::Pressure, false, kRed},  {PressureState::Vented, false, kBlack},
        {PressureState::Blocked, false, kBlack}, {PressureState::Undetermined, false, kBlack},
        {PressureState::Pressure, true, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(CodeOf(c.state)) + (c.monochrome ? " monochrome" : " colour"));
        auto doc = EmptyDocument();
        const int n = AddStateLine(*doc, true, c.state);
        RecordingCanvas canvas;
        DrawState g = test::DrawOn(canvas);
        // Green is expected in none of the cases, so a power line that kept the pen it found would
        // be noticed.
        canvas.SetPenColor(kGreen);
        DrawPowerLine(g, *doc, n, c.monochrome);
        // The end of each recorded stroke: colour, width, style and mode. A line under pressure
        // gives "10 20 60 20 ff0000 2 solid copy" for its first segment.
        const std::string tail = " " + c.color.Hex() + " 2 solid copy";
        EXPECT_EQ(canvas.Lines(),
                  (std::vector<std::string>{"10 20 60 20" + tail, "60 20 60 80" + tail}));
        // The wide pen must not leak into the next symbol, so width 1 and black are back after the
        // call.
        EXPECT_EQ(canvas.PenWidth(), 1);
        EXPECT_EQ(canvas.PenColor(), kBlack);
    }
}

// The control line has no pen of its own: a state without a colour keeps the ink left before.
TEST(CircuitSymbols, ControlLineColourByState) {
    struct Case {
        PressureState state;
        bool monochrome;
        Color color;
    };
    // Green stands for "ink kept", since it is the colour set before the call. Blocked, the value
    // 7 and any state in monochrome, shown here by Pressure, choose no colour themselves.
    const Case cases[] = {
        {PressureState::Vented, false, kBlack},      {PressureState::Pressure, false, kMagenta},
        {PressureState::Undetermined, false, kGrey}, {PressureState::Blocked, false, kGreen},
        {PressureState{7}, false, kGreen},           {PressureState::Pressure, true, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(CodeOf(c.state)) + (c.monochrome ? " monochrome" : " colour"));
        auto doc = EmptyDocument();
        const int n = AddStateLine(*doc, false, c.state);
        RecordingCanvas canvas;
        DrawState g = test::DrawOn(canvas);
        SetInk(g, kGreen);
        DrawControlLine(g, *doc, n, c.monochrome);
        const std::string tail = " " + c.color.Hex() + " 1 solid copy";
        EXPECT_EQ(canvas.Lines(),
                  (std::vector<std::string>{"10 20 60 20" + tail, "60 20 60 80" + tail}));
        // Control lines leave the pen style alone, so no such call may be recorded.
        EXPECT_TRUE(test::CallsStartingWith(canvas, "PenStyle").empty());
        // Black is put back even where the line was drawn with the ink it found.
        EXPECT_EQ(canvas.PenColor(), kBlack);
    }
}

// A polyline of n points has n - 1 segments and never fewer than 0. The count is held between 0
// and 11, so 40 is drawn as 11 points, giving 10 segments, and -3 as none.
TEST(CircuitSymbols, PointCountBoundsThePolyline) {
    struct Case {
        std::int16_t count;
        std::size_t segments;
    };
    // 40 and −3 only come from a damaged record: drawn within the eleven stored points.
    for (const Case& c :
         {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{11, 10}, Case{40, 10}, Case{-3, 0}}) {
        SCOPED_TRACE(c.count);
        for (bool power : {true, false}) {
            auto doc = EmptyDocument();
            std::vector<std::pair<float, float>> points;
            // A zigzag: x grows by 10 and y switches between 0 and 5, so no two neighbouring
            // points coincide and each segment has a length.
            for (int k = 0; k < 11; ++k)
                points.emplace_back(10.0f * static_cast<float>(k),
                                    5.0f * static_cast<float>(k % 2));
            // All eleven points are stored first and only then is the count replaced. The slots
            // past a small count thus hold real points, which would appear as extra strokes if
            // they were read.
            const int n = AddLine(*doc, power, points, {}, {});
            (power ? doc->PowerLines[n] : doc->ControlLines[n]).PointCount = c.count;
            RecordingCanvas canvas;
            DrawState g = test::DrawOn(canvas);
            if (power) {
                DrawPowerLine(g, *doc, n, false);
                // The width is restored even when the count leaves nothing to draw.
                EXPECT_EQ(canvas.PenWidth(), 1);
            } else {
                DrawControlLine(g, *doc, n, false);
            }
            EXPECT_EQ(canvas.Lines().size(), c.segments);
        }
    }
}

// On a real surface: a red power line covers two pixel rows, a control line one.
TEST(CircuitSymbols, PowerLinePaintsTwoPixelsWide) {
    struct Case {
        const char* name;
        bool power, monochrome;
        int rows;
        QColor color;
    };
    const Case cases[] = {
        {"power colour", true, false, 2, QColor(255, 0, 0)},
        {"power monochrome", true, true, 2, QColor(0, 0, 0)},
        {"control", false, false, 1, QColor(255, 0, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = EmptyDocument();
        // All three cases are under Pressure, so the colour differs only by the kind of line and
        // by monochrome.
        const int n = AddStateLine(*doc, c.power, PressureState::Pressure);
        ImageCanvas canvas(100, 100);
        DrawState g = test::DrawOn(canvas);
        if (c.power) {
            DrawPowerLine(g, *doc, n, c.monochrome);
        } else {
            DrawControlLine(g, *doc, n, c.monochrome);
        }
        const QImage& image = canvas.Image();
        int rows = 0;
        // Column 30 crosses the horizontal segment, which lies at y 20 from x 10 to 60, and stays
        // clear of the vertical one at x 60. The matching rows therefore give the thickness of the
        // line.
        for (int y = 0; y < 40; ++y) {
            const QColor pixel = image.pixelColor(30, y);
            if (pixel == c.color) {
                ++rows;
            } else {
                // Other rows must be pure white, so a blended edge pixel fails the test too.
                EXPECT_EQ(pixel, QColor(255, 255, 255)) << "row " << y;
            }
        }
        EXPECT_EQ(rows, c.rows);
    }
}

TEST(CircuitSymbols, SuppliesAndJunctions) {
    struct Case {
        const char* name;
        // A plain function pointer: lambdas without captures convert to it, which brings the
        // supplies, with their extra colour argument, and the junctions to one signature.
        void (*draw)(DrawState&, const Document&, bool);
        std::vector<std::string> calls;  // ellipses and filled squares, in order
    };
    // Supplies at (100.4, 50.6), junctions at (30, 40.5).
    const Case cases[] = {
        {"power supply",
         [](DrawState& g, const Document& d, bool m) { DrawPowerSupply(g, d, 1, kRed, m); },
         {"Ellipse 95 46 105 56 pen ff0000 brush ffffff",
          "Polygon 99 51 101 51 101 49 99 49 brush ff0000"}},
        {"control supply",
         [](DrawState& g, const Document& d, bool m) { DrawControlSupply(g, d, 1, kPurple, m); },
         {"Ellipse 95 46 105 56 pen 800080 brush ffffff",
          "Polygon 99 51 101 51 101 49 99 49 brush 800080"}},
        {"power junction",
         [](DrawState& g, const Document& d, bool m) { DrawPowerJunction(g, d, 1, m); },
         {"Polygon 29 42 31 42 31 40 29 40 brush ff0000"}},
        {"control junction",
         [](DrawState& g, const Document& d, bool m) { DrawControlJunction(g, d, 1, m); },
         {"Polygon 29 42 31 42 31 40 29 40 brush 800080"}},
    };
    for (const Case& c : cases) {
        for (bool monochrome : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (monochrome ? " monochrome" : " colour"));
            auto doc = EmptyDocument();
            // The coordinates are fractional to pin the rounding. The supply's circle runs from 95
            // to 105 and 46 to 56, so it is centred on (100, 51), while its square covers 99 to
            // 101 and 49 to 51, centred one pixel higher.
            AddPowerSupply(*doc, 100.4f, 50.6f);
            AddControlSupply(*doc, 100.4f, 50.6f);
            AddPowerJunction(*doc, 30, 40.5f);
            AddControlJunction(*doc, 30, 40.5f);
            RecordingCanvas canvas;
            DrawState g = test::DrawOn(canvas);
            c.draw(g, *doc, monochrome);

            // The monochrome expectation is derived from the colour one by replacing red or purple
            // with black. The white brush of the circle is not in the list and stays. Each call
            // holds at most one of these colours, so one replacement is enough.
            std::vector<std::string> expected = c.calls;
            if (monochrome) {
                for (std::string& call : expected) {
                    for (const char* hex : {"ff0000", "800080"}) {
                        const auto at = call.find(hex);
                        if (at != std::string::npos) call.replace(at, 6, "000000");
                    }
                }
            }
            // Only shapes are compared; pen and brush calls recorded between them are left out.
            std::vector<std::string> shapes;
            for (const std::string& call : canvas.Calls)
                if (call.rfind("Ellipse", 0) == 0 || call.rfind("Polygon", 0) == 0)
                    shapes.push_back(call);
            EXPECT_EQ(shapes, expected);
            EXPECT_EQ(canvas.PenColor(), kBlack);
        }
    }
}

TEST(CircuitSymbols, NumbersOutsideTheTablesDrawNothing) {
    auto doc = EmptyDocument();
    AddStateLine(*doc, true, PressureState::Pressure);
    AddStateLine(*doc, false, PressureState::Pressure);
    AddPowerSupply(*doc, 10, 10);
    AddControlSupply(*doc, 10, 10);
    AddPowerJunction(*doc, 10, 10);
    AddControlJunction(*doc, 10, 10);
    RecordingCanvas canvas;
    DrawState g = test::DrawOn(canvas);
    // Each table holds one record, so 1 is the only valid number: 0 is just below, 2 just above,
    // and -5 is negative.
    for (int index : {0, 2, -5}) {
        DrawPowerLine(g, *doc, index, false);
        DrawControlLine(g, *doc, index, false);
        DrawPowerSupply(g, *doc, index, kRed, false);
        DrawControlSupply(g, *doc, index, kPurple, false);
        DrawPowerJunction(g, *doc, index, false);
        DrawControlJunction(g, *doc, index, false);
    }
    // The whole call log is checked rather than the strokes, so even a pen change counts as
    // drawing.
    EXPECT_TRUE(canvas.Calls.empty());
}

}  // namespace
}  // namespace zarn
