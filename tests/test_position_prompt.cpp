/*
 * Checks the outline shown while the user picks a position, and the prompt that moves it until a
 * click or a cancel. Events are queued on the scripted host first, and PromptPosition then
 * consumes them in order. Most checks read the lines back from a recording canvas as numbers, so
 * that drawing and erasing can be compared segment by segment. The last test uses a real image
 * instead, because inverted drawing is correct only if the pixels under it come back.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <climits>
#include <initializer_list>
#include <sstream>

#include "drawing/primitives.h"
#include "editing/position_prompt.h"
#include "scripted_session.h"

namespace zarn {
namespace {

using test::ScriptedSession;

// Starts inside out, so the first point replaces all four sides through min and max. With no lines
// it stays that way and equals no expected box.
struct Box {
    int Left = INT_MAX, Top = INT_MAX, Right = INT_MIN, Bottom = INT_MIN;
    friend bool operator==(const Box&, const Box&) = default;
};

// Lets the test library print a readable box when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << b.Left << ", " << b.Top << ")-(" << b.Right << ", " << b.Bottom << ")";
}

struct DrawnLine {
    int X1, Y1, X2, Y2;
    bool Invert;
    friend bool operator==(const DrawnLine&, const DrawnLine&) = default;
};

// Turns the canvas's text back into numbers. A line reads like "0 0 10 0 000000 1 dashdot copy":
// four coordinates, colour, width, style and mode.
std::vector<DrawnLine> LinesOf(const RecordingCanvas& canvas) {
    std::vector<DrawnLine> lines;
    for (const std::string& text : canvas.Lines()) {
        std::istringstream in(text);
        DrawnLine l{};
        // Colour, width and style are read merely to reach the mode, the eighth word; they are
        // then dropped.
        std::string colour, width, style, mode;
        in >> l.X1 >> l.Y1 >> l.X2 >> l.Y2 >> colour >> width >> style >> mode;
        l.Invert = mode == "invert";
        lines.push_back(l);
    }
    return lines;
}

Box BoundsOf(const std::vector<DrawnLine>& lines) {
    Box b;
    for (const DrawnLine& l : lines) {
        b.Left = std::min({b.Left, l.X1, l.X2});
        b.Right = std::max({b.Right, l.X1, l.X2});
        b.Top = std::min({b.Top, l.Y1, l.Y2});
        b.Bottom = std::max({b.Bottom, l.Y1, l.Y2});
    }
    return b;
}

// The prompt draws an outline and later erases it by drawing it again, so with a single position
// the first half of the lines is the drawing and the second the erasing.
std::vector<DrawnLine> FirstHalf(const std::vector<DrawnLine>& lines) {
    return {lines.begin(), lines.begin() + static_cast<long>(lines.size() / 2)};
}

TEST(DrawPlacementPreview, OutlineOfEachKind) {
    // The upright outlines are the level ones given a quarter turn about the position. For kind 0
    // the level box spans x 0 to 156 and y -21 to 52 from (200, 300); turned, x spans -21 to 52
    // and y -156 to 0, which gives (179, 144)-(252, 300).
    const struct {
        std::uint8_t Kind;
        bool Vertical;
        std::size_t Segments;
        Box Bounds;  // around the position (200, 300)
    } cases[] = {
        {0, false, 5, {200, 279, 356, 352}},
        {0, true, 5, {179, 144, 252, 300}},
        {1, false, 10, {200, 254, 308, 346}},
        {7, false, 3 + 20, {150, 278, 250, 348}},
        {7, true, 3 + 20, {178, 250, 248, 350}},
        {15, false, 4, {171, 300, 229, 329}},
        {CodeOf(PreviewKind::LogicCell), false, 4 + 2, {150, 300, 250, 324}},
        // Junctions, sequencers, labels and any other value share the cross.
        {10, false, 2, {180, 280, 220, 320}},
        {11, false, 2, {180, 280, 220, 320}},
        {16, false, 2, {180, 280, 220, 320}},
        {17, false, 2, {180, 280, 220, 320}},
        {2, false, 2, {180, 280, 220, 320}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.Kind) << (c.Vertical ? " vertical" : ""));
        ScriptedSession t;
        // Cylinders and sensors each have their own flag in the session, so the flag is set for
        // the kind under test and the other stays off.
        t.S->PreviewVerticalCylinder = c.Vertical && c.Kind == 0;
        t.S->PreviewVerticalSensor = c.Vertical && c.Kind == 7;
        DrawPlacementPreview(*t.S, 200, 300, PreviewKind{c.Kind});
        const auto lines = LinesOf(t.Recording);
        EXPECT_EQ(lines.size(), c.Segments);
        EXPECT_EQ(BoundsOf(lines), c.Bounds);
        EXPECT_TRUE(std::all_of(lines.begin(), lines.end(), [](auto& l) { return l.Invert; }));
        // The preview must put copy mode back, or whatever is drawn next would invert the picture.
        EXPECT_EQ(t.Recording.Mode(), PenMode::Copy);
    }
}

TEST(DrawPlacementPreview, SuppliesShowASmallCircle) {
    for (const std::uint8_t kind : std::initializer_list<std::uint8_t>{3, 4}) {
        ScriptedSession t;
        DrawPlacementPreview(*t.S, 200, 300, PreviewKind{kind});
        EXPECT_TRUE(t.Recording.Lines().empty());
        // A circle is no line, so the raw calls are compared. Radius 5 about (200, 300) gives the
        // corners 195, 295 and 205, 305, and the mode changes must enclose the drawing.
        const std::vector<std::string> expected = {
            "PenMode invert", "Ellipse 195 295 205 305 pen 000000 brush ffffff", "PenMode copy"};
        EXPECT_EQ(t.Recording.Calls, expected);
    }
}

TEST(PromptPosition, ClickWithoutMovingDrawsOnceAndErasesOnce) {
    ScriptedSession t;
    // The mouse already rests where the button will be pressed, so no move is involved.
    t.Input().MouseX = 200, t.Input().MouseY = 300;
    t.Host.Press(MouseButton::Left, 200, 300);
    EXPECT_EQ(PromptPosition(*t.S, t.Host, PreviewKind::Valve), (PromptedPosition{200, 300}));
    const auto lines = LinesOf(t.Recording);
    ASSERT_EQ(lines.size(), 20u);
    // The outline has ten segments, drawn and then repeated. Inverting the same pixels a second
    // time is what erases them, so both halves must match exactly.
    EXPECT_EQ(FirstHalf(lines), (std::vector<DrawnLine>(lines.begin() + 10, lines.end())));
    // Hidden while waiting, shown again as the arrow; copy mode and black ink on return.
    EXPECT_EQ(t.Host.PointerShown, (std::vector<bool>{false, true}));
    EXPECT_EQ(t.Host.Cursors.back(), CursorShape::Arrow);
    EXPECT_EQ(t.Recording.Mode(), PenMode::Copy);
    EXPECT_EQ(t.Recording.PenColor(), kBlack);
}

TEST(PromptPosition, MovesCarryThePreviewAndTheClickPlaceDecides) {
    ScriptedSession t;
    t.Input().MouseX = 100, t.Input().MouseY = 100;
    t.Host.Move(150, 120).Tick().Press(MouseButton::Left, 160, 130);
    EXPECT_EQ(PromptPosition(*t.S, t.Host, PreviewKind::TextLabel), (PromptedPosition{160, 130}));
    // The cross reaches 20 pixels each way, so (100, 100) gives 80 to 120. A move first repeats
    // the old cross to erase it and then draws the new one; a missing repeat would leave a trail.
    const std::vector<DrawnLine> expected = {
        {80, 100, 120, 100, true},  {100, 80, 100, 120, true},   // drawn at entry
        {80, 100, 120, 100, true},  {100, 80, 100, 120, true},   // erased
        {130, 120, 170, 120, true}, {150, 100, 150, 140, true},  // the tick leaves it alone
        {130, 120, 170, 120, true}, {150, 100, 150, 140, true},
    };
    EXPECT_EQ(LinesOf(t.Recording), expected) << "the press ends it without drawing at (160, 130)";
}

TEST(PromptPosition, CancelGivesNothingAndLeavesTheLastMousePosition) {
    for (const bool escape : {false, true}) {
        ScriptedSession t;
        // The prompt must clear this flag on entry. Otherwise it would return at once, before the
        // queued move, and the mouse would not be at (40, 50) below.
        t.Input().RightClick = 1;  // an earlier cancel does not count
        t.Host.Move(40, 50);
        if (escape)
            t.Host.Escape();
        else
            t.Host.Press(MouseButton::Right, 40, 50);
        EXPECT_FALSE(PromptPosition(*t.S, t.Host, PreviewKind::Memory).has_value());
        EXPECT_EQ(t.Input().MouseX, 40);
        EXPECT_EQ(t.Input().MouseY, 50);
        EXPECT_TRUE(t.Host.PointerVisible);
    }
}

TEST(PromptPosition, BothButtonsTogetherAccept) {
    ScriptedSession t;
    // Sets both flags in one step while the prompt waits. Acceptance has to win over cancelling.
    t.Host.Then([](Session& s) { s.Input.LeftClick = s.Input.RightClick = 1; });
    EXPECT_TRUE(PromptPosition(*t.S, t.Host, PreviewKind::PowerJunction).has_value());
}

TEST(PromptPosition, PositionIsInSurfacePixelsAndThePreviewIsZoomed) {
    ScriptedSession t;
    // The zoom is about 1.21, so the cross centred on 100 is drawn at 121 with ends at 80 x 1.21 =
    // 96.8, or 97, and 120 x 1.21 = 145.2, or 145. The position returned is still 100, in unzoomed
    // mouse pixels.
    t.S->Draw.ZoomFactor = static_cast<float>(1.1f * 1.1L);
    t.Input().MouseX = 100, t.Input().MouseY = 100;
    t.Host.Click(100, 100);
    EXPECT_EQ(PromptPosition(*t.S, t.Host, PreviewKind::TextLabel), (PromptedPosition{100, 100}));
    EXPECT_EQ(FirstHalf(LinesOf(t.Recording)),
              (std::vector<DrawnLine>{{97, 121, 145, 121, true}, {121, 97, 121, 145, true}}));
}

// The preview is drawn over the picture with the pixels inverted, so the picture must come back
// exactly, whatever the outline and however the mouse went.
TEST(PromptPosition, PictureIsExactlyRestored) {
    for (const std::uint8_t kind :
         std::initializer_list<std::uint8_t>{0, 1, 3, 7, 15, CodeOf(PreviewKind::LogicCell), 16}) {
        SCOPED_TRACE(int(kind));
        ScriptedSession t(ScriptedSession::Surface::Image);
        DrawState& g = t.S->Draw;
        g.ZoomFactor = 1.1f;
        // Something under the preview: colour, text, filled squares and a circle.
        SetInk(g, kRed);
        for (int i = 0; i < 30; ++i)
            DrawLine(g, 10.0f * static_cast<float>(i), 20, 300 - 7.0f * static_cast<float>(i), 400);
        FillSquare(g, kPurple, 150, 200);
        SetInk(g, kGreen);
        DrawCircle(g, 180, 220, 30);
        DrawText(g, 120, 240, "Vérin");
        // A deep copy, so that later drawing on the surface cannot change the reference.
        const QImage before = t.S->Surface.Image().copy();

        t.S->PreviewVerticalSensor = kind == 7;
        t.Input().MouseX = 150, t.Input().MouseY = 200;
        QImage during;
        // Two positions one pixel apart make the old and new outlines overlap. The callback then
        // takes a picture during the wait, which proves that a preview was there to erase.
        t.Host.Move(160, 205).Move(161, 205).Then(
            [&](Session&) { during = t.S->Surface.Image().copy(); });
        // The click is at (140, 210) but the last outline is at (150, 200). Erasing at the click
        // place would leave both outlines visible.
        t.Host.Move(300, 90).Move(150, 200).Click(140, 210);
        PromptPosition(*t.S, t.Host, PreviewKind{kind});
        EXPECT_NE(during, before) << "the preview shows while the prompt waits";
        EXPECT_EQ(t.S->Surface.Image(), before);
    }
}

}  // namespace
}  // namespace zarn
