/*
 * Tests the drawing functions on three levels: the text written for SVG numbers and strings, the
 * calls and lines that reach a recording canvas, and the pixels that end up in a real image.
 * Drawing goes through a DrawState, which points to the active canvas and carries the zoom and the
 * SVG switch. With the switch on, lines, circles and text become SVG lines, while filled squares
 * are still painted on the canvas. The pixel tests mostly serve inverted drawing: a line's pixels
 * must be the same on a second pass for the picture to return.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

#include "drawing/image_canvas.h"
#include "drawing/primitives.h"
#include "drawing/recording_canvas.h"

namespace zarn {
namespace {

TEST(SvgText, Numbers) {
    // At most two decimals are kept and trailing zeros dropped, so 3.004 gives "3.00" and then
    // "3". Exact halves go away from zero, 0.125 giving 0.13. A small negative value keeps its
    // sign as "-0", whereas negative zero itself gives "0".
    const std::vector<std::pair<float, std::string>> cases = {
        {0.0f, "0"},
        {-0.0f, "0"},
        {12.5f, "12.5"},
        {100.0f, "100"},
        {0.25f, "0.25"},
        {3.004f, "3"},
        {-0.001f, "-0"},
        {7.0f, "7"},
        {-2.5f, "-2.5"},
        {0.125f, "0.13"},
        {-0.375f, "-0.38"},
        {307.8f, "307.8"},
        {130.6f, "130.6"},
        {0.005f, "0"} /* 0.004999... */,
        {1e10f, "10000000000"},
        {0.1f, "0.1"},
        {99.995f, "100"},
        {3.4028235e38f, "340282346638528859811704183484516925440"},
    };
    for (const auto& [v, text] : cases)
        EXPECT_EQ(SvgNumber(v), text) << v;
}

// The low 16 bits are read as a signed number: 65535 has all of them set and gives -1, and 70000
// gives 70000 - 65536 = 4464.
TEST(SvgText, IntegersKeepTheLow16Bits) {
    EXPECT_EQ(SvgInteger(12), "12");
    EXPECT_EQ(SvgInteger(800), "800");
    EXPECT_EQ(SvgInteger(65535), "-1");
    EXPECT_EQ(SvgInteger(70000), "4464");
    EXPECT_EQ(SvgInteger(-5), "-5");
}

TEST(SvgText, XmlEscapeFiveEntities) {
    // The last byte, above the ASCII range, has to pass through unchanged.
    EXPECT_EQ(XmlEscape("a<b>&'\"z\xe9"), "a&lt;b&gt;&amp;&apos;&quot;z\xe9");
}

// The pixel is the coordinate times the zoom, with ties going to the even neighbour: 1.25 x 2 =
// 2.5 gives 2, while 1.75 x 2 = 3.5 gives 4. Changing the rounding would shift drawings by a
// pixel.
TEST(ViewTransform, RoundsHalvesToEven) {
    EXPECT_EQ(ToPixel(1.25f, 2.0f), 2);
    EXPECT_EQ(ToPixel(1.75f, 2.0f), 4);
    EXPECT_EQ(ToPixel(2.5f, 1.0f), 2);
    EXPECT_EQ(ToPixel(3.5f, 1.0f), 4);
    EXPECT_EQ(ToPixel(-2.5f, 1.0f), -2);
    EXPECT_EQ(ToPixel(100.0f, 1.1f), 110);     // 1.1f is slightly above 1.1
    EXPECT_EQ(ToPixel(3e38f, 3.0f), 1 << 30);  // far outside any surface: clamped
}

// A drawing state bound to its own recording canvas. The state holds the canvas's address, so a
// copied Recorder would still draw on the first one's canvas.
struct Recorder {
    RecordingCanvas canvas;
    DrawState g;
    explicit Recorder(bool svg = true, float zoom = 1.0f) {
        g.ActiveCanvas = &canvas;
        g.ZoomFactor = zoom;
        g.SvgRecording = svg;
    }
};

TEST(Primitives, SvgLinesOfEachElement) {
    Recorder r(true, 2.0f);
    // SVG coordinates are zoomed but not rounded to pixels: 1.25 at zoom 2 stays 2.5.
    DrawLine(r.g, 1.25f, 2, 3, 4);
    DrawCircle(r.g, 10, 20, 5);
    r.canvas.SetFontHeight(12);
    // The text's place is not zoomed: x stays 5, and y is 6 plus the font height 12, which gives
    // 18.
    DrawText(r.g, 5, 6, "a<b");
    const std::vector<std::string> expected = {
        R"(   <line x1= "2.5" y1= "4" x2 ="6" y2= "8"  stroke="black"    />)",
        R"(   <ellipse cx= "20" cy= "40" rx = "10" ry= "10"  fill="none" stroke="black"  stroke-width="1"  />)",
        R"(   <text x= "5" y= "18" style="font-size:12">a&lt;b</text>)",
    };
    EXPECT_EQ(r.g.SvgLines, expected);
    // Nothing but the font setting reached the canvas.
    EXPECT_EQ(r.canvas.Calls, std::vector<std::string>{"FontHeight 12"});
}

TEST(Primitives, FilledSquaresArePaintedWhileRecording) {
    Recorder r(true, 1.0f);
    FillSquare(r.g, kRed, 10, 20);
    // Reaches one unit each way from its centre. Across, 9.5 and 11.5 round to the even 10 and 12,
    // so the square stays two pixels wide; down, it runs from 19 to 21. The larger square above
    // reaches two units, 8 to 12. After each, the brush is cleared and the ink goes back to black.
    FillSmallSquare(r.g, kMagenta, 10.5f, 20);
    EXPECT_TRUE(r.g.SvgLines.empty());
    const std::vector<std::string> expected = {"PenColor ff0000",
                                               "FontColor ff0000",
                                               "Brush solid ff0000",
                                               "Polygon 8 22 12 22 12 18 8 18 brush ff0000",
                                               "Brush clear ff0000",
                                               "PenColor 000000",
                                               "FontColor 000000",
                                               "PenColor ff00ff",
                                               "FontColor ff00ff",
                                               "Brush solid ff00ff",
                                               "Polygon 10 21 12 21 12 19 10 19 brush ff00ff",
                                               "Brush clear ff00ff",
                                               "PenColor 000000",
                                               "FontColor 000000"};
    EXPECT_EQ(r.canvas.Calls, expected);
}

TEST(Primitives, CompositeFiguresInOrder) {
    Recorder r;
    // The sides come out as left, right, top and bottom. The order is checked because it is also
    // the order of the lines in the SVG.
    DrawRect(r.g, 1, 2, 3, 4);
    // The flat side runs 3.12 either way from x = 10 and the point lies 5.3 below it, at y = 25.3,
    // since y grows downwards.
    DrawTriangleDown(r.g, 10, 20);
    const std::vector<std::string> expected = {
        R"(   <line x1= "1" y1= "2" x2 ="1" y2= "4"  stroke="black"    />)",
        R"(   <line x1= "3" y1= "2" x2 ="3" y2= "4"  stroke="black"    />)",
        R"(   <line x1= "1" y1= "2" x2 ="3" y2= "2"  stroke="black"    />)",
        R"(   <line x1= "1" y1= "4" x2 ="3" y2= "4"  stroke="black"    />)",
        R"(   <line x1= "6.88" y1= "20" x2 ="13.12" y2= "20"  stroke="black"    />)",
        R"(   <line x1= "6.88" y1= "20" x2 ="10" y2= "25.3"  stroke="black"    />)",
        R"(   <line x1= "13.12" y1= "20" x2 ="10" y2= "25.3"  stroke="black"    />)",
    };
    EXPECT_EQ(r.g.SvgLines, expected);
}

TEST(Primitives, ZigzagsRunBackwardWhenNotForward) {
    Recorder r(false);
    // The length is 130 - 100 = 30, split into six strokes of 5. Not forward, they run from x =
    // 100 down to 70 and not up to 130, swinging half of 10 either side of y = 50.
    DrawZigzagH(r.g, false, 100, 50, 130, 10);
    const auto lines = r.canvas.Lines();
    ASSERT_EQ(lines.size(), 6u);
    // The trailing 0 is the first digit of the colour, so the fourth coordinate is matched whole.
    EXPECT_EQ(lines.front().substr(0, 14), "100 45 95 55 0");
    EXPECT_EQ(lines.back().substr(0, 11), "75 55 70 45");
    r.canvas.Clear();
    DrawZigzagV(r.g, true, 0, 0, 30, 12);
    EXPECT_EQ(r.canvas.Lines().front().substr(0, 10), "-6 0 6 5 0");
}

TEST(Primitives, ArcOfTwentySegmentsCounterClockwise) {
    Recorder r(false);
    // Angles are in degrees with 0 to the right. As y grows downwards, 90 degrees lies above the
    // centre, at y = 100 - 10 = 90.
    DrawArc(r.g, 100, 100, 0, 90, 10);
    const auto lines = r.canvas.Lines();
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines.front().substr(0, 9), "110 100 1");  // starts to the right
    EXPECT_NE(lines.back().find(" 100 90 000000"), std::string::npos)
        << lines.back();  // ends above
}

TEST(Primitives, DashDotLineRestoresTheSolidPen) {
    Recorder r(false);
    DrawDashDotLine(r.g, 0, 0, 10, 0);
    EXPECT_EQ(r.canvas.Lines(), std::vector<std::string>{"0 0 10 0 000000 1 dashdot copy"});
    // If the pen stayed dashed, the lines drawn afterwards would be dashed as well.
    EXPECT_EQ(r.canvas.Style(), PenStyle::Solid);
}

// ---- Pixels on the real canvas ----

struct Surface {
    // A small white image at zoom one, so that coordinates in the tests are pixel positions.
    ImageCanvas canvas{60, 40};
    DrawState g;
    Surface() {
        g.ActiveCanvas = &canvas;
        g.ZoomFactor = 1.0f;
    }
    // The mask drops the alpha byte, so colours compare as plain red, green and blue.
    QRgb At(int x, int y) { return canvas.Image().pixel(x, y) & 0xFFFFFF; }
};

TEST(ImageCanvasPixels, LineLeavesItsEndPixel) {
    Surface s;
    SetInk(s.g, kBlack);
    // Paints x from 5 to 14 and leaves 15 white. Lines joined end to end therefore do not paint
    // their shared pixel twice, which would cancel it in invert mode.
    DrawLine(s.g, 5, 5, 15, 5);
    EXPECT_EQ(s.At(5, 5), 0x000000u);
    EXPECT_EQ(s.At(14, 5), 0x000000u);
    EXPECT_EQ(s.At(15, 5), 0xFFFFFFu);
    EXPECT_EQ(s.At(10, 6), 0xFFFFFFu);  // one pixel wide
    // Drawn the other way, the line covers the other end.
    DrawLine(s.g, 15, 8, 5, 8);
    EXPECT_EQ(s.At(5, 8), 0xFFFFFFu);
    EXPECT_EQ(s.At(6, 8), 0x000000u);
    EXPECT_EQ(s.At(15, 8), 0x000000u);
    DrawLine(s.g, 30, 20, 30, 10);
    EXPECT_EQ(s.At(30, 10), 0xFFFFFFu);
    EXPECT_EQ(s.At(30, 20), 0x000000u);
    // An oblique line leaves its end pixel too.
    DrawLine(s.g, 40, 10, 44, 14);
    EXPECT_EQ(s.At(40, 10), 0x000000u);
    EXPECT_EQ(s.At(43, 13), 0x000000u);
    EXPECT_EQ(s.At(44, 14), 0xFFFFFFu);
}

// ---- One line on a fresh canvas, in every direction ----

using Pixel = std::pair<int, int>;

// The longest offset from the middle with these constants, apart from the far-off line, is 12, so
// pixels stay between 4 and 28, well inside the 32.
constexpr int kSide = 32, kMid = 16;

std::set<Pixel> PixelsNotWhite(const QImage& image) {
    std::set<Pixel> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) out.insert({x, y});
    return out;
}

// The pixels of one black LineTo from the middle of a white surface.
std::set<Pixel> LinePixels(int dx, int dy, PenStyle style = PenStyle::Solid, int width = 1,
                           PenMode mode = PenMode::Copy, int passes = 1) {
    // A new canvas for each call, so the pixels returned come from this line alone.
    ImageCanvas canvas{kSide, kSide};
    canvas.SetPenColor(kBlack);
    canvas.SetPenStyle(style, width);
    canvas.SetPenMode(mode);
    for (int pass = 0; pass < passes; ++pass) {
        // Repeated on each pass, because LineTo leaves the pen at the far end and the second pass
        // must cover the same pixels.
        canvas.MoveTo(kMid, kMid);
        canvas.LineTo(kMid + dx, kMid + dy);
    }
    return PixelsNotWhite(canvas.Image());
}

// All 168 offsets within six pixels, without (0, 0): there the start would also be the end, and
// the start must be painted while the end must not.
std::vector<Pixel> Directions() {
    std::vector<Pixel> out;
    for (int dx = -6; dx <= 6; ++dx)
        for (int dy = -6; dy <= 6; ++dy)
            if (dx != 0 || dy != 0) out.push_back({dx, dy});
    return out;
}

// True for the eight neighbours of a pixel and for the pixel itself.
bool Touch(Pixel a, Pixel b) {
    return std::abs(a.first - b.first) <= 1 && std::abs(a.second - b.second) <= 1;
}

TEST(ImageCanvasPixels, EveryDirectionPaintsItsStartAndNotItsEnd) {
    for (const auto& [dx, dy] : Directions()) {
        SCOPED_TRACE(testing::Message() << "dx " << dx << " dy " << dy);
        const Pixel start{kMid, kMid}, end{kMid + dx, kMid + dy};
        std::set<Pixel> left = LinePixels(dx, dy);
        EXPECT_TRUE(left.count(start));
        EXPECT_FALSE(left.count(end));
        // One pixel for each step along the longer axis: an offset of (6, 3) paints six, with none
        // doubled at a change of row.
        ASSERT_EQ(static_cast<int>(left.size()), std::max(std::abs(dx), std::abs(dy)));
        // One 8-neighbour path from the start that ends next to the end pixel.
        Pixel at = start;
        left.erase(at);
        // Walks from the start to any remaining neighbour, removing one pixel a round, so the loop
        // ends. A gap leaves pixels with no neighbour and fails the assertion.
        while (!left.empty()) {
            const auto next =
                std::find_if(left.begin(), left.end(), [&](Pixel p) { return Touch(p, at); });
            ASSERT_NE(next, left.end()) << "gap after " << at.first << "," << at.second;
            at = *next;
            left.erase(next);
        }
        EXPECT_TRUE(Touch(at, end));
        // A line and its reverse share every pixel but their ends.
        std::set<Pixel> forward = LinePixels(dx, dy), backward;
        // The reverse line also starts in the middle, so it is shifted by (dx, dy) to lie on the
        // first. For (6, 0) the first covers x 16 to 21 and the shifted one 17 to 22; adding the
        // end each leaves out makes both 16 to 22.
        for (const auto& [x, y] : LinePixels(-dx, -dy))
            backward.insert({x + dx, y + dy});
        forward.insert(end);
        backward.insert(start);
        EXPECT_EQ(forward, backward);
    }
}

TEST(ImageCanvasPixels, InvertedLinesInvertEachPixelOnce) {
    for (const auto& [dx, dy] : Directions()) {
        SCOPED_TRACE(testing::Message() << "dx " << dx << " dy " << dy);
        // Inverted white is black, so one inverted pass must look like a black line. A pixel hit
        // twice in the pass would be white again and missing from the set.
        EXPECT_EQ(LinePixels(dx, dy, PenStyle::Solid, 1, PenMode::Invert), LinePixels(dx, dy));
        EXPECT_TRUE(LinePixels(dx, dy, PenStyle::Solid, 1, PenMode::Invert, 2).empty());
        EXPECT_TRUE(LinePixels(dx, dy, PenStyle::Dotted, 1, PenMode::Invert, 2).empty());
        EXPECT_TRUE(LinePixels(dx, dy, PenStyle::Solid, 2, PenMode::Invert, 2).empty());
    }
}

TEST(ImageCanvasPixels, DashesCountFromTheStartBothWays) {
    struct Case {
        PenStyle style;
        int dx, dy;
        std::vector<int> onSteps;  // pixels from the start, along the major axis
    };
    // Twelve steps are painted, numbered 0 to 11. Dotted is one on and two off. Dash-dot is four
    // on, two off, one on, two off, a period of nine, so steps 9 to 11 begin the next dash.
    const Case cases[] = {
        {PenStyle::Dotted, 12, 0, {0, 3, 6, 9}},
        {PenStyle::Dotted, -12, 0, {0, 3, 6, 9}},
        {PenStyle::Dotted, 0, -12, {0, 3, 6, 9}},
        {PenStyle::Dotted, -12, 4, {0, 3, 6, 9}},
        {PenStyle::Dotted, 4, -12, {0, 3, 6, 9}},
        {PenStyle::DashDot, 12, 12, {0, 1, 2, 3, 6, 9, 10, 11}},
        {PenStyle::DashDot, -12, -12, {0, 1, 2, 3, 6, 9, 10, 11}},
        {PenStyle::DashDot, -3, -12, {0, 1, 2, 3, 6, 9, 10, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
        // Steps are counted along the longer axis, with the sign making them grow away from the
        // start. For a line running left, x = 13 gives (13 - 16) x -1 = 3.
        const bool shallow = std::abs(c.dx) >= std::abs(c.dy);
        const int sign = (shallow ? c.dx : c.dy) > 0 ? 1 : -1;
        std::vector<int> steps;
        for (const auto& [x, y] : LinePixels(c.dx, c.dy, c.style))
            steps.push_back(((shallow ? x : y) - kMid) * sign);
        // The set is ordered by x, then y, so a line running left or up yields its steps in
        // descending order.
        std::sort(steps.begin(), steps.end());
        EXPECT_EQ(steps, c.onSteps);
    }
}

TEST(ImageCanvasPixels, TwoPixelPenStaysWide) {
    // The two-pixel pen of power lines keeps its square ends, whichever way it runs.
    for (const auto& [dx, dy] : {Pixel{6, 0}, Pixel{-6, 0}, Pixel{-6, 3}, Pixel{2, -6}}) {
        SCOPED_TRACE(testing::Message() << "dx " << dx << " dy " << dy);
        const std::set<Pixel> wide = LinePixels(dx, dy, PenStyle::Solid, 2);
        // The wide pen covers at least twice the pixels of the thin one and, unlike it, paints the
        // end pixel too.
        EXPECT_GE(wide.size(), 2 * LinePixels(dx, dy).size());
        EXPECT_TRUE(wide.count({kMid, kMid}));
        EXPECT_TRUE(wide.count({kMid + dx, kMid + dy}));
    }
}

TEST(ImageCanvasPixels, LineFromFarOffTheSurfaceKeepsItsDashes) {
    // Only the pixels on the surface are stepped, with the pattern still counted from the start.
    ImageCanvas canvas{kSide, kSide};
    canvas.SetPenStyle(PenStyle::Dotted, 1);
    // The line is 2^31 pixels long, one more than a 32-bit int can hold, and its two ends lie at
    // the limit of ToPixel's clamping. Stepping through all of it would also take far too long.
    canvas.MoveTo(1 << 30, kMid);
    canvas.LineTo(-(1 << 30), kMid);
    std::set<Pixel> dots;
    // Pixel x is step 2^30 - x from the start, and dots fall on multiples of three. As 2^30 leaves
    // 1 when divided by 3, these are x = 1, 4, 7 and so on up to 31.
    for (int x = 0; x < kSide; ++x)
        if (((1 << 30) - x) % 3 == 0) dots.insert({x, kMid});
    EXPECT_EQ(PixelsNotWhite(canvas.Image()), dots);
}

TEST(ImageCanvasPixels, InvertTwiceRestoresThePicture) {
    Surface s;
    SetInk(s.g, kRed);
    DrawLine(s.g, 0, 10, 60, 10);
    FillSquare(s.g, kGreen, 30, 10);
    const QImage before = s.canvas.Image().copy();
    SetPenMode(s.g, PenMode::Invert);
    for (int pass = 0; pass < 2; ++pass) {
        DrawRect(s.g, 5, 5, 40, 30);
        DrawLine(s.g, 0, 0, 59, 39);
        DrawArc(s.g, 30, 20, 0, 360, 36.0f / 7);
        // Checked after the first pass only: without it, the test would also pass if nothing were
        // drawn at all.
        if (pass == 0) {
            EXPECT_NE(s.canvas.Image(), before);
        }
    }
    SetPenMode(s.g, PenMode::Copy);
    EXPECT_EQ(s.canvas.Image(), before);
}

TEST(ImageCanvasPixels, FreshCanvasFillsCirclesUntilTheFirstSquare) {
    Surface s;
    s.canvas.Resize(60, 40);
    SetInk(s.g, kBlack);
    DrawLine(s.g, 0, 20, 60, 20);  // a line under the circle
    DrawCircle(s.g, 20, 20, 8);    // solid white brush: covers the line
    EXPECT_EQ(s.At(20, 20), 0xFFFFFFu);
    // FillSmallSquare ends by clearing the brush, as its recorded calls above show, so the next
    // circle has no filling and the black line at its centre stays visible.
    FillSmallSquare(s.g, kRed, 55, 5);  // from here on, hollow
    DrawCircle(s.g, 40, 20, 8);
    EXPECT_EQ(s.At(40, 20), 0x000000u);
    EXPECT_EQ(s.At(55, 5), 0xFF0000u);
}

TEST(ImageCanvasPixels, ClearSurfaceWipesEverythingAndLeavesWhiteInk) {
    Surface s;
    SetInk(s.g, kBlack);
    DrawLine(s.g, 0, 39, 59, 39);
    // With the line on the bottom row, this square puts ink by the top and right edges, so a wipe
    // that stopped short of the borders would be noticed.
    FillSquare(s.g, kRed, 58, 2);
    ClearSurface(s.g);
    QImage white(60, 40, QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_EQ(s.canvas.Image(), white);
}

}  // namespace
}  // namespace zarn
