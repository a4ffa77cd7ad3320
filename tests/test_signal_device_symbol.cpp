#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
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

struct Extent {
    int MinX = 1 << 30, MinY = 1 << 30, MaxX = -(1 << 30), MaxY = -(1 << 30);
};

// The box around every line painted ("x1 y1 x2 y2 colour ..."); ellipses are left out.
Extent LineExtent(const RecordingCanvas& canvas) {
    Extent e;
    for (const std::string& line : canvas.Lines()) {
        std::istringstream in(line);
        int x1, y1, x2, y2;
        in >> x1 >> y1 >> x2 >> y2;
        e.MinX = std::min({e.MinX, x1, x2});
        e.MaxX = std::max({e.MaxX, x1, x2});
        e.MinY = std::min({e.MinY, y1, y2});
        e.MaxY = std::max({e.MaxY, y1, y2});
    }
    return e;
}

// Where the body, head and spring end up, at rest and actuated. The body of a device at
// (200, 100) moves 24 down (or right for kind 9) when actuated; the spring keeps its free end.
TEST(SignalDeviceSymbol, BodyAndSpringFollowTheActuatedState) {
    struct Case {
        const char* name;
        SignalKind kind;
        std::uint8_t actuated;
        int minX, maxX, minY, maxY;
        int ellipses;
    };
    const Case cases[] = {
        // Button top is the arc at y0 − 18; spring end at Y + 84 at rest and actuated.
        {"button at rest", SignalKind::PushButton, 1, 188, 212, 82, 184, 0},
        {"button actuated", SignalKind::PushButton, 2, 188, 212, 106, 184, 0},
        // A slot cleared by "Nouveau" stands at rest with the short spring.
        {"button cleared", SignalKind::PushButton, 0, 188, 212, 82, 160, 0},
        // The notched bar hangs 19.2 under the body and moves with it.
        {"detent at rest", SignalKind::PushButtonDetent, 1, 188, 212, 82, 167, 0},
        {"detent actuated", SignalKind::PushButtonDetent, 2, 188, 212, 106, 191, 0},
        // Rollers are ellipses; the stem tops at y0 − 12.
        {"roller at rest", SignalKind::RollerHorizontal, 1, 188, 212, 88, 184, 2},
        {"roller actuated", SignalKind::RollerHorizontal, 2, 188, 212, 112, 184, 2},
        {"unknown kind draws a roller", SignalKind{12}, 1, 188, 212, 88, 184, 2},
        {"vertical sensor at rest", SignalKind::RollerVertical, 1, 188, 284, 88, 112, 2},
        {"vertical sensor actuated", SignalKind::RollerVertical, 2, 212, 284, 88, 112, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = EmptyDocument();
        const int n = AddSignalDevice(*doc, c.kind, c.actuated, 200, 100);
        RecordingCanvas canvas;
        DrawState g = test::DrawOn(canvas);
        DrawSignalDevice(g, *doc, n, kBlack, false);
        const Extent e = LineExtent(canvas);
        EXPECT_EQ(e.MinX, c.minX);
        EXPECT_EQ(e.MaxX, c.maxX);
        EXPECT_EQ(e.MinY, c.minY);
        EXPECT_EQ(e.MaxY, c.maxY);
        EXPECT_EQ(test::CallsStartingWith(canvas, "Ellipse").size(),
                  static_cast<std::size_t>(c.ellipses));
    }
}

TEST(SignalDeviceSymbol, InkIsTheArgumentInBothModesAndBlackAfter) {
    struct Case {
        Color ink;
        bool monochrome;
    };
    // The placement check redraws a sensor in red with monochrome set: it must still be red.
    for (const Case& c : {Case{kWhite, false}, Case{kRed, true}, Case{kBlack, true}}) {
        SCOPED_TRACE(c.ink.Hex() + (c.monochrome ? " monochrome" : " colour"));
        for (SignalKind kind :
             {SignalKind::PushButton, SignalKind::RollerVertical, SignalKind::Or}) {
            auto doc = EmptyDocument();
            const int n = AddSignalDevice(*doc, kind, 1, 200, 100);
            RecordingCanvas canvas;
            DrawState g = test::DrawOn(canvas);
            DrawSignalDevice(g, *doc, n, c.ink, c.monochrome);
            ASSERT_FALSE(canvas.Lines().empty());
            for (const std::string& line : canvas.Lines())
                EXPECT_NE(line.find(" " + c.ink.Hex() + " 1 solid"), std::string::npos) << line;
            EXPECT_EQ(canvas.PenColor(), kBlack);
            EXPECT_EQ(canvas.FontColor(), kBlack);
        }
    }
}

TEST(SignalDeviceSymbol, LogicCellFontFollowsTheZoomBands) {
    struct Case {
        float zoom;
        int height;
    };
    const Case cases[] = {
        {0.8264f, 10}, {0.9091f, 10}, {1.0f, 16}, {1.1f, 16},
        {1.9f, 16},    {2.0f, 24},    {2.6f, 24}, {std::nextafter(2.6f, 3.0f), 48},
        {3.0f, 48},    {3.7975f, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        RecordingCanvas canvas;
        DrawState g = test::DrawOn(canvas, c.zoom);
        canvas.SetFontHeight(10);
        SetLogicCellFont(g);
        EXPECT_EQ(canvas.FontHeight(), c.height);
    }
}

// The sign is written in the band's height; an AND cell leaves height 8 behind, the other cells
// leave the band's height (or, below zoom 1, what the canvas had).
TEST(SignalDeviceSymbol, CellSignsAndTheFontLeftBehind) {
    struct Case {
        const char* name;
        SignalKind kind;
        float zoom;
        const char* text;
        int heightAfter;
    };
    const Case cases[] = {
        {"AND zoom 1", SignalKind::And, 1.0f, "TextOut 174 428 & height 16 colour 000000", 8},
        {"AND zoom 2", SignalKind::And, 2.0f, "TextOut 348 856 & height 24 colour 000000", 8},
        {"AND zoom 3", SignalKind::And, 3.0f, "TextOut 522 1284 & height 48 colour 000000", 8},
        {"OR zoom 1", SignalKind::Or, 1.0f, "TextOut 178 428 1 height 16 colour 000000", 16},
        {"OR below zoom 1", SignalKind::Or, 0.9091f, "TextOut 162 389 1 height 10 colour 000000",
         10},
        {"inhibition zoom 1.9", SignalKind::Inhibition, 1.9f,
         "TextOut 331 813 & height 16 colour 000000", 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = EmptyDocument();
        const int n = AddSignalDevice(*doc, c.kind, 1, 180.5f, 420.5f);
        RecordingCanvas canvas;
        DrawState g = test::DrawOn(canvas, c.zoom);
        canvas.SetFontHeight(10);
        DrawSignalDevice(g, *doc, n, kBlack, false);
        EXPECT_EQ(test::CallsStartingWith(canvas, "TextOut"), std::vector<std::string>{c.text});
        EXPECT_EQ(canvas.FontHeight(), c.heightAfter);
    }
}

TEST(SignalDeviceSymbol, InhibitionCellHasANegationCircle) {
    auto doc = EmptyDocument();
    const int n = AddSignalDevice(*doc, SignalKind::Inhibition, 1, 100, 50);
    RecordingCanvas canvas;
    DrawState g = test::DrawOn(canvas);
    DrawSignalDevice(g, *doc, n, kBlack, false);
    // Circle of radius 2.4 at (85.6, 68): box 83.2..88 by 65.6..70.4.
    EXPECT_EQ(test::CallsStartingWith(canvas, "Ellipse"),
              std::vector<std::string>{"Ellipse 83 66 88 70 pen 000000 brush ffffff"});
}

TEST(SignalDeviceSymbol, NumbersOutsideTheTableDrawNothing) {
    auto doc = EmptyDocument();
    AddSignalDevice(*doc, SignalKind::PushButton, 1, 100, 50);
    RecordingCanvas canvas;
    DrawState g = test::DrawOn(canvas);
    g.SvgRecording = true;
    for (int index : {0, 2, -1, 1000})
        DrawSignalDevice(g, *doc, index, kBlack, false);
    EXPECT_TRUE(canvas.Calls.empty());
    EXPECT_TRUE(g.SvgLines.empty());
}

}  // namespace
}  // namespace zarn
