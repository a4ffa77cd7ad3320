/*
 * Drives NewComponent with a scripted user and a recording canvas, and checks what the palette
 * shows, what a pick and a placement add to the document, and what state is left after closing. A
 * test queues its events on the host first and then calls NewComponent, which works through them.
 * Steps queued with Then run between the events, and they are how a test sees the open palette,
 * because the samples are gone once NewComponent returns. Record tables count from 1: the user's
 * records come first, the samples follow, and PickFloor is the boundary. AskStepCount and
 * CheckSensorReach are also called directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <sstream>

#include <QFontMetricsF>
#include <QRectF>

#include "document/constructors.h"
#include "document/cp1252.h"
#include "document/diagram_file.h"
#include "drawing/primitives.h"
#include "drawing/qt_paint.h"
#include "editing/palette.h"
#include "fixtures.h"
#include "scripted_session.h"

namespace zarn {
namespace {

using test::ScriptedSession;

// Colour expected for the choosing and the placing prompt. The prompt left at the end is expected
// in kWhite instead.
constexpr Color kSkyBlue{166, 202, 240};
// These prompts are compared whole with what the host recorded, so the run of three spaces and the
// one before the question mark count.
constexpr char kChoose[] = "<Nouveau Composant>   Pointez un composant";
constexpr char kPlace[] = "<Nouveau Composant>   Position du composant ?";
constexpr char kStepPrompt[] = "Entrez le nombre d'étapes (2 à 8)";
constexpr char kUnreachable[] =
    "Ce capteur fin de course ne semble pas pouvoir être actionné par un vérin existant  !";

// The palette is drawn at zoom 1.1: where a palette point shows on the surface.
int P(float v) {
    // The zoom is written out here rather than read from the session, so a change of the palette's
    // own zoom makes its clicks and expected positions miss. For example P(750) is 825.
    return ToPixel(v, 1.1f);
}

// A click on the palette at the diagram point (x, y).
ScriptedHost& ClickPalette(ScriptedHost& h, float x, float y) {
    // Returns the host so that the placement can be chained on. Only the pick on the palette goes
    // through P; the placement click that follows is given as plain surface coordinates.
    return h.Click(P(x), P(y));
}

// One floor for each table, in the order in which ForEachTable visits them, so an expected list
// has to follow that order and hold kTableCount entries.
std::vector<std::int16_t> Floors(const Document& d) {
    std::vector<std::int16_t> floors;
    d.ForEachTable([&floors](const auto& table, TableId) { floors.push_back(table.PickFloor); });
    return floors;
}

// X and Y are surface pixels, Text keeps the bytes given to the canvas (Windows-1252, one byte per
// accented letter), and Colour is six hex digits as recorded.
struct DrawnText {
    int X, Y;
    std::string Text, Colour;
    friend bool operator==(const DrawnText&, const DrawnText&) = default;
};

// Lets a failed comparison print readable texts, which matters when whole vectors of them are
// compared.
std::ostream& operator<<(std::ostream& os, const DrawnText& t) {
    return os << "(" << t.X << ", " << t.Y << ") " << t.Colour << " \"" << t.Text << "\"";
}

// The texts among `calls`, leaving out the one-character marks of the logic cells.
std::vector<DrawnText> TextsDrawn(const std::vector<std::string>& calls) {
    std::vector<DrawnText> texts;
    for (const std::string& call : calls) {
        if (call.rfind("TextOut ", 0) != 0) continue;
        // Skips the eight characters of "TextOut " so that the stream starts at the X coordinate.
        std::istringstream in(call.substr(8));
        DrawnText t;
        in >> t.X >> t.Y;
        // The text can hold spaces, so it is cut out by position instead of being read from the
        // stream. In "TextOut 825 308 4/2 height ..." Y starts at 8 + 3 + 1 = 12, the next space
        // is at 15 and the text begins at 16.
        const std::size_t start = call.find(' ', 8 + std::to_string(t.X).size() + 1) + 1;
        // Searching from the end keeps the text whole even if it holds the word "height" itself.
        const std::size_t height = call.rfind(" height ");
        t.Text = call.substr(start, height - start);
        // The colour is the last word of the call.
        t.Colour = call.substr(call.rfind(' ') + 1);
        if (t.Text.size() > 1) texts.push_back(t);
    }
    return texts;
}

// Starts inside out, so the first segment replaces all four sides through min and max. If nothing
// was drawn the box stays inside out and equals none of the expected outlines.
struct Box {
    int Left = INT_MAX, Top = INT_MAX, Right = INT_MIN, Bottom = INT_MIN;
    friend bool operator==(const Box&, const Box&) = default;
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << b.Left << ", " << b.Top << ")-(" << b.Right << ", " << b.Bottom << ")";
}

// The box of the outline drawn last, when the canvas holds an outline erased and one drawn.
Box LastOutline(const RecordingCanvas& canvas) {
    const std::vector<std::string> lines = canvas.Lines();
    Box b;
    // The erased outline is recorded before the new one and has as many lines, so the second half
    // is the new one: of six lines, the last three are read. Callers therefore clear the recording
    // just before a single Move.
    for (std::size_t i = lines.size() / 2; i < lines.size(); ++i) {
        // Only the four coordinates at the head of the line are read; the colour after them does
        // not matter for the box.
        std::istringstream in(lines[i]);
        int x1, y1, x2, y2;
        in >> x1 >> y1 >> x2 >> y2;
        b.Left = std::min({b.Left, x1, x2});
        b.Right = std::max({b.Right, x1, x2});
        b.Top = std::min({b.Top, y1, y2});
        b.Bottom = std::max({b.Bottom, y1, y2});
    }
    return b;
}

// ---- The palette as shown ----

TEST(Palette, ShowsOneSampleOfEverySortAtItsPlaceAtZoomOnePointOne) {
    ScriptedSession t;
    t.Doc() = *test::SampleDiagram();
    const Document before = t.Doc();
    // A zoom unlike the palette's 1.1 shows both that the palette sets its own and that the old
    // one comes back at the end.
    t.S->Draw.ZoomFactor = 2.0f;
    std::unique_ptr<Document> shown;
    // These start at values the palette cannot give, so a step that did not run shows up as a
    // failure.
    float zoom = 0;
    bool paletteShown = false;
    int heldLabels = -1;
    t.Host
        .Then([&](Session& s) {
            // The document is copied while the palette is open, because closing it takes the
            // samples out again. The pointer also tells whether this step ran at all.
            shown = std::make_unique<Document>(s.Doc);
            zoom = s.Draw.ZoomFactor;
            paletteShown = s.PaletteShown;
            heldLabels = s.HeldTextLabelCount;
        })
        .Escape();
    NewComponent(*t.S, t.Host);
    // Stops the test here if the step did not run; the next line would otherwise read through a
    // null pointer.
    ASSERT_TRUE(shown);
    const Document& d = *shown;

    EXPECT_EQ(zoom, 1.1f);
    EXPECT_TRUE(paletteShown);
    EXPECT_EQ(heldLabels, 1);
    EXPECT_EQ(d.TextLabels.Count, 0);
    // Every table but the labels has its floor at the user's count (none in the last three).
    const std::vector<std::int16_t> floors = {1, 1, 2, 2, 4, 1, 3, 1, 1, 1, 1, 1, 0, 0, 0, 0};
    // The samples of a table are the records from PickFloor + 1 to Count. With the sample
    // diagram's single cylinder the floor is 1 and the samples are records 2 to 4.
    EXPECT_EQ(Floors(d), floors);

    const struct {
        CylinderKind Kind;
        float X, Y;
    } cylinders[] = {{CylinderKind::SpringReturn, 80, 30},
                     {CylinderKind::DoubleActing, 80, 95},
                     {CylinderKind::Vertical, 45, 320}};
    // The count has to hold before the loop indexes records 2 to 4, hence an assertion that ends
    // the test. The same goes for the valves and devices below.
    ASSERT_EQ(d.Cylinders.Count, 1 + 3);
    for (int k = 0; k < 3; ++k) {
        const CylinderRecord& r = d.Cylinders[2 + k];
        EXPECT_EQ(r.CylinderKind, cylinders[k].Kind) << "cylinder sample " << k + 1;
        EXPECT_EQ(r.X, cylinders[k].X);
        EXPECT_EQ(r.Y, cylinders[k].Y);
    }

    using A = ActuatorKind;
    using V = ValveType;
    // The rows are in the order of the records: sample k is valve 2 + k, after the user's one. The
    // marker test lists the valve positions in this same order, so both lists change together.
    const struct {
        V Type;
        A Left, Right;
        float X, Y;
    } valves[] = {
        {V::V32, A::PushButton, A::Detent, 270, 225},
        {V::V32, A::PilotLeft, A::Spring, 608, 225},
        {V::V32, A::PilotLeft, A::PilotRight, 430, 225},
        {V::V42, A::PushButton, A::Detent, 270, 280},
        {V::V42, A::PilotLeft, A::Spring, 608, 280},
        {V::V42, A::PilotLeft, A::PilotRight, 430, 280},
        {V::V52, A::PushButton, A::Detent, 270, 335},
        {V::V52, A::PilotLeft, A::Spring, 608, 335},
        {V::V52, A::PilotLeft, A::PilotRight, 430, 335},
        {V::V22Closed, A::PushButton, A::Detent, 270, 170},
        {V::V22Open, A::PushButton, A::Detent, 430, 170},
        {V::V22Closed, A::PushButton, A::Spring, 608, 170},
        {V::V43, A::PilotLeft, A::PilotRight, 608, 30},
        {V::V53, A::PilotLeft, A::PilotRight, 608, 85},
        {V::V32, A::PushButton, A::Spring, 430, 550},
    };
    ASSERT_EQ(d.Valves.Count, 1 + 15);
    // Each valve sample brings a left and a right actuator record: 15 samples add 30 to the user's
    // 2.
    EXPECT_EQ(d.ValveActuators.Count, 2 + 30);
    for (int k = 0; k < 15; ++k) {
        const ValveRecord& r = d.Valves[2 + k];
        EXPECT_EQ(r.ValveType, valves[k].Type) << "valve sample " << k + 1;
        EXPECT_EQ(r.LeftActuatorKind, valves[k].Left) << "valve sample " << k + 1;
        EXPECT_EQ(r.RightActuatorKind, valves[k].Right) << "valve sample " << k + 1;
        EXPECT_EQ(r.SpoolPosition, 1);
        EXPECT_EQ(r.X, valves[k].X);
        EXPECT_EQ(r.Y, valves[k].Y);
    }

    using S = SignalKind;
    const struct {
        S Kind;
        float X, Y;
    } devices[] = {{S::PushButton, 20, 450},
                   {S::PushButtonDetent, 70, 450},
                   {S::RollerHorizontal, 120, 450},
                   {S::And, 430, 20},
                   {S::Or, 480, 20},
                   {S::Inhibition, 530, 20},
                   {S::RollerVertical, 170, 460}};
    ASSERT_EQ(d.SignalDevices.Count, 3 + 7);
    for (int k = 0; k < 7; ++k) {
        // The sample diagram holds three signal devices, so the first sample is record 4.
        const SignalDeviceRecord& r = d.SignalDevices[4 + k];
        EXPECT_EQ(r.SignalKind, devices[k].Kind) << "device sample " << k + 1;
        EXPECT_EQ(r.Actuated, 1);
        EXPECT_EQ(r.X, devices[k].X);
        EXPECT_EQ(r.Y, devices[k].Y);
    }

    ASSERT_EQ(d.Memories.Count, 2);
    // The sample is shown in state 2, whereas a memory placed from it starts in state 1, so the
    // placed record is not a plain copy of the sample.
    EXPECT_EQ(d.Memories[2].MemoryState, 2);
    EXPECT_EQ(d.Memories[2].X, 480);
    EXPECT_EQ(d.Memories[2].Y, 80);
    ASSERT_EQ(d.Sequencers.Count, 2);
    EXPECT_EQ(d.Sequencers[2].StepCount, 3);
    // The sample stands at step 1, but a sequencer placed from it is expected with current step 0.
    EXPECT_EQ(d.Sequencers[2].CurrentStep, 1);
    EXPECT_EQ(d.Sequencers[2].X, 20);
    EXPECT_EQ(d.Sequencers[2].Y, 370);
    // Tables with a single sample share one check: the user's record plus the sample makes a count
    // of 2, and the sample is record 2. Name tells which row failed.
    const struct {
        const char* Name;
        int Count;
        float X, Y, ExpectedX, ExpectedY;
    } singles[] = {
        {"power supply", d.PowerSupplies.Count, d.PowerSupplies[2].X, d.PowerSupplies[2].Y, 640,
         460},
        {"control supply", d.ControlSupplies.Count, d.ControlSupplies[2].X, d.ControlSupplies[2].Y,
         640, 500},
        {"power junction", d.PowerJunctions.Count, d.PowerJunctions[2].X, d.PowerJunctions[2].Y,
         680, 460},
        {"control junction", d.ControlJunctions.Count, d.ControlJunctions[2].X,
         d.ControlJunctions[2].Y, 680, 500},
    };
    for (const auto& c : singles) {
        EXPECT_EQ(c.Count, 2) << c.Name;
        EXPECT_EQ(c.X, c.ExpectedX) << c.Name;
        EXPECT_EQ(c.Y, c.ExpectedY) << c.Name;
    }

    // Closed again: the user's diagram, floors, labels and zoom as they were.
    EXPECT_EQ(EncodeDiagram(t.Doc()), EncodeDiagram(before));
    // All floors must be back at 0, or a later pick on the diagram could pass over the user's
    // records.
    EXPECT_EQ(Floors(t.Doc()), std::vector<std::int16_t>(kTableCount, 0));
    EXPECT_EQ(t.S->Draw.ZoomFactor, 2.0f);
    EXPECT_FALSE(t.S->PaletteShown);
}

// Listed in the order in which they are drawn, since the comparison is of whole vectors. The texts
// are Windows-1252 bytes, so \xE0 stands for the accented letter a.
std::vector<DrawnText> ValveCaptions() {
    return {{P(750), P(225), "3/2", "000000"},
            {P(750), P(280), "4/2", "000000"},
            {P(750), P(335), "5/2", "000000"},
            {P(750), P(170), "2/2", "000000"},
            {P(750), P(40), "4/3", "000000"},
            {P(750), P(95), "5/3", "000000"},
            {P(380), P(380), "bistables", "000000"},
            {P(640), P(380), "monostables", "000000"},
            {P(590), P(555), "3/2 \xE0 poussoir", "000000"}};
}

std::vector<DrawnText> FixedTexts() {
    // One literal is split after \xE9 because a hex escape takes in every hex digit that follows,
    // and the "e" of "es" is one. Joining the two halves would change the character or fail to
    // compile.
    return {
        {P(635), P(470), "Puissance", "ff0000"},
        {P(635), P(510), "Commande", "ff00ff"},
        {P(200), P(490),
         "Les carrefours doivent \xE9tre cr\xE9\xE9s AVANT les canaux les alimentant", "000000"},
        {P(150), P(420),
         "Placer la roulette des capteurs de position DANS l'extr\xE9mit\xE9 des tiges de "
         "v\xE9rins",
         "000000"},
        {P(360), P(130),
         "Les m\xE9moires doivent \xE9tre aliment\xE9"
         "es",
         "000000"},
        // The caption that turns to the second page.
        {P(700), P(590), "Autres composants >>", "000000"},
    };
}

// The texts drawn while the palette waits for a pick, with the valves or without them.
// What drawing the palette asked of the canvas, its calls and its lines, up to the first pick.
std::pair<std::vector<std::string>, std::vector<std::string>> PaletteCalls() {
    // Calls and lines are copied inside the step, before Escape, because the redraw on closing
    // goes on adding to the same recording.
    ScriptedSession t;
    std::vector<std::string> calls, lines;
    t.Host
        .Then([&](Session&) {
            calls = t.Recording.Calls;
            lines = t.Recording.Lines();
        })
        .Escape();
    NewComponent(*t.S, t.Host);
    return {calls, lines};
}

// Whether the segment from (x1, y1) to (x2, y2) passes inside the rectangle (its edges left out).
bool SegmentEnters(const QRectF& r, double x1, double y1, double x2, double y2) {
    // Clips the segment against the four sides in turn. t0 and t1 bound the part still inside, as
    // fractions of the way from the first point to the second, so 0 to 1 is the whole segment.
    double t0 = 0, t1 = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    // For each side p is the speed towards it and q the distance left to it. For the rectangle (0,
    // 0)-(10, 10) and a segment from (-5, 5) to (5, 5), p is {-10, 10, 0, 0} and q is {-5, 15, 5,
    // 5}. The left side gives t0 = 0.5, the right one 1.5, so t1 stays 1, and the segment enters.
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {x1 - r.left(), r.right() - x1, y1 - r.top(), r.bottom() - y1};
    for (int i = 0; i < 4; ++i) {
        // The segment is parallel to this side, so dividing is impossible. It either lies on or
        // beyond the side, and cannot enter, or the side sets no limit on it.
        if (p[i] == 0) {
            if (q[i] <= 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the segment comes in across this side, which raises the start; a
        // positive one means it leaves, which lowers the end.
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    // The strict comparison leaves out a segment that only touches a corner, where both bounds
    // meet. A segment of no length counts as entering when its point lies inside.
    return t0 < t1;
}

// The captions and hints are placed beside the samples for a face of Arial's width; drawn in the
// diagrams' face, none runs over a sample.
TEST(Palette, NoTextRunsOverASample) {
    const auto [calls, lines] = PaletteCalls();
    struct Segment {
        double X1, Y1, X2, Y2;
    };
    std::vector<Segment> segments;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        Segment g;
        std::string colour;
        in >> g.X1 >> g.Y1 >> g.X2 >> g.Y2 >> colour;
        // White lines wipe the surface.
        if (colour != "ffffff") segments.push_back(g);
    }
    std::vector<QRectF> ellipses;
    for (const std::string& call : calls) {
        int x1, y1, x2, y2;
        // Getting all four numbers both recognises an ellipse call and reads its corners; other
        // calls give fewer and are skipped.
        if (std::sscanf(call.c_str(), "Ellipse %d %d %d %d", &x1, &y1, &x2, &y2) == 4)
            ellipses.emplace_back(QPointF(x1, y1), QPointF(x2, y2));
    }
    int checked = 0;
    for (const std::string& call : calls) {
        if (call.rfind("TextOut ", 0) != 0) continue;
        std::istringstream in(call.substr(8));
        int x, y;
        in >> x >> y;
        // The text is cut out of the call as in TextsDrawn, but the position of " height " is kept
        // because the font size follows it.
        const std::size_t start = call.find(' ', 8 + std::to_string(x).size() + 1) + 1;
        const std::size_t heightAt = call.rfind(" height ");
        // The recorded bytes are Windows-1252 while QString::fromStdString expects UTF-8. Without
        // the conversion accented letters would be measured as other characters.
        const QString text =
            QString::fromStdString(Cp1252ToUtf8(call.substr(start, heightAt - start)));
        // The samples' own signs (&, ≥1, step numbers) belong to them.
        if (text.size() < 3) continue;
        // " height " is eight characters long, and stoi stops at the space after the number, so
        // the rest of the call does no harm.
        const int height = std::stoi(call.substr(heightAt + 8));
        const QFontMetricsF metrics(DiagramFont(height));
        // The tight rectangle is given relative to the baseline, with its top above zero, while y
        // is taken as the top of the text. Adding the ascent brings it down to the baseline: with
        // y 100 and an ascent of 12 the baseline is at 112.
        const QRectF ink = metrics.tightBoundingRect(text).translated(x, y + metrics.ascent());
        ++checked;
        for (const Segment& g : segments)
            EXPECT_FALSE(SegmentEnters(ink, g.X1, g.Y1, g.X2, g.Y2))
                << text.toStdString() << " over the line " << g.X1 << "," << g.Y1 << " " << g.X2
                << "," << g.Y2;
        for (const QRectF& e : ellipses)
            EXPECT_FALSE(e.intersects(ink)) << text.toStdString() << " over a circle";
    }
    // Guards against a pass with nothing measured, for instance if the format of the recorded
    // calls changed. The expected lists hold nine valve captions and six fixed texts, all of them
    // three characters or longer.
    EXPECT_GE(checked, 13);
}

TEST(Palette, DrawsTheValveCaptionsOnlyWithTheValvesAndTheFixedTextsAlways) {
    // 21 is the first count of valves at which the valve samples are left out, and their captions
    // with them; at 0 they are shown.
    for (const int valves : {0, 21}) {
        SCOPED_TRACE(valves);
        ScriptedSession t;
        t.Doc().Valves.Count = static_cast<std::int16_t>(valves);
        std::vector<std::string> calls;
        t.Host.Then([&](Session&) { calls = t.Recording.Calls; }).Escape();
        NewComponent(*t.S, t.Host);

        // The valve captions are drawn before the fixed texts, so they come first in the expected
        // list.
        std::vector<DrawnText> expected = valves == 0 ? ValveCaptions() : std::vector<DrawnText>{};
        for (const DrawnText& text : FixedTexts())
            expected.push_back(text);
        EXPECT_EQ(TextsDrawn(calls), expected);
    }
}

TEST(Palette, MarksTheSamplesInBlueUnderTheChoicePrompt) {
    ScriptedSession t;
    // A cylinder of the user's own, so that the test would notice a marker set on a record below
    // the floor.
    AddCylinder(t.Doc(), CylinderKind::DoubleActing, 300, 100);
    std::vector<std::pair<int, int>> markers;
    std::vector<std::string> calls;
    t.Host
        .Then([&](Session&) {
            markers = test::MarkerCentres(t.Recording);
            calls = t.Recording.Calls;
        })
        .Escape();
    NewComponent(*t.S, t.Host);

    // Supplies, cylinders, the memory, the sequencer, junctions, valves, devices, then the caption
    // that turns the page: the user's cylinder is not offered.
    const std::vector<std::pair<int, int>> expected = {
        {P(640), P(460)}, {P(640), P(500)}, {P(80), P(30)},   {P(80), P(95)},   {P(45), P(320)},
        {P(480), P(80)},  {P(20), P(370)},  {P(680), P(460)}, {P(680), P(500)}, {P(270), P(225)},
        {P(608), P(225)}, {P(430), P(225)}, {P(270), P(280)}, {P(608), P(280)}, {P(430), P(280)},
        {P(270), P(335)}, {P(608), P(335)}, {P(430), P(335)}, {P(270), P(170)}, {P(430), P(170)},
        {P(608), P(170)}, {P(608), P(30)},  {P(608), P(85)},  {P(430), P(550)}, {P(20), P(450)},
        {P(70), P(450)},  {P(120), P(450)}, {P(430), P(20)},  {P(480), P(20)},  {P(530), P(20)},
        {P(170), P(460)}, {P(692), P(596)}};
    // The sequencer's step dots are squares too; the markers are the last squares painted.
    ASSERT_GE(markers.size(), expected.size());
    // Compares from the end of the list: with 35 squares found and 32 expected, the comparison
    // starts at index 3.
    const std::size_t first = markers.size() - expected.size();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // A marker's centre is found from its corners, each rounded: within a pixel.
        EXPECT_NEAR(markers[first + i].first, expected[i].first, 1) << "marker " << i;
        EXPECT_NEAR(markers[first + i].second, expected[i].second, 1) << "marker " << i;
    }
    // Comparing only the last squares would miss a marker painted before them, such as one on the
    // user's cylinder. Counting every blue polygon rules that out.
    const auto blue = std::count_if(calls.begin(), calls.end(), [](const std::string& c) {
        return c.rfind("Polygon", 0) == 0 && c.find(" brush 0000ff") != std::string::npos;
    });
    EXPECT_EQ(blue, static_cast<long>(expected.size()));
    ASSERT_GE(t.Host.Prompts.size(), 1u);
    EXPECT_EQ(t.Host.Prompts[0].Colour, kSkyBlue);
    EXPECT_EQ(t.Host.Prompts[0].Text, kChoose);
}

// The samples are drawn in black and white, but for the supplies and junctions in their
// circuit's colours and the memory in its own near-black ink.
TEST(Palette, DrawsSuppliesAndJunctionsInColourAndTheMemoryInItsOwnInk) {
    const auto [calls, lines] = PaletteCalls();
    // Counts the entries that begin with `head` and contain `part`. An empty head matches every
    // entry, which is how the lines, having no leading word, are searched.
    auto count = [](const std::vector<std::string>& list, const std::string& head,
                    const std::string& part) {
        return std::count_if(list.begin(), list.end(), [&](const std::string& c) {
            return c.rfind(head, 0) == 0 && c.find(part) != std::string::npos;
        });
    };
    EXPECT_EQ(count(calls, "Ellipse", "pen ff0000"), 1);  // the power supply
    EXPECT_EQ(count(calls, "Ellipse", "pen ff00ff"), 1);  // the control supply
    // The supplies' centre dots, and the junctions.
    EXPECT_EQ(count(calls, "Polygon", "brush ff0000"), 2);
    EXPECT_EQ(count(calls, "Polygon", "brush ff00ff"), 1);
    EXPECT_EQ(count(calls, "Polygon", "brush 800080"), 1);
    EXPECT_GT(count(lines, "", " 0f0000 "), 0);  // the memory
    // Every other line is black, or white where the surface was wiped.
    for (const std::string& l : lines) {
        std::istringstream in(l);
        int x1, y1, x2, y2;
        std::string colour;
        in >> x1 >> y1 >> x2 >> y2 >> colour;
        EXPECT_TRUE(colour == "000000" || colour == "ffffff" || colour == "0f0000") << l;
    }
}

// A table at or above its threshold has no samples; one below has them all. The counts come
// back whatever was shown.
TEST(Palette, ShowsAGroupOnlyWhileItsTableHasRoom) {
    // Each table has two rows, on either side of its limit: the highest count that still gets
    // samples and the first that gets none. With 20 valves all 15 samples are shown, with 21 not
    // one; a group is not shown in part.
    const struct {
        TableId Table;
        int Count, Samples;
    } cases[] = {
        {TableId::Cylinders, 25, 3},        {TableId::Cylinders, 26, 0},
        {TableId::Valves, 20, 15},          {TableId::Valves, 21, 0},
        {TableId::SignalDevices, 52, 7},    {TableId::SignalDevices, 53, 0},
        {TableId::Memories, 18, 1},         {TableId::Memories, 19, 0},
        {TableId::Sequencers, 3, 1},        {TableId::Sequencers, 4, 0},
        {TableId::PowerSupplies, 48, 1},    {TableId::PowerSupplies, 49, 0},
        {TableId::ControlSupplies, 48, 1},  {TableId::ControlSupplies, 49, 0},
        {TableId::PowerJunctions, 48, 1},   {TableId::PowerJunctions, 49, 0},
        {TableId::ControlJunctions, 48, 1}, {TableId::ControlJunctions, 49, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(TableKey(c.Table)) + " " + std::to_string(c.Count));
        ScriptedSession t;
        t.Doc().ForEachTable([&c](auto& table, TableId id) {
            // Only Count is changed and the records are left as they are, since the limit depends
            // on the count alone.
            if (id == c.Table) table.Count = static_cast<std::int16_t>(c.Count);
        });
        int samples = -1;
        t.Host
            .Then([&](Session& s) {
                s.Doc.ForEachTable([&](const auto& table, TableId id) {
                    // What stands above the floor are the samples: 20 valves of the user's and 15
                    // samples give a count of 35 and a floor of 20.
                    if (id == c.Table) samples = table.Count - table.PickFloor;
                });
            })
            .Escape();
        NewComponent(*t.S, t.Host);
        EXPECT_EQ(samples, c.Samples);
        // Every other table has to be empty again as well, so samples left behind in a table not
        // under test are caught too.
        t.Doc().ForEachTable([&c](const auto& table, TableId id) {
            EXPECT_EQ(table.Count, id == c.Table ? c.Count : 0) << TableKey(id);
        });
    }
}

TEST(Palette, WithTwentyFiveCylindersTheTwentySixthCanBePlaced) {
    ScriptedSession t;
    // The highest count of cylinders at which the samples are still offered. The new cylinder must
    // become record 26, where the first sample stood while the palette was open.
    t.Doc().Cylinders.Count = 25;
    ClickPalette(t.Host, 80, 95).Click(400, 300);
    NewComponent(*t.S, t.Host);
    ASSERT_EQ(t.Doc().Cylinders.Count, 26);
    EXPECT_EQ(t.Doc().Cylinders[26].CylinderKind, CylinderKind::DoubleActing);
    EXPECT_EQ(t.Doc().Cylinders[26].X, 400);
}

// ---- Placement ----

struct Placement {
    const char* Name;
    float PaletteX, PaletteY;    // the sample clicked
    // Left empty for the two supplies, whose outline is not compared; their placement is still
    // checked by Check.
    std::optional<Box> Outline;  // of the preview at (300, 200), zoom 1
    // Run on the document after NewComponent has returned, so it sees the placed component with
    // the samples already gone.
    std::function<void(const Document&)> Check;
};

// A table that is not listed must be empty. This makes each placement test also a check that no
// sample, and no valve actuator belonging to one, stays in the document.
void ExpectOnly(const Document& d, std::initializer_list<std::pair<TableId, int>> counts) {
    d.ForEachTable([&](const auto& table, TableId id) {
        int expected = 0;
        for (const auto& [table2, n] : counts)
            if (table2 == id) expected = n;
        EXPECT_EQ(table.Count, expected) << TableKey(id);
    });
}

void ExpectValve(const Document& d, ValveType type, ActuatorKind left, ActuatorKind right) {
    ExpectOnly(d, {{TableId::Valves, 1}, {TableId::ValveActuators, 2}});
    const ValveRecord& v = d.Valves[1];
    EXPECT_EQ(v.ValveType, type);
    EXPECT_EQ(v.LeftActuatorKind, left);
    EXPECT_EQ(v.RightActuatorKind, right);
    EXPECT_EQ(v.SpoolPosition, 1);
    EXPECT_EQ(v.X, 300);
    EXPECT_EQ(v.Y, 200);
    // The session starts empty, so the valve's actuators must be records 1 and 2, left before
    // right. Higher numbers would mean that actuators of the samples were still counted when the
    // valve was made.
    EXPECT_EQ(v.LeftActuator, 1);
    EXPECT_EQ(v.RightActuator, 2);
    // The kind is held both in the valve and in its actuator record, and the two have to agree.
    EXPECT_EQ(d.ValveActuators[1].ActuatorKind, left);
    EXPECT_EQ(d.ValveActuators[2].ActuatorKind, right);
}

void ExpectDevice(const Document& d, SignalKind kind) {
    ExpectOnly(d, {{TableId::SignalDevices, 1}});
    EXPECT_EQ(d.SignalDevices[1].SignalKind, kind);
    EXPECT_EQ(d.SignalDevices[1].Actuated, 1);
    EXPECT_EQ(d.SignalDevices[1].X, 300);
    EXPECT_EQ(d.SignalDevices[1].Y, 200);
}

// Serves any record with X and Y. (300, 200) is the point at which the placement tests click, so
// the component's origin must fall exactly there.
template <typename Record>
void ExpectAt(const Record& r) {
    EXPECT_EQ(r.X, 300);
    EXPECT_EQ(r.Y, 200);
}

// Outline boxes at (300, 200), zoom 1: the horizontal cylinder runs 156 to the right, the vertical
// one 156 up; the logic cell spans ±50 and 24 down; junctions and sequencers show a 40-unit cross.
constexpr Box kCylinderOutline{300, 179, 456, 252};
constexpr Box kVerticalCylinderOutline{279, 44, 352, 200};
// Runs 108 to the right of the placing point and 46 above and below it. The same box is expected
// for every valve type tried here.
constexpr Box kValveOutline{300, 154, 408, 246};
constexpr Box kLogicCellOutline{250, 200, 350, 224};
constexpr Box kSensorOutline{250, 178, 350, 248};
// The cross reaches 20 units from the placing point on each side: 280 to 320 across and 180 to 220
// down.
constexpr Box kCross{280, 180, 320, 220};
constexpr Box kMemoryOutline{271, 200, 329, 229};

TEST(Palette, PlacesOneComponentOfTheSortPicked) {
    using A = ActuatorKind;
    using V = ValveType;
    // Each row clicks one sample and gives the outline expected while placing, then the one record
    // that must result. Coordinates have to match the samples listed in the first test, as the
    // click picks by position.
    const Placement cases[] = {
        {"spring-return cylinder", 80, 30, kCylinderOutline,
         [](const Document& d) {
             ExpectOnly(d, {{TableId::Cylinders, 1}});
             EXPECT_EQ(d.Cylinders[1].CylinderKind, CylinderKind::SpringReturn);
             EXPECT_EQ(d.Cylinders[1].RodPosition, 2);
             ExpectAt(d.Cylinders[1]);
         }},
        {"vertical cylinder", 45, 320, kVerticalCylinderOutline,
         [](const Document& d) {
             ExpectOnly(d, {{TableId::Cylinders, 1}});
             EXPECT_EQ(d.Cylinders[1].CylinderKind, CylinderKind::Vertical);
             ExpectAt(d.Cylinders[1]);
         }},
        {"normally open 2/2", 430, 170, kValveOutline,
         [](const Document& d) { ExpectValve(d, V::V22Open, A::PushButton, A::Detent); }},
        {"2/2 with spring", 608, 170, kValveOutline,
         [](const Document& d) { ExpectValve(d, V::V22Closed, A::PushButton, A::Spring); }},
        {"piloted 3/2", 430, 225, kValveOutline,
         [](const Document& d) { ExpectValve(d, V::V32, A::PilotLeft, A::PilotRight); }},
        {"5/2 with spring", 608, 335, kValveOutline,
         [](const Document& d) { ExpectValve(d, V::V52, A::PilotLeft, A::Spring); }},
        {"5/3", 608, 85, kValveOutline,
         [](const Document& d) { ExpectValve(d, V::V53, A::PilotLeft, A::PilotRight); }},
        {"push button", 20, 450, kSensorOutline,
         [](const Document& d) { ExpectDevice(d, SignalKind::PushButton); }},
        {"push button with detent", 70, 450, kSensorOutline,
         [](const Document& d) { ExpectDevice(d, SignalKind::PushButtonDetent); }},
        {"AND cell", 430, 20, kLogicCellOutline,
         [](const Document& d) { ExpectDevice(d, SignalKind::And); }},
        {"OR cell", 480, 20, kLogicCellOutline,
         [](const Document& d) { ExpectDevice(d, SignalKind::Or); }},
        {"inhibition cell", 530, 20, kLogicCellOutline,
         [](const Document& d) { ExpectDevice(d, SignalKind::Inhibition); }},
        {"memory, placed reset", 480, 80, kMemoryOutline,
         [](const Document& d) {
             ExpectOnly(d, {{TableId::Memories, 1}});
             // The sample on the palette is in state 2, so this shows that the placed memory gets
             // a state of its own.
             EXPECT_EQ(d.Memories[1].MemoryState, 1);
             ExpectAt(d.Memories[1]);
         }},
        {"power supply", 640, 460, std::nullopt,
         [](const Document& d) {
             ExpectOnly(d, {{TableId::PowerSupplies, 1}});
             ExpectAt(d.PowerSupplies[1]);
         }},
        {"control supply", 640, 500, std::nullopt,
         [](const Document& d) {
             ExpectOnly(d, {{TableId::ControlSupplies, 1}});
             ExpectAt(d.ControlSupplies[1]);
         }},
        {"power junction", 680, 460, kCross,
         [](const Document& d) {
             ExpectOnly(d, {{TableId::PowerJunctions, 1}});
             ExpectAt(d.PowerJunctions[1]);
             // The two kinds of junction start in different states: vented on the power side,
             // undetermined on the control side.
             EXPECT_EQ(d.PowerJunctions[1].JunctionState, PressureState::Vented);
         }},
        {"control junction", 680, 500, kCross,
         [](const Document& d) {
             ExpectOnly(d, {{TableId::ControlJunctions, 1}});
             ExpectAt(d.ControlJunctions[1]);
             EXPECT_EQ(d.ControlJunctions[1].JunctionState, PressureState::Undetermined);
         }},
    };
    for (const Placement& c : cases) {
        SCOPED_TRACE(c.Name);
        ScriptedSession t;
        Box outline;
        // The order of the steps matters. The recording is cleared after the pick and before the
        // move, so that it holds just the outline pair LastOutline expects, and it is read before
        // the click, which leads to further drawing.
        ClickPalette(t.Host, c.PaletteX, c.PaletteY)
            .Then([&](Session&) { t.Recording.Clear(); })
            .Move(300, 200)
            .Then([&](Session&) { outline = LastOutline(t.Recording); })
            .Click(300, 200);
        NewComponent(*t.S, t.Host);
        c.Check(t.Doc());
        if (c.Outline) {
            EXPECT_EQ(outline, *c.Outline);
        }
        // One prompt for choosing, one for placing and one on closing. The count is asserted
        // because the lines below read the second.
        ASSERT_EQ(t.Host.Prompts.size(), 3u);
        EXPECT_EQ(t.Host.Prompts[1].Colour, kSkyBlue);
        EXPECT_EQ(t.Host.Prompts[1].Text, kPlace);
        EXPECT_TRUE(t.Host.Messages.empty());
        // The preview flags are shared session state; one left set would turn the outline of the
        // next component placed.
        EXPECT_FALSE(t.S->PreviewVerticalCylinder);
        EXPECT_FALSE(t.S->PreviewVerticalSensor);
        EXPECT_TRUE(t.Host.AnswersUsed());
    }
}

TEST(Palette, ZoomIsHeldAtOnePointOneOnlyWhileThePaletteIsShown) {
    ScriptedSession t;
    t.S->Draw.ZoomFactor = 2.0f;
    float inPalette = 0, atPlacement = 0;
    // Queued ahead of the pick, this step runs while the palette is open. The one queued after it
    // runs during the placement, when the user's zoom must already be back.
    t.Host.Then([&](Session& s) { inPalette = s.Draw.ZoomFactor; });
    ClickPalette(t.Host, 680, 460)
        .Then([&](Session& s) { atPlacement = s.Draw.ZoomFactor; })
        .Click(100, 100);
    NewComponent(*t.S, t.Host);
    EXPECT_EQ(inPalette, 1.1f);
    EXPECT_EQ(atPlacement, 2.0f);
    EXPECT_EQ(t.S->Draw.ZoomFactor, 2.0f);
    ASSERT_EQ(t.Doc().PowerJunctions.Count, 1);
    // The click at 100 is expected to give X 100 at zoom 2 as well: the placement takes the
    // surface coordinate as it is, without dividing it by the zoom.
    EXPECT_EQ(t.Doc().PowerJunctions[1].X, 100);
}

// The position prompt shows the sensor outline, vertical for the sensor of vertical cylinders.
TEST(Palette, ThePreviewIsVerticalOnlyForTheVerticalSamples) {
    const struct {
        const char* Name;
        float X, Y;
        bool Cylinder, Sensor;
    } cases[] = {{"vertical cylinder", 45, 320, true, false},
                 {"horizontal cylinder", 80, 95, false, false},
                 {"vertical sensor", 170, 460, false, true},
                 {"horizontal sensor", 120, 450, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ScriptedSession t;
        bool cylinder = false, sensor = false;
        // The flags are read between the pick and the cancelling right click, the only time they
        // may be set. Ending by a cancel also shows that they are cleared when nothing is placed.
        ClickPalette(t.Host, c.X, c.Y)
            .Then([&](Session& s) {
                cylinder = s.PreviewVerticalCylinder;
                sensor = s.PreviewVerticalSensor;
            })
            .RightClickAt(0, 0);
        NewComponent(*t.S, t.Host);
        EXPECT_EQ(cylinder, c.Cylinder);
        EXPECT_EQ(sensor, c.Sensor);
        EXPECT_FALSE(t.S->PreviewVerticalCylinder);
        EXPECT_FALSE(t.S->PreviewVerticalSensor);
    }
}

// ---- Giving up ----

TEST(Palette, GivingUpCreatesNothingButTheDocumentCountsAsModified) {
    const struct {
        const char* Name;
        // The script is a function of the host because every case runs on a session of its own,
        // made inside the loop.
        std::function<void(ScriptedHost&)> Script;
        // There are three prompts whichever way the user gives up. A cancel on the palette skips
        // the placing prompt and shows "Zarn" twice, a cancel at the placement shows it once.
        std::vector<std::string> Prompts;
    } cases[] = {
        {"right click on the palette",
         [](ScriptedHost& h) { h.RightClickAt(P(80), P(30)); },
         {kChoose, "Zarn", "Zarn"}},
        {"Escape on the palette", [](ScriptedHost& h) { h.Escape(); }, {kChoose, "Zarn", "Zarn"}},
        {"right click at the placement",
         [](ScriptedHost& h) { ClickPalette(h, 80, 30).Move(50, 60).RightClickAt(50, 60); },
         {kChoose, kPlace, "Zarn"}},
        {"Escape at the sequencer placement",
         [](ScriptedHost& h) { ClickPalette(h, 20, 370).Escape(); },
         {kChoose, kPlace, "Zarn"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ScriptedSession t;
        // A diagram with records and labels, so that floors, labels and counts that were not put
        // back would show in the encoded bytes.
        t.Doc() = *test::SampleDiagram();
        t.S->Draw.ZoomFactor = 2.0f;
        const std::vector<std::uint8_t> before = EncodeDiagram(t.Doc());
        c.Script(t.Host);
        NewComponent(*t.S, t.Host);

        EXPECT_EQ(EncodeDiagram(t.Doc()), before);
        // The flag is set although the bytes are the same, so it cannot be taken as a sign that
        // something was added.
        EXPECT_TRUE(t.S->Modified);
        EXPECT_EQ(t.S->Draw.ZoomFactor, 2.0f);
        EXPECT_EQ(Floors(t.Doc()), std::vector<std::int16_t>(kTableCount, 0));
        EXPECT_FALSE(t.S->PaletteShown);
        // The menu is locked once and released once on every way out; a missing release would
        // leave it locked after a cancel.
        EXPECT_EQ(t.Host.MenuLocks, (std::vector<bool>{true, false}));
        std::vector<std::string> prompts;
        for (const auto& p : t.Host.Prompts)
            prompts.push_back(p.Text);
        EXPECT_EQ(prompts, c.Prompts);
        EXPECT_EQ(t.Host.Prompts.back().Colour, kWhite);
        // No dialog may open: the number of steps is asked only once a sequencer has been placed,
        // so a cancel at the placement comes before it.
        EXPECT_TRUE(t.Host.Dialogs.empty());
    }
}

// The pick loop finds lines by the middle of their first segment whatever the floors, so a click
// there returns a line the palette does not show; the placement then creates nothing.
TEST(Palette, AHiddenLineHitOnThePaletteCreatesNothing) {
    ScriptedSession t;
    t.Doc() = *test::SampleDiagram();
    const std::vector<std::uint8_t> before = EncodeDiagram(t.Doc());
    Box outline;
    // Power line 1 runs from (304, 400) to (304, 318): its first segment's middle is (304, 359).
    ClickPalette(t.Host, 304, 359)
        .Then([&](Session&) { t.Recording.Clear(); })
        .Move(300, 200)
        .Then([&](Session&) { outline = LastOutline(t.Recording); })
        .Click(300, 200);
    NewComponent(*t.S, t.Host);
    // A line picked this way previews as the same cross as junctions and sequencers.
    EXPECT_EQ(outline, kCross);
    EXPECT_EQ(EncodeDiagram(t.Doc()), before);
    // Shows that the click did pick something. Had it missed, the document would be unchanged too
    // and the test would prove nothing.
    EXPECT_EQ(t.Host.Prompts[1].Text, kPlace);
}

// ---- Labels ----

TEST(Palette, LabelsAreSetAsideWhileShownAndDrawnAgainAfter) {
    ScriptedSession t;
    AddTextLabel(t.Doc(), 100, 100,
                 "Rep\xE8"
                 "re",
                 1);
    std::vector<std::string> paletteCalls;
    // A click on the label's place picks nothing: the pick loop sees no label.
    t.Host.Click(P(100), P(100)).Then([&](Session&) { paletteCalls = t.Recording.Calls; }).Escape();
    NewComponent(*t.S, t.Host);
    EXPECT_EQ(t.Doc().TextLabels.Count, 1);
    auto hasLabel = [](const std::vector<std::string>& calls) {
        return std::any_of(calls.begin(), calls.end(), [](const std::string& c) {
            return c.rfind("TextOut", 0) == 0 && c.find(
                                                     "Rep\xE8"
                                                     "re") != std::string::npos;
        });
    };
    EXPECT_FALSE(hasLabel(paletteCalls));
    // The recording keeps growing, so a label missing from the earlier copy and present here must
    // have been drawn by the redraw on closing.
    EXPECT_TRUE(hasLabel(t.Recording.Calls));
}

// ---- Sequencers ----

TEST(Palette, StepCountBoxComesBackUntilOneDigitFromTwoToEight) {
    const struct {
        // An answer with no value stands for a box that was cancelled. It does not end the
        // question: the box comes back starting with "9" again.
        std::vector<std::optional<std::string>> Answers;
        // The first box starts with "9", which is itself out of range, so accepting it as it
        // stands asks again. After a refused answer the next box starts with that answer: "9", "",
        // "12" and "5" give the starts "9", "9", "" and "12".
        std::vector<std::string> Initials;  // the text each box started with
        int Steps;
    } cases[] = {
        {{"5"}, {"9"}, 5},
        {{"9", "", "12", "5"}, {"9", "9", "", "12"}, 5},
        {{"1", "10", "x", "2"}, {"9", "1", "10", "x"}, 2},
        {{std::nullopt, "8"}, {"9", "9"}, 8},
        {{"7 ", " 7", "7"}, {"9", "7 ", " 7"}, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Initials.size());
        ScriptedSession t;
        // Answers are queued before the call, because AskStepCount does not return until it has
        // accepted one.
        for (const auto& answer : c.Answers)
            t.Host.AnswerText(answer);
        EXPECT_EQ(AskStepCount(t.Host), c.Steps);
        ASSERT_EQ(t.Host.Dialogs.size(), c.Initials.size());
        for (std::size_t i = 0; i < c.Initials.size(); ++i) {
            EXPECT_EQ(t.Host.Dialogs[i].Kind, "text");
            EXPECT_EQ(t.Host.Dialogs[i].Filter, kStepPrompt);
            EXPECT_EQ(t.Host.Dialogs[i].Proposed, c.Initials[i]);
        }
        EXPECT_TRUE(t.Host.AnswersUsed());
    }
}

TEST(Palette, APlacedSequencerHasTheStepsGivenAndNoCurrentStep) {
    ScriptedSession t;
    Box outline;
    ClickPalette(t.Host, 20, 370)
        .Then([&](Session&) { t.Recording.Clear(); })
        .Move(300, 200)
        .Then([&](Session&) { outline = LastOutline(t.Recording); })
        .Click(300, 200);
    // The boxes appear after the placing click. The first three answers are refused and the fourth
    // gives the step count, hence four dialogs at the end.
    t.Host.AnswerText("9").AnswerText("").AnswerText("12").AnswerText("5");
    NewComponent(*t.S, t.Host);
    EXPECT_EQ(outline, kCross);
    ExpectOnly(t.Doc(), {{TableId::Sequencers, 1}});
    EXPECT_EQ(t.Doc().Sequencers[1].StepCount, 5);
    // The sample on the palette shows step 1, but a newly placed sequencer has no current step,
    // written as 0.
    EXPECT_EQ(t.Doc().Sequencers[1].CurrentStep, 0);
    ExpectAt(t.Doc().Sequencers[1]);
    EXPECT_EQ(t.Host.Dialogs.size(), 4u);
}

// ---- Roller sensors ----

TEST(Palette, SensorReachChecksTheBandTheRodTipSweeps) {
    using S = SignalKind;
    // The cases sit on either side of each limit. For the vertical sensor and a cylinder at X 200,
    // D.X 201 gives |200 - 184.5| = 15.5, which is out, and 202 gives 14.5, which is in. With C.Y
    // 400 the band runs from 80.8 to 215, so 80 is out while 81 and 214 are in.
    const struct {
        const char* Name;
        CylinderKind Cylinder;
        float CX, CY;
        S Sensor;
        // The sensor's own position on the diagram, not an offset from the cylinder.
        float DX, DY;
        bool Reached;
    } cases[] = {
        // Horizontal: C.X + 174.2 < D.X < C.X + 340.6 and C.Y < D.Y < C.Y + 40.
        {"in the band", CylinderKind::DoubleActing, 100, 100, S::RollerHorizontal, 300, 120, true},
        {"level with the cylinder", CylinderKind::DoubleActing, 100, 100, S::RollerHorizontal, 300,
         100, false},
        {"just below it", CylinderKind::DoubleActing, 100, 100, S::RollerHorizontal, 300, 101,
         true},
        {"39 below", CylinderKind::DoubleActing, 100, 100, S::RollerHorizontal, 300, 139, true},
        {"40 below", CylinderKind::DoubleActing, 100, 100, S::RollerHorizontal, 300, 140, false},
        {"274 short of 274.2", CylinderKind::DoubleActing, 100, 100, S::RollerHorizontal, 274, 120,
         false},
        {"275", CylinderKind::DoubleActing, 100, 100, S::RollerHorizontal, 275, 120, true},
        {"440 within 440.6", CylinderKind::DoubleActing, 100, 100, S::RollerHorizontal, 440, 120,
         true},
        {"441 beyond", CylinderKind::DoubleActing, 100, 100, S::RollerHorizontal, 441, 120, false},
        {"any kind of cylinder", CylinderKind::Vertical, 100, 100, S::RollerHorizontal, 300, 120,
         true},
        // Vertical: |C.X − (D.X − 16.5)| < 15 and C.Y − 319.2 < D.Y < C.Y − 185.
        {"above the rod", CylinderKind::Vertical, 200, 400, S::RollerVertical, 216, 150, true},
        {"201 too far left", CylinderKind::Vertical, 200, 400, S::RollerVertical, 201, 150, false},
        {"202", CylinderKind::Vertical, 200, 400, S::RollerVertical, 202, 150, true},
        {"231", CylinderKind::Vertical, 200, 400, S::RollerVertical, 231, 150, true},
        {"232 too far right", CylinderKind::Vertical, 200, 400, S::RollerVertical, 232, 150, false},
        {"80 above 80.8", CylinderKind::Vertical, 200, 400, S::RollerVertical, 216, 80, false},
        {"81", CylinderKind::Vertical, 200, 400, S::RollerVertical, 216, 81, true},
        {"214", CylinderKind::Vertical, 200, 400, S::RollerVertical, 216, 214, true},
        // The upper bound C.Y − 15.6 − 156 − 23.4 + 10 is C.Y − 185 exactly, but summed in 64-bit
        // mantissa arithmetic it lands a hair below 15 for C.Y 200 and a hair above 415 for
        // C.Y 600 (in double precision it would be the other way round in both cases).
        {"upper bound, rounding below", CylinderKind::Vertical, 216, 200, S::RollerVertical, 232,
         15, false},
        {"upper bound, rounding above", CylinderKind::Vertical, 216, 600, S::RollerVertical, 232,
         415, true},
        {"no cylinder at all", CylinderKind::Vertical, 0, 0, S::RollerVertical, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto d = test::EmptyDocument();
        // The last row is recognised by its name, so renaming it would give it cylinders and
        // change what it tests.
        if (std::string(c.Name) != "no cylinder at all") {
            // Being the first record, this cylinder makes the search go on past one that does not
            // match before it comes to the one under test.
            AddCylinder(*d, CylinderKind::DoubleActing, 900, 900);  // far from everything
            AddCylinder(*d, c.Cylinder, c.CX, c.CY);
        }
        // The number returned is the record's index in the device table, and that index is what
        // CheckSensorReach takes.
        const int n = AddSignalDevice(*d, c.Sensor, 1, c.DX, c.DY);
        EXPECT_EQ(CheckSensorReach(*d, n), c.Reached);
    }
}

// Looks at lines only, not at circles or squares. The spaces on both sides make the match fall on
// the colour field, which stands between others in a recorded line.
bool DrewInRed(const RecordingCanvas& canvas) {
    const auto lines = canvas.Lines();
    return std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find(" ff0000 ") != std::string::npos;
    });
}

// A sensor no rod reaches is kept, drawn in red until the closing redraw, and reported.
TEST(Palette, AnUnreachableSensorIsKeptAndReported) {
    // With the cylinder at (100, 100) the band for a horizontal sensor is 274.2 to 440.6 across
    // and 100 to 140 down, limits left out. (300, 120) is inside and (300, 100) lies on the limit.
    // The push button at (10, 10) is far outside but is not a roller sensor, so nothing is
    // reported.
    const struct {
        const char* Name;
        float SampleX, SampleY;
        int X, Y;
        bool Reported;
    } cases[] = {
        {"horizontal sensor at the rod tip", 120, 450, 300, 120, false},
        {"horizontal sensor level with the cylinder", 120, 450, 300, 100, true},
        {"vertical sensor far from any vertical rod", 170, 460, 300, 120, true},
        {"push button, never checked", 20, 450, 10, 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ScriptedSession t;
        AddCylinder(t.Doc(), CylinderKind::DoubleActing, 100, 100);
        ClickPalette(t.Host, c.SampleX, c.SampleY)
            .Then([&](Session&) { t.Recording.Clear(); })
            .Click(c.X, c.Y);
        NewComponent(*t.S, t.Host);

        // The sensor must be in the document whether or not a rod reaches it: the message informs
        // and does not undo the placement.
        ASSERT_EQ(t.Doc().SignalDevices.Count, 1);
        EXPECT_EQ(t.Doc().SignalDevices[1].X, c.X);
        EXPECT_EQ(t.Doc().SignalDevices[1].Y, c.Y);
        EXPECT_EQ(DrewInRed(t.Recording), c.Reported);
        if (c.Reported) {
            ASSERT_EQ(t.Host.Messages.size(), 1u);
            EXPECT_EQ(t.Host.Messages[0].Caption, "(pas) Zarn");
            EXPECT_EQ(t.Host.Messages[0].Text, kUnreachable);
            EXPECT_EQ(t.Host.Messages[0].Icon, MessageIcon::Warning);
            // The closing redraw (a wipe, then the diagram in black) comes after the red.
            const auto lines = t.Recording.Lines();
            // Keeps the index of the last red line and of the last wiping line. A wiping line is
            // white and starts at the surface's corner, (0, 0).
            std::size_t lastRed = 0, lastWipe = 0;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                if (lines[i].find(" ff0000 ") != std::string::npos) lastRed = i;
                if (lines[i].rfind("0 0 ", 0) == 0 &&
                    lines[i].find(" ffffff ") != std::string::npos)
                    lastWipe = i;
            }
            EXPECT_LT(lastRed, lastWipe);
        } else {
            EXPECT_TRUE(t.Host.Messages.empty());
        }
    }
}

// ---- The valve-actuator table ----

// Erased valves leave their actuator records behind. When they crowd the table, the palette
// reclaims them before it shows the valve samples; the user's valves keep their own actuators.
TEST(Palette, ReclaimsActuatorRecordsOfErasedValvesForTheValveSamples) {
    ScriptedSession t;
    Document& d = t.Doc();
    // 35 valves with two actuators each fill 70 actuator records, and valve k owns records 2k - 1
    // and 2k.
    for (int k = 0; k < 35; ++k)
        AddValve(d, ValveType::V32, ActuatorKind::PushButton, ActuatorKind::Spring, 1,
                 static_cast<float>(10 * k), 50);
    // The first 25 valves are erased: the ten left own actuators 51 to 70.
    for (int k = 1; k <= 10; ++k)
        d.Valves[k] = d.Valves[k + 25];
    d.Valves.Count = 10;
    ASSERT_EQ(d.ValveActuators.Count, 70);

    int valveSamples = -1;
    // Read while the palette is open, when the count includes the samples; ten of the user's
    // valves lie below the floor.
    t.Host.Then([&](Session& s) { valveSamples = s.Doc.Valves.Count - s.Doc.Valves.PickFloor; })
        .Escape();
    NewComponent(*t.S, t.Host);

    EXPECT_EQ(valveSamples, 15);
    // Only the twenty actuators still owned remain. Left at 70, the table would have had to take
    // the 30 of the samples on top; after the clearing up it needs 50 places for both.
    EXPECT_EQ(d.ValveActuators.Count, 20);
    for (int k = 1; k <= 10; ++k) {
        const ValveRecord& v = d.Valves[k];
        // Valve k was created as number k + 25, and the creating loop starts at 0, so its X is 10
        // * (k + 24): 250 for the first.
        EXPECT_EQ(v.X, 10.0f * static_cast<float>(k + 24));
        EXPECT_EQ(v.LeftActuator, 2 * k - 1);
        EXPECT_EQ(v.RightActuator, 2 * k);
        // The actuator carries its valve's X, so this shows that the right records were moved down
        // and not merely that the numbers were rewritten.
        EXPECT_EQ(d.ValveActuators[v.LeftActuator].X, v.X);
        EXPECT_EQ(d.ValveActuators[v.LeftActuator].ActuatorKind, ActuatorKind::PushButton);
        EXPECT_EQ(d.ValveActuators[v.RightActuator].ActuatorKind, ActuatorKind::Spring);
    }
}

// With room in the actuator table nothing is reclaimed: the document keeps its bytes.
TEST(Palette, LeavesTheActuatorTableAloneWhileItHasRoom) {
    ScriptedSession t;
    Document& d = t.Doc();
    for (int k = 0; k < 3; ++k)
        AddValve(d, ValveType::V32, ActuatorKind::PushButton, ActuatorKind::Spring, 1, 10, 50);
    // The remaining valve keeps actuators 5 and 6, so unowned records lie below the ones in use.
    // Clearing them up would renumber these two and change the encoded bytes.
    d.Valves[1] = d.Valves[3];
    d.Valves.Count = 1;  // actuators 1 to 4 now belong to no valve
    const std::vector<std::uint8_t> before = EncodeDiagram(d);
    t.Host.Escape();
    NewComponent(*t.S, t.Host);
    EXPECT_EQ(EncodeDiagram(d), before);
}

// ---- Closing the window while the palette is shown ----

TEST(Palette, SavingFromTheCloseQueryWritesTheDiagramWithoutSamplesAndWithItsLabels) {
    test::TempDir dir;
    ScriptedSession t;
    t.Doc() = *test::SampleDiagram();
    const std::vector<std::uint8_t> before = EncodeDiagram(t.Doc());
    const std::string saved = dir.File("pendant.zrw");
    // The close request arrives while the palette is open, so at the moment of saving the document
    // holds samples and its labels are set aside.
    t.Host.Move(5, 5).CloseRequest();
    t.Host.AnswerSaveChanges(SaveAnswer::Yes).AnswerSavePath(saved);
    NewComponent(*t.S, t.Host);

    // One close query was made, and it was answered by letting the window close.
    EXPECT_EQ(t.Host.CloseAnswers, std::vector<bool>{true});
    // The file must hold the same bytes as the diagram before the palette opened: the samples left
    // out and the labels included.
    EXPECT_EQ(test::ReadAll(saved), before);
    // The close ended the pick as a cancel; the palette closed as usual.
    EXPECT_EQ(EncodeDiagram(t.Doc()), before);
    EXPECT_EQ(t.Doc().TextLabels.Count, 1);
    // Cancelling a pick otherwise leaves the document marked as modified; after a save from the
    // close query the mark has to be off when the palette has closed.
    EXPECT_FALSE(t.S->Modified);
    EXPECT_EQ(t.S->DocumentPath, saved);
    EXPECT_EQ(t.Host.Prompts.back().Text, "Zarn");
}

}  // namespace
}  // namespace zarn
