/*
 * Checks how memories, sequencers and text labels are drawn by comparing text. Each test builds a
 * document, lets a draw function write through a DrawState into a RecordingCanvas, and compares
 * the recorded calls with strings or counts worked out by hand. The strings hold coordinates after
 * rounding, so a change in rounding, colour or call order shows as a mismatch. Several tests also
 * read the pen or font left on the canvas, because later drawing would start from it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "document/constructors.h"
#include "drawing/primitives.h"
#include "drawing/recording_canvas.h"
#include "drawing/symbols.h"
#include "fixtures.h"

namespace zarn {
namespace {

using test::EmptyDocument;

// The filled square of half-side d around (x, y) at zoom 1, as the canvas records it.
std::string Square(int x, int y, int d, Color color) {
    // The corners run lower left, lower right, upper right, upper left, with y growing downwards.
    // Square(100, 236, 1, c) gives 99 237, 101 237, 101 235, 99 235. The order matters because the
    // whole string is compared.
    auto n = [](int v) { return std::to_string(v); };
    return "Polygon " + n(x - d) + " " + n(y + d) + " " + n(x + d) + " " + n(y + d) + " " +
           n(x + d) + " " + n(y - d) + " " + n(x - d) + " " + n(y - d) + " brush " + color.Hex();
}

// A memory at (100, 200): ports at (64, 207.2), (64, 221.6), (136, 207.2), (100, 236); state dots
// at (114.4, 221.6) for state 1 and (114.4, 207.2) for state 2.
TEST(MemorySymbol, PortMarksAndStateDots) {
    // Both dots are squares of half-side 2 around a rounded centre. (114.4, 221.6) becomes (114,
    // 222), hence 112 to 116 and 220 to 224; 207.2 becomes 207, hence 205 to 209.
    const std::string lower1 = "Polygon 112 224 116 224 116 220 112 220 brush ";
    const std::string upper1 = "Polygon 112 209 116 209 116 205 112 205 brush ";
    auto marks = [](Color c) {
        return std::vector<std::string>{
            "Polygon 63 208 65 208 65 206 63 206 brush " + c.Hex(),
            "Polygon 63 223 65 223 65 221 63 221 brush " + c.Hex(),
            "Polygon 135 208 137 208 137 206 135 206 brush " + c.Hex(),
            Square(100, 236, 1, c),
        };
    };
    struct Case {
        const char* name;
        Color ink;
        bool monochrome;
        std::uint8_t state;
        // An empty list means that no port mark may be drawn, as in the monochrome cases.
        std::vector<std::string> marks;
        Color lower, upper;
    };
    const Case cases[] = {
        {"black, state 1", kBlack, false, 1, marks(kMagenta), kBlack, kWhite},
        {"black, state 2", kBlack, false, 2, marks(kMagenta), kWhite, kBlack},
        // Erasing whitens the marks but still paints the dot of the current state black.
        {"white, state 2", kWhite, false, 2, marks(kWhite), kWhite, kBlack},
        {"monochrome", kBlack, true, 1, {}, kBlack, kWhite},
        {"monochrome white", kWhite, true, 2, {}, kWhite, kBlack},
        {"palette ink", Color{15, 0, 0}, true, 0, {}, kWhite, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = EmptyDocument();
        const int n = AddMemory(*doc, c.state, 100, 200);
        RecordingCanvas canvas;
        DrawState g = test::DrawOn(canvas);
        DrawMemory(g, *doc, n, c.ink, c.monochrome);

        // Order is part of the check: the port marks, then the dot of state 1, then that of state
        // 2. Both dots are painted in each case, the inactive one white, so a redraw covers a dot
        // that was black before. State 0 leaves both white.
        std::vector<std::string> expected = c.marks;
        expected.push_back(lower1 + c.lower.Hex());
        expected.push_back(upper1 + c.upper.Hex());
        EXPECT_EQ(test::CallsStartingWith(canvas, "Polygon"), expected);

        // The body keeps the ink argument in both modes; the divider is dash-dot.
        const auto lines = canvas.Lines();
        ASSERT_EQ(lines.size(), 9u);
        for (const std::string& line : lines)
            EXPECT_NE(line.find(" " + c.ink.Hex() + " 1 "), std::string::npos) << line;
        EXPECT_EQ(lines[4], "71 214 129 214 " + c.ink.Hex() + " 1 dashdot copy");
        // The dash-dot style and the ink must not leak into the next symbol, so the pen has to end
        // up black and solid.
        EXPECT_EQ(canvas.PenColor(), kBlack);
        EXPECT_EQ(canvas.Style(), PenStyle::Solid);
    }
}

TEST(SequencerSymbol, ActiveStepDot) {
    struct Case {
        std::uint8_t current;
        std::vector<Color> dots;
    };
    const Case cases[] = {
        {0, {kWhite, kWhite, kWhite}},
        {2, {kWhite, kBlack, kWhite}},
        {3, {kWhite, kWhite, kBlack}},
    };
    // Dots of a sequencer at (50, 100) at x = 71.6 + 43.2(k − 1), y = 89.2.
    const int dotX[] = {72, 115, 158};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.current));
        auto doc = EmptyDocument();
        const int n = AddSequencer(*doc, 3, 50, 100);
        doc->Sequencers[n].CurrentStep = c.current;
        std::vector<std::string> expected;
        for (int k = 0; k < 3; ++k)
            expected.push_back(Square(dotX[k], 89, 2, c.dots[k]));

        // Drawn alone, the steps give their dots and no line, so a step change can be shown
        // without repainting the body. The whole symbol must record the same dots.
        RecordingCanvas alone;
        DrawState g = test::DrawOn(alone);
        DrawSequencerSteps(g, *doc, n);
        EXPECT_EQ(test::CallsStartingWith(alone, "Polygon"), expected);
        EXPECT_TRUE(alone.Lines().empty());

        RecordingCanvas whole;
        DrawState h = test::DrawOn(whole);
        DrawSequencer(h, *doc, n, false);
        EXPECT_EQ(test::CallsStartingWith(whole, "Polygon"), expected);
    }
}

// A sequencer is black whatever the flag and the ink left before.
TEST(SequencerSymbol, AlwaysBlack) {
    for (bool monochrome : {false, true}) {
        auto doc = EmptyDocument();
        const int n = AddSequencer(*doc, 2, 50, 100);
        RecordingCanvas canvas;
        DrawState g = test::DrawOn(canvas);
        // Red ink set beforehand shows that the sequencer chooses its own ink instead of
        // inheriting one.
        SetInk(g, kRed);
        DrawSequencer(g, *doc, n, monochrome);
        for (const std::string& line : canvas.Lines())
            EXPECT_NE(line.find(" 000000 1 "), std::string::npos) << line;
        EXPECT_EQ(canvas.PenColor(), kBlack);
    }
}

TEST(SequencerSymbol, DamagedStepCountStaysWithinEightSteps) {
    auto doc = EmptyDocument();
    const int n = AddSequencer(*doc, 8, 50, 100);
    // The record is built with 8 steps and then claims 200. Drawing has to stop at 8 dots and 72
    // lines.
    doc->Sequencers[n].StepCount = 200;
    doc->Sequencers[n].CurrentStep = 200;
    RecordingCanvas canvas;
    DrawState g = test::DrawOn(canvas);
    // The line count is read from g.SvgLines, so recording is switched on before the draw call.
    g.SvgRecording = true;
    DrawSequencer(g, *doc, n, false);
    EXPECT_EQ(test::CallsStartingWith(canvas, "Polygon").size(), 8u);
    // As a sound 8-step sequencer: the group, the head and end cells, 8 × 7 step lines, 6 stubs.
    EXPECT_EQ(g.SvgLines.size(), 2u + 8 + 56 + 6);
}

TEST(TextLabelSymbol, FontScalesWithZoomAndHeight) {
    struct Case {
        float zoom;
        std::int32_t height;
        // Font height while the text is written, and afterwards. The first fits 8 · zoom · height,
        // rounded, plus 4: zoom 1.0625 and height 2 give 17 + 4 = 21. The second fits 8 · zoom,
        // rounded, whatever the label's height.
        int during, after;
        // The position is rounded in document units and again after the zoom. At zoom 1.1, 130.5
        // becomes 130 and then 143, whereas scaling first would give 143.55 and so 144.
        const char* position;
    };
    // Label at (130.5, 77.5): x R(130.5) = 130; y R(77.5 − 6h − 4), 67.5 → 68 or 61.5 → 62.
    const Case cases[] = {
        {1.0f, 1, 12, 8, "130 68"},
        {1.0f, 2, 20, 8, "130 62"},
        {1.1f, 1, 13, 9, "143 75"},
        // 8 · 1.0625 = 8.5 goes to the even 8.
        {1.0625f, 1, 12, 8, "138 72"},
        {1.0625f, 2, 21, 8, "138 66"},
        {2.0f, 2, 36, 16, "260 124"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.zoom) + " height " + std::to_string(c.height));
        auto doc = EmptyDocument();
        const int n = AddTextLabel(*doc, 130.5f, 77.5f, "a<b>&'\"", c.height);
        RecordingCanvas canvas;
        DrawState g = test::DrawOn(canvas, c.zoom);
        DrawTextLabel(g, *doc, n, kRed);
        EXPECT_EQ(
            test::CallsStartingWith(canvas, "TextOut"),
            std::vector<std::string>{"TextOut " + std::string(c.position) + " a<b>&'\" height " +
                                     std::to_string(c.during) + " colour ff0000"});
        EXPECT_EQ(canvas.FontHeight(), c.after);
        EXPECT_EQ(canvas.PenColor(), kBlack);
        EXPECT_EQ(canvas.FontColor(), kBlack);
    }
}

TEST(TextLabelSymbol, DamagedRecordsStayInRange) {
    auto doc = EmptyDocument();
    const int longText = AddTextLabel(*doc, 10, 20, "", 1);
    // Text[0] holds the length. It claims 200, but drawing has to stop after the 16 letters a to
    // p.
    doc->TextLabels[longText].Text[0] = 200;
    for (int i = 1; i <= 16; ++i)
        doc->TextLabels[longText].Text[i] = static_cast<std::uint8_t>('a' + i - 1);
    // The height is capped at 32767 before 4 is added, hence 32771 below. Positions are held
    // between -32768 and 32767 instead of overflowing.
    const int tall = AddTextLabel(*doc, 10, 20, "x", INT32_MAX);
    const int far = AddTextLabel(*doc, 1e9f, -1e9f, "y", 1);

    RecordingCanvas canvas;
    DrawState g = test::DrawOn(canvas);
    DrawTextLabel(g, *doc, longText, kBlack);
    DrawTextLabel(g, *doc, tall, kBlack);
    DrawTextLabel(g, *doc, far, kBlack);
    DrawTextLabel(g, *doc, 4, kBlack);  // beyond the count: nothing
    EXPECT_EQ(test::CallsStartingWith(canvas, "TextOut"),
              (std::vector<std::string>{
                  "TextOut 10 10 abcdefghijklmnop height 12 colour 000000",
                  "TextOut 10 -32768 x height 32771 colour 000000",
                  "TextOut 32767 -32768 y height 12 colour 000000",
              }));
}

}  // namespace
}  // namespace zarn
