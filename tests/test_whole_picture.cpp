/*
 * Draws diagrams through Redraw, DrawAll and the SVG export, then checks the result as text, as
 * pixels or by getting through without a crash. EveryKind supplies the crowded diagram that
 * several tests share; the others start from a sample or an empty document and add what they need.
 * A canvas has to be set in DrawState before any drawing: a RecordingCanvas for the export tests,
 * an ImageCanvas where pixels are read back. Checks that need outside programs are skipped where
 * those are not installed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <utility>

#include <QImage>

#include "document/constructors.h"
#include "document/diagram_file.h"
#include "drawing/image_canvas.h"
#include "drawing/recording_canvas.h"
#include "drawing/redraw.h"
#include "export/surface_picture.h"
#include "export/svg_export.h"
#include "fixtures.h"

namespace zarn {
namespace {

// One element of every kind the drawers know, with texts that XML needs escaped or cannot carry.
std::unique_ptr<Document> EveryKind() {
    auto doc = test::SampleDiagram();
    Document& d = *doc;
    // The bounds of these loops are written by hand, so a kind numbered above 8 is drawn only once
    // the bound is raised.
    for (int kind = 0; kind <= 8; ++kind)
        AddCylinder(d, static_cast<CylinderKind>(kind), 40.0f * static_cast<float>(kind), 700);
    for (int type = 0; type <= 6; ++type) {
        const int positions = IsThreePosition(static_cast<ValveType>(type)) ? 3 : 2;
        // Positions count from 1. Types go down the page and positions across it: type 2 in
        // position 3 lands at (450, 200).
        for (int pos = 1; pos <= positions; ++pos)
            AddValve(d, static_cast<ValveType>(type), ActuatorKind::PushButton,
                     ActuatorKind::Spring, static_cast<std::uint8_t>(pos),
                     150.0f * static_cast<float>(pos), 100.0f * static_cast<float>(type));
    }
    // The loop above gives its valves a push button and a spring, so other actuators need valves
    // of their own.
    AddValve(d, ValveType::V42, ActuatorKind::None1, ActuatorKind::Detent, 1, 900, 50);
    AddValve(d, ValveType::V42, ActuatorKind::None3, ActuatorKind::PilotRight, 2, 900, 150);
    for (int kind = 0; kind <= 10; ++kind)
        AddSignalDevice(d, static_cast<SignalKind>(kind), static_cast<std::uint8_t>(1 + kind % 2),
                        60.0f * static_cast<float>(kind) + 30, 800);
    AddSequencer(d, 8, 100, 950);
    AddMemory(d, 1, 700, 950);
    // First the five characters XML escapes, then bytes above 0x7F, of which Windows-1252 reads
    // 0x80 as the euro sign and 0x9C as "œ", last control characters, of which XML 1.0 allows tab,
    // CR and LF but not 0x01.
    for (const char* text : {"<&>'\"", "\x80 \x9c \x8d", "tab\tcr\rlf\n\x01"})
        AddTextLabel(d, 10, 1000.0f + 20 * d.TextLabels.Count, text, 1);
    return doc;
}

TEST(WholePicture, SvgOfEveryKindParsesAndRenders) {
    auto doc = EveryKind();
    test::TempDir dir;
    RecordingCanvas canvas;
    DrawState g;
    g.ActiveCanvas = &canvas;
    // A value other than 1, so that the check after the export can tell whether the user's zoom
    // was kept.
    g.ZoomFactor = 1.7f;
    const std::string path = dir.File("tout.svg");
    ASSERT_TRUE(ExportSvg(g, *doc, path, "10:11:12"));
    EXPECT_EQ(g.ZoomFactor, 1.7f);
    const std::string text = test::ReadText(path);
    EXPECT_NE(text.find(">&lt;&amp;&gt;&apos;&quot;</text>"), std::string::npos);
    EXPECT_NE(text.find("&#8364; &#339;"), std::string::npos);
    // A raw carriage return would be read back as a line feed, hence the reference; the 0x01 that
    // ended the label is gone.
    EXPECT_NE(text.find(">tab\tcr&#13;lf&#10;</text>\r\n"), std::string::npos);
    // The text checks come first, so they still run on a machine without the tools.
    if (!test::HaveTool("xmllint") || !test::HaveTool("rsvg-convert"))
        GTEST_SKIP() << "xmllint or rsvg-convert missing";
    EXPECT_EQ(std::system(("xmllint --noout " + path).c_str()), 0);
    EXPECT_EQ(std::system(("rsvg-convert -o " + dir.File("tout.png") + " " + path).c_str()), 0);
}

// A diagram drawn over a 1920 x 1080 screen: the page holds all of it, as large as its picture,
// and the viewer shows the farthest element.
TEST(WholePicture, SvgOfALargeScreenShowsWhole) {
    if (!test::HaveTool("rsvg-convert")) GTEST_SKIP() << "rsvg-convert missing";
    auto doc = test::SampleDiagram();
    AddPowerSupply(*doc, 1860, 1010);
    test::TempDir dir;
    RecordingCanvas canvas;
    DrawState g;
    g.ActiveCanvas = &canvas;
    ASSERT_TRUE(ExportSvg(g, *doc, dir.File("grand.svg"), "t"));
    // The white background matters to the ink count below: a transparent black pixel has a qGray
    // of 0 and would count as ink.
    ASSERT_EQ(std::system(("rsvg-convert -b white -o " + dir.File("grand.png") + " " +
                           dir.File("grand.svg"))
                              .c_str()),
              0);
    const QImage shown(QString::fromStdString(dir.File("grand.png")));
    EXPECT_EQ(shown.size(), PictureSize(*doc, 1.0f, QSize(800, 600)));
    EXPECT_GE(shown.width(), 1870);
    EXPECT_GE(shown.height(), 1020);
    int ink = 0;
    // A square of 20 x 20 pixels around the supply's position, inside the image if the two size
    // checks above hold.
    for (int y = 1000; y < 1020; ++y)
        for (int x = 1850; x < 1870; ++x)
            ink += qGray(shown.pixel(x, y)) < 128;
    EXPECT_GT(ink, 10) << "the supply at (1860, 1010) is cut";
}

TEST(WholePicture, SvgDoesNotDependOnTheUsersZoom) {
    auto doc = EveryKind();
    RecordingCanvas canvas;
    DrawState g;
    g.ActiveCanvas = &canvas;
    g.ZoomFactor = 2.0f;
    const std::string atTwo = BuildSvgDocument(g, *doc, "t");
    g.ZoomFactor = 1.1f;
    EXPECT_EQ(BuildSvgDocument(g, *doc, "t"), atTwo);
}

// Damaged files that still load draw without stepping outside any table (the sanitizers watch).
TEST(WholePicture, DamagedDiagramsDrawSafely) {
    const auto good = EncodeDiagram(*EveryKind());
    // A fixed seed gives the same damage in every run, so a failing round can be repeated.
    std::mt19937 random(2026);
    int drawn = 0;
    for (int round = 0; round < 300; ++round) {
        auto bytes = good;
        for (int k = 0; k < 8; ++k) {
            // The first 30 bytes stay intact; the remainder picks an offset from 30 to the last
            // byte. The encoded diagram must therefore be longer than 30 bytes.
            const std::size_t at = 30 + random() % (bytes.size() - 30);
            bytes[at] = static_cast<std::uint8_t>(random());
        }
        auto doc = test::EmptyDocument();
        if (!DecodeDiagram(bytes, *doc)) continue;
        ++drawn;
        RecordingCanvas recorder;
        DrawState g;
        g.ActiveCanvas = &recorder;
        g.ZoomFactor = 1.21f;
        Redraw(g, *doc, round % 2 == 0);
        (void)BuildSvgDocument(g, *doc, "t");
    }
    // Without this floor, a decoder that refused every damaged file would let the test pass with
    // nothing drawn.
    EXPECT_GT(drawn, 100);
}

TEST(WholePicture, RedrawPaintsOnTheSurface) {
    auto doc = EveryKind();
    ImageCanvas canvas(1200, 1100);
    DrawState g;
    g.ActiveCanvas = &canvas;
    g.ZoomFactor = 1.0f;
    Redraw(g, *doc, false);
    // The second Redraw paints on the same canvas, so the first picture is copied out before it.
    const QImage colour = canvas.Image().copy();
    Redraw(g, *doc, true);
    const QImage mono = canvas.Image().copy();
    EXPECT_NE(colour, mono);
    // Black and white has no colour at all.
    for (int y = 0; y < mono.height(); y += 3)
        for (int x = 0; x < mono.width(); x += 3) {
            // Equal channels let greys pass as well as black and white; one pixel in nine is
            // looked at.
            const QRgb p = mono.pixel(x, y);
            ASSERT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) << x << "," << y;
        }
}

// Black and white leaves a control line the ink it finds, and the wipe leaves white ink: without
// a power line drawn before it, the line would be white on white.
TEST(WholePicture, ControlLinesAloneAreBlackInAFullRedraw) {
    struct Case {
        const char* name;
        bool monochrome, wipe;
        PressureState state;
    };
    const Case cases[] = {
        {"black and white", true, true, PressureState::Pressure},
        {"blocked, in colour", false, true, PressureState::Blocked},
        {"export pass after white ink", true, false, PressureState::Vented},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = test::EmptyDocument();
        const int n = test::AddLine(*doc, false, {{10, 20}, {60, 20}, {60, 80}}, {}, {});
        doc->ControlLines[n].LineState = c.state;
        ImageCanvas canvas(100, 100);
        DrawState g = test::DrawOn(canvas);
        if (c.wipe) {
            Redraw(g, *doc, c.monochrome);
        } else {
            // Without a wipe, DrawAll starts with whatever pen the canvas holds, here white; the
            // line turns out black only if the drawing sets its ink.
            canvas.SetPenColor(kWhite);
            DrawAll(g, *doc, c.monochrome);
        }
        const QImage& image = canvas.Image();
        // The start, the middle of both segments and a point one pixel short of the end; the mask
        // drops the alpha byte.
        for (const auto& [x, y] : {std::pair{10, 20}, {35, 20}, {60, 50}, {60, 79}})
            EXPECT_EQ(image.pixel(x, y) & 0xFFFFFF, 0x000000u) << x << "," << y;
    }
}

}  // namespace
}  // namespace zarn
