// Cylinder symbols. The expected SVG lines in tests/data/svg were worked out from the symbol
// geometry by tests/data/svg/make_expected.py, not by running the drawer.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <limits>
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

using test::EmptyDocument;
using test::ExpectedSvg;
using test::ExpectSameLines;

struct SvgCase {
    const char* file;
    std::uint8_t kind;
    std::int16_t rodPosition;
    float x, y;
};

TEST(CylinderSymbol, SvgLinesOfEveryKind) {
    const SvgCase cases[] = {
        {"cylinder_kind0_p5", 0, 5, 123.4f, 217.7f},
        {"cylinder_kind1_p4", 1, 4, 123.4f, 217.7f},
        {"cylinder_kind2_p3", 2, 3, 123.4f, 217.7f},
        {"cylinder_kind2_p9", 2, 9, 123.4f, 217.7f},
        {"cylinder_kind3_p2", 3, 2, 123.4f, 217.7f},
        {"cylinder_kind3_p9", 3, 9, 123.4f, 217.7f},
        {"cylinder_kind4_p6", 4, 6, 123.4f, 217.7f},
        {"cylinder_kind5_p7", 5, 7, 123.4f, 217.7f},
        {"cylinder_kind6_p3", 6, 3, 123.4f, 217.7f},
        {"cylinder_kind7_p5", 7, 5, 123.4f, 217.7f},
        {"cylinder_kind7_p2", 7, 2, 123.4f, 217.7f},
        {"cylinder_kind8_p5", 8, 5, 123.4f, 217.7f},
        {"cylinder_kind6_p4_far", 6, 4, 301234.56f, 287654.33f},
        {"cylinder_kind1_p8_far", 1, 8, 301234.56f, 287654.33f},
        {"cylinder_kind7_p9_far", 7, 9, 276543.21f, 299999.99f},
    };
    for (const SvgCase& c : cases) {
        SCOPED_TRACE(c.file);
        auto doc = EmptyDocument();
        // AddCylinder returns the number of the new record, which serves both as index into
        // Cylinders and as argument to the drawer. The rod position is set afterwards because the
        // constructor call has no parameter for it.
        const int n = AddCylinder(*doc, CylinderKind{c.kind}, c.x, c.y);
        doc->Cylinders[n].RodPosition = c.rodPosition;
        RecordingCanvas canvas;
        DrawState g;
        g.ActiveCanvas = &canvas;
        g.ZoomFactor = 1;
        // With recording on, the symbol's lines go to SvgLines instead of the canvas. A canvas is
        // still needed, because the port marks are painted there in both modes.
        g.SvgRecording = true;
        DrawCylinder(g, *doc, n, kBlack, false);
        ExpectSameLines(ExpectedSvg(c.file), g.SvgLines);
        // Kind 2 draws from 11 − p but leaves the record as it was.
        EXPECT_EQ(doc->Cylinders[n].RodPosition, c.rodPosition);
    }
}

// Draws on a RecordingCanvas at zoom 1, not recording SVG.
struct CanvasRun {
    RecordingCanvas canvas;
    DrawState g;
    CanvasRun() {
        g.ActiveCanvas = &canvas;
        g.ZoomFactor = 1;
        g.SvgRecording = false;
    }
    // DrawState holds a pointer to the canvas beside it. A copied run would keep drawing on the
    // canvas of the run it came from, and would dangle once that run was gone.
    CanvasRun(const CanvasRun&) = delete;
    CanvasRun& operator=(const CanvasRun&) = delete;
};

// Keeps the recorded calls that start with "Polygon", in drawing order. The rfind from position 0
// is a prefix test, so a call that merely contains the word further on is not taken.
std::vector<std::string> Polygons(const RecordingCanvas& canvas) {
    std::vector<std::string> out;
    for (const std::string& call : canvas.Calls) {
        if (call.rfind("Polygon", 0) == 0) out.push_back(call);
    }
    return out;
}

// A recorded line reads like "596 393 596 407 000000 1 dotted copy". The spaces put around the
// style make it match a whole word inside the line, so a style standing first or last would not be
// found.
std::vector<std::string> LinesWithStyle(const RecordingCanvas& canvas, const std::string& style) {
    std::vector<std::string> out;
    for (const std::string& line : canvas.Lines()) {
        if (line.find(" " + style + " ") != std::string::npos) out.push_back(line);
    }
    return out;
}

// With X = 300 the outline at position 9 runs from 596.4 to 612, drawn at pixels 596 and 612, and
// the one at position 2 from 487.2 to 502.8, drawn at 487 and 503. Each position moves the rod end
// by 15.6: 187.2 + 7 × 15.6 = 296.4.
TEST(CylinderSymbol, DottedRodEndOutlinesAreOnTheCanvasOnly) {
    auto doc = EmptyDocument();
    const int n = AddCylinder(*doc, CylinderKind::DoubleActing, 300, 400);

    CanvasRun run;
    DrawCylinder(run.g, *doc, n, kBlack, false);
    const std::vector<std::string> dotted = LinesWithStyle(run.canvas, "dotted");
    // Outlines at positions 9 (X + 296.4 .. X + 312) and 2 (X + 187.2 .. X + 202.8).
    const std::vector<std::string> expected = {
        "596 393 596 407 000000 1 dotted copy", "612 393 612 407 000000 1 dotted copy",
        "596 393 612 393 000000 1 dotted copy", "596 407 612 407 000000 1 dotted copy",
        "487 393 487 407 000000 1 dotted copy", "503 393 503 407 000000 1 dotted copy",
        "487 393 503 393 000000 1 dotted copy", "487 407 503 407 000000 1 dotted copy",
    };
    EXPECT_EQ(dotted, expected);
    // The pen must be solid again after the outlines, or whatever is drawn next with this canvas
    // would come out dotted.
    EXPECT_EQ(run.canvas.Style(), PenStyle::Solid);

    // At p = 2 the rod end lies exactly on the right-hand dotted outline (X + 187.2 .. X + 202.8).
    const std::vector<std::string> solid = LinesWithStyle(run.canvas, "solid");
    for (const char* line :
         {"487 393 487 407 000000 1 solid copy", "503 393 503 407 000000 1 solid copy",
          "316 379 316 421 000000 1 solid copy",     // piston, X + 15.6
          "331 379 331 421 000000 1 solid copy"}) {  // and X + 31.2
        // Looks for these lines anywhere among the solid ones. The rest of the body may be drawn
        // in any order and is not pinned here.
        EXPECT_NE(std::find(solid.begin(), solid.end(), line), solid.end()) << line;
    }

    // The SVG has exactly the solid lines of the screen.
    CanvasRun svg;
    svg.g.SvgRecording = true;
    DrawCylinder(svg.g, *doc, n, kBlack, false);
    // The two extra entries are the opening and closing group lines. The size is unsigned, so
    // without this guard a list shorter than two would wrap round to a huge number in the
    // subtraction below.
    ASSERT_GE(svg.g.SvgLines.size(), 2u);
    EXPECT_EQ(svg.g.SvgLines.size() - 2, solid.size());
    EXPECT_TRUE(svg.canvas.Lines().empty());
    // Goes through all canvas calls and not just lines, so that even a switch of the pen to dotted
    // would be noticed while recording.
    for (const std::string& line : svg.canvas.Calls) {
        EXPECT_EQ(line.find("dotted"), std::string::npos) << line;
    }
}

TEST(CylinderSymbol, AtFullExtensionTheRodEndLiesOnTheLeftOutline) {
    auto doc = EmptyDocument();
    const int n = AddCylinder(*doc, CylinderKind::DoubleActing, 300, 400);
    // Position 9 puts the rod end at 300 + 296.4 and 300 + 312, the same pixels 596 and 612 as the
    // dotted outline. A different rounding for the rod and the outline would show as a double
    // edge.
    doc->Cylinders[n].RodPosition = 9;
    CanvasRun run;
    DrawCylinder(run.g, *doc, n, kBlack, false);
    const std::vector<std::string> solid = LinesWithStyle(run.canvas, "solid");
    for (const char* line :
         {"596 393 596 407 000000 1 solid copy", "612 393 612 407 000000 1 solid copy"}) {
        EXPECT_NE(std::find(solid.begin(), solid.end(), line), solid.end()) << line;
    }
}

TEST(CylinderSymbol, VerticalFormHasItsOutlinesAboveTheBody) {
    auto doc = EmptyDocument();
    const int n = AddCylinder(*doc, CylinderKind::Vertical, 300, 400);
    CanvasRun run;
    DrawCylinder(run.g, *doc, n, kBlack, false);
    const std::vector<std::string> expected = {
        "293 104 293 88 000000 1 dotted copy",  "307 104 307 88 000000 1 dotted copy",
        "293 104 307 104 000000 1 dotted copy", "293 88 307 88 000000 1 dotted copy",
        "293 213 293 197 000000 1 dotted copy", "307 213 307 197 000000 1 dotted copy",
        "293 213 307 213 000000 1 dotted copy", "293 197 307 197 000000 1 dotted copy",
    };
    EXPECT_EQ(LinesWithStyle(run.canvas, "dotted"), expected);
}

struct MarkCase {
    std::uint8_t kind;
    int marks;
};

// Each kind is drawn three times, in black, in white and in monochrome, on a fresh canvas so that
// calls do not mix. Kinds 3 and 7 show two marks and the other kinds in the table one.
TEST(CylinderSymbol, PortMarksByKindAndInk) {
    const MarkCase cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {4, 1}, {5, 1}, {6, 1}, {7, 2}};
    for (const MarkCase& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        auto doc = EmptyDocument();
        const int n = AddCylinder(*doc, CylinderKind{c.kind}, 300, 400);
        const CylinderRecord& r = doc->Cylinders[n];
        // Builds the text of the expected polygon call: a square reaching 1 unit to each side of
        // the port, with corners in the order bottom left, bottom right, top right, top left. Each
        // edge goes through ToPixel at zoom 1 by itself, because the drawn corners must match to
        // the pixel.
        auto square = [](float x, float y, const char* colour) {
            const int l = ToPixel(x - 1, 1), rt = ToPixel(x + 1, 1);
            const int t = ToPixel(y - 1, 1), b = ToPixel(y + 1, 1);
            return "Polygon " + std::to_string(l) + " " + std::to_string(b) + " " +
                   std::to_string(rt) + " " + std::to_string(b) + " " + std::to_string(rt) + " " +
                   std::to_string(t) + " " + std::to_string(l) + " " + std::to_string(t) +
                   " brush " + colour;
        };

        CanvasRun red;
        DrawCylinder(red.g, *doc, n, kBlack, false);
        // The vectors are compared in order, so the mark of port 1 has to be painted before that
        // of port 2.
        std::vector<std::string> expected = {square(r.PortXAt(1), r.PortYAt(1), "ff0000")};
        if (c.marks == 2) expected.push_back(square(r.PortXAt(2), r.PortYAt(2), "ff0000"));
        EXPECT_EQ(Polygons(red.canvas), expected);
        EXPECT_EQ(red.canvas.PenColor(), kWhite);  // the drawer leaves white ink
        EXPECT_EQ(red.canvas.FontColor(), kWhite);
        for (const std::string& line : red.canvas.Lines()) {
            EXPECT_NE(line.find(" 000000 "), std::string::npos) << line;
        }

        // White ink turns the marks white as well as the lines, so drawing a symbol again in white
        // leaves no red squares behind.
        CanvasRun white;
        DrawCylinder(white.g, *doc, n, kWhite, false);
        expected = {square(r.PortXAt(1), r.PortYAt(1), "ffffff")};
        if (c.marks == 2) expected.push_back(square(r.PortXAt(2), r.PortYAt(2), "ffffff"));
        EXPECT_EQ(Polygons(white.canvas), expected);
        EXPECT_EQ(white.canvas.PenColor(), kWhite);
        for (const std::string& line : white.canvas.Lines()) {
            EXPECT_NE(line.find(" ffffff "), std::string::npos) << line;
        }

        // Monochrome forces black ink, whatever ink is asked for, and paints no mark.
        CanvasRun mono;
        DrawCylinder(mono.g, *doc, n, kWhite, true);
        EXPECT_TRUE(Polygons(mono.canvas).empty());
        // Without this the loop below would also pass for a drawer that drew nothing.
        EXPECT_FALSE(mono.canvas.Lines().empty());
        for (const std::string& line : mono.canvas.Lines()) {
            EXPECT_NE(line.find(" 000000 "), std::string::npos) << line;
        }
        EXPECT_EQ(mono.canvas.PenColor(), kWhite);
    }
}

TEST(CylinderSymbol, MarksArePaintedWhileRecordingButNotWritten) {
    auto doc = EmptyDocument();
    const int n = AddCylinder(*doc, CylinderKind::Vertical, 300, 400);
    CanvasRun run;
    run.g.SvgRecording = true;
    DrawCylinder(run.g, *doc, n, kBlack, false);
    // The vertical kind is used because it has two marks, so both have to reach the canvas while
    // its lines are being recorded.
    EXPECT_EQ(Polygons(run.canvas).size(), 2u);
    for (const std::string& line : run.g.SvgLines) {
        EXPECT_TRUE(line == "<g>" || line == "</g>" || line.rfind("   <line ", 0) == 0) << line;
    }
}

// Kinds past 7 have no body to draw but are not rejected: the port 1 mark is still painted, and a
// recording still gets its opening and closing group lines with nothing between them.
TEST(CylinderSymbol, KindAboveSevenDrawsOnlyThePortOneMark) {
    for (const std::uint8_t kind : std::initializer_list<std::uint8_t>{8, 9, 100, 255}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        auto doc = EmptyDocument();
        const int n = AddCylinder(*doc, CylinderKind{kind}, 300, 400);
        CanvasRun run;
        DrawCylinder(run.g, *doc, n, kBlack, false);
        EXPECT_TRUE(run.canvas.Lines().empty());
        EXPECT_EQ(Polygons(run.canvas),
                  std::vector<std::string>{"Polygon 307 432 309 432 309 430 307 430 brush ff0000"});
        EXPECT_EQ(run.canvas.PenColor(), kWhite);

        CanvasRun svg;
        svg.g.SvgRecording = true;
        DrawCylinder(svg.g, *doc, n, kBlack, false);
        EXPECT_EQ(svg.g.SvgLines, (std::vector<std::string>{"<g>", "</g>"}));
    }
}

TEST(CylinderSymbol, NoGroupLinesWhenNotRecording) {
    auto doc = EmptyDocument();
    const int n = AddCylinder(*doc, CylinderKind::SpringReturn, 300, 400);
    CanvasRun run;
    DrawCylinder(run.g, *doc, n, kBlack, false);
    EXPECT_TRUE(run.g.SvgLines.empty());
}

// One cylinder is added, so record 1 is the one valid number; 0 and 2 are its neighbours.
// Recording is on to show that the number is refused before the group is opened, unlike an unknown
// kind, which leaves an empty group.
TEST(CylinderSymbol, RecordNumbersOutsideTheTableDrawNothing) {
    auto doc = EmptyDocument();
    AddCylinder(*doc, CylinderKind::DoubleActing, 300, 400);
    for (const int index : {0, -1, 2, 30, 31, 32767}) {
        CanvasRun run;
        run.g.SvgRecording = true;
        DrawCylinder(run.g, *doc, index, kBlack, false);
        EXPECT_TRUE(run.canvas.Calls.empty()) << index;
        EXPECT_TRUE(run.g.SvgLines.empty()) << index;
    }
}

// Runs 9 kinds × 3 positions × 4 coordinates, 108 combinations, each on a new document so that no
// damage carries over. The danger is the step from float to pixel: converting NaN, infinity or a
// value too large for an int is undefined behaviour in C++, so such values must be dealt with
// before the conversion.
TEST(CylinderSymbol, DamagedValuesStillDraw) {
    // Any byte values a damaged file may hold: extreme rod positions, huge and non-finite
    // coordinates. The drawer must not fault (the sanitizer build checks) and keeps its shape.
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const std::uint8_t kind :
         std::initializer_list<std::uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 200}) {
        for (const std::int16_t p : {std::int16_t{-32768}, std::int16_t{0}, std::int16_t{32767}}) {
            for (const float x : {0.0f, 3.0e38f, -inf, nan}) {
                auto doc = EmptyDocument();
                const int n = AddCylinder(*doc, CylinderKind{kind}, x, 400);
                CylinderRecord& r = doc->Cylinders[n];
                r.RodPosition = p;
                r.PortX[1] = nan;
                CanvasRun run;
                DrawCylinder(run.g, *doc, n, kBlack, false);
                CanvasRun svg;
                svg.g.SvgRecording = true;
                DrawCylinder(svg.g, *doc, n, kBlack, false);
                // Even when no coordinate makes sense the group must be closed again, or the lines
                // written after it would land inside it.
                EXPECT_EQ(svg.g.SvgLines.front(), "<g>");
                EXPECT_EQ(svg.g.SvgLines.back(), "</g>");
                EXPECT_EQ(run.canvas.PenColor(), kWhite);
            }
        }
    }
}

}  // namespace
}  // namespace zarn
