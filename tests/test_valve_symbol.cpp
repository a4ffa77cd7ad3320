// Valve and actuator symbols. The expected SVG lines in tests/data/svg were worked out from the
// symbol geometry by tests/data/svg/make_expected.py, not by running the drawer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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
using test::SvgSegment;
using test::SvgSegments;

// Draws on a RecordingCanvas at zoom 1.
struct Drawing {
    // The canvas comes before the state that points at it, so it is built first and destroyed
    // last.
    RecordingCanvas canvas;
    DrawState g;
    // With svg false, tests read what was drawn from canvas.Lines(); with svg true, the drawer
    // also appends its text to g.SvgLines, which is what the expected files are compared with.
    explicit Drawing(bool svg = false) {
        g.ActiveCanvas = &canvas;
        g.ZoomFactor = 1;
        g.SvgRecording = svg;
    }
    // A copy's g.ActiveCanvas would still point at the canvas of the object it was copied from, so
    // copying is ruled out.
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;
};

constexpr float kX = 101.7f, kY = 230.3f;                // the anchor of most cases
// Both values lie between 2^18 and 2^19, and a float keeps 24 significant bits, hence the step of
// 2^-5. The literals are therefore stored as 297531.875 and 286420.125, and any expected number
// has to start from those.
constexpr float kFarX = 297531.87f, kFarY = 286420.13f;  // where an f32 step is 1/32

struct SvgCase {
    const char* file;
    ValveType type;
    // Raw bytes rather than enumerators, so that a case can hold kinds such as 200 that have no
    // name.
    std::uint8_t leftKind, rightKind, position;
    float x = kX, y = kY;
    // Runs after AddValve has filled the records and before anything is drawn, so a case can make
    // the valve and its actuator records disagree. Cases without it leave the records as they were
    // built.
    std::function<void(Document&, ValveRecord&)> damage = nullptr;
};

// Each case builds a document with a single valve, draws it while recording SVG and compares the
// complete list of lines with the file of that name. A change in the order of drawing fails here
// just as a wrong coordinate does.
TEST(ValveSymbol, SvgLinesOfEveryTypeAndPosition) {
    const SvgCase cases[] = {
        {"valve_type0_pos1", ValveType::V32, 0, 6, 1},
        {"valve_type0_pos2", ValveType::V32, 4, 2, 2},
        {"valve_type1_pos1", ValveType::V42, 4, 5, 1},
        {"valve_type1_pos2", ValveType::V42, 4, 5, 2},
        {"valve_type2_pos1", ValveType::V52, 4, 2, 1},
        {"valve_type2_pos2", ValveType::V52, 4, 5, 2},
        {"valve_type3_pos1", ValveType::V22Closed, 0, 2, 1},
        {"valve_type3_pos2", ValveType::V22Closed, 0, 2, 2},
        {"valve_type4_pos1", ValveType::V22Open, 0, 6, 1},
        {"valve_type4_pos2", ValveType::V22Open, 0, 6, 2},
        {"valve_type5_pos1", ValveType::V43, 4, 5, 1},
        {"valve_type5_pos2", ValveType::V43, 4, 5, 2},
        {"valve_type5_pos3", ValveType::V43, 4, 5, 3},
        {"valve_type6_pos1", ValveType::V53, 4, 5, 1},
        {"valve_type6_pos2", ValveType::V53, 4, 5, 2},
        {"valve_type6_pos3", ValveType::V53, 4, 5, 3},
        // Actuator kinds that draw nothing.
        {"valve_type0_actuators1_3", ValveType::V32, 1, 3, 1},
        {"valve_type0_actuators7_200", ValveType::V32, 7, 200, 2},
        // An unknown type draws its actuators only; position 0 (what the click rule 3 − p makes
        // of position 3) shifts nothing.
        {"valve_type9_pos2", ValveType{9}, 4, 5, 2},
        {"valve_type1_pos0", ValveType::V42, 4, 5, 0},
        // Far from the origin, where the order of the roundings shows in the text.
        {"valve_type6_pos3_far", ValveType::V53, 4, 5, 3, kFarX, kFarY},
        {"valve_type2_pos2_far", ValveType::V52, 0, 2, 2, kFarX, kFarY},
        {"valve_type0_pos1_far", ValveType::V32, 0, 6, 1, kFarX, kFarY},
        // The return spring follows the actuator record's copy of the position.
        {"valve_type0_pos2_spring_copy1", ValveType::V32, 4, 2, 2, kX, kY,
         [](Document& doc, ValveRecord& v) {
             // RightActuator is an index into the actuator table. The valve itself stays in
             // position 2, so its boxes are shifted, while the spring is drawn at the length it
             // has in position 1.
             doc.ValveActuators[v.RightActuator].SpoolPosition = 1;
         }},
    };
    for (const SvgCase& c : cases) {
        SCOPED_TRACE(c.file);
        auto doc = EmptyDocument();
        // AddValve also creates the two actuator records and returns the valve's index. Indices
        // start at 1, and 0 names no record.
        const int n = AddValve(*doc, c.type, ActuatorKind{c.leftKind}, ActuatorKind{c.rightKind},
                               c.position, c.x, c.y);
        if (c.damage) c.damage(*doc, doc->Valves[n]);
        Drawing run(true);
        DrawValve(run.g, *doc, n, kBlack, false);
        ExpectSameLines(ExpectedSvg(c.file), run.g.SvgLines);
    }
}

TEST(ValveSymbol, ActuatorReferencesOutsideTheTableAreSkipped) {
    const std::vector<std::string> expected = ExpectedSvg("valve_type0_pos2_no_actuators");
    // The values cover both ends of the 16-bit field, zero and negative numbers, and 3, the first
    // index above the two records in use.
    for (const int bad : {-32768, -1, 0, 3, 69, 70, 71, 32767}) {
        SCOPED_TRACE("actuator " + std::to_string(bad));
        auto doc = EmptyDocument();
        const int n = AddValve(*doc, ValveType::V32, ActuatorKind::PilotLeft,
                               ActuatorKind::PilotRight, 2, kX, kY);
        // If AddValve made another number of actuators, index 3 might name a real record and the
        // case would no longer test a bad reference.
        ASSERT_EQ(doc->ValveActuators.Count, 2);
        // Only the references are broken. The valve's own kind fields still name the two pilots,
        // and the body of the valve must be drawn as usual.
        doc->Valves[n].LeftActuator = static_cast<std::int16_t>(bad);
        doc->Valves[n].RightActuator = static_cast<std::int16_t>(bad);
        Drawing run(true);
        DrawValve(run.g, *doc, n, kBlack, false);
        ExpectSameLines(expected, run.g.SvgLines);

        Drawing direct(true);
        // The same index is passed straight to the actuator drawer, which has to reject it before
        // touching the canvas: not even a pen change or a group line may be recorded.
        DrawValveActuator(direct.g, *doc, bad, kBlack, false, 0, 1);
        EXPECT_TRUE(direct.canvas.Calls.empty());
        EXPECT_TRUE(direct.g.SvgLines.empty());
    }
}

// Picks the recorded lines drawn in one colour, given as six lower-case hex digits, and keeps
// their order.
std::vector<std::string> LinesOfColour(const RecordingCanvas& canvas, const std::string& hex) {
    std::vector<std::string> out;
    for (const std::string& line : canvas.Lines()) {
        // The spaces on both sides make the colour match as a whole field of the text, not as a
        // part of a longer one.
        if (line.find(" " + hex + " ") != std::string::npos) out.push_back(line);
    }
    return out;
}

struct LinkCase {
    ValveType type;
    std::uint8_t position;
    std::vector<std::string> links;  // at (100, 200), as "x1 y1 x2 y2"
};

TEST(ValveSymbol, PilotLinksInMagentaWhiteOrBlack) {
    // The shift d is 0 in position 1, 36 in position 2 and -36 in position 3. For V53 in position
    // 3, px = 46 and qx = 262 give 46 to 46 - 36 + 36 = 46 on the left and 262 - 36 - 36 = 190 to
    // 262 on the right. A link of zero length is still recorded, so there are two lines in every
    // case.
    const LinkCase cases[] = {
        // Two-position: (px, px + d) on the left, (qx − d, qx − 36) on the right.
        {ValveType::V42, 1, {"82 200 82 200", "226 200 190 200"}},
        {ValveType::V42, 2, {"82 200 118 200", "190 200 190 200"}},
        // Three-position: (px, px + d + 36) and (qx + d − 36, qx).
        {ValveType::V43, 1, {"46 200 82 200", "226 200 262 200"}},
        {ValveType::V53, 2, {"46 200 118 200", "262 200 262 200"}},
        {ValveType::V53, 3, {"46 200 46 200", "190 200 262 200"}},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE("type " + std::to_string(CodeOf(c.type)) + " position " +
                     std::to_string(c.position));
        auto doc = EmptyDocument();
        const int n = AddValve(*doc, c.type, ActuatorKind::PilotLeft, ActuatorKind::PilotRight,
                               c.position, 100, 200);
        // Completes the coordinates to the full text the canvas records for a line, so that width,
        // style and drawing mode are compared as well.
        auto with = [&c](const std::string& colour) {
            std::vector<std::string> out;
            for (const std::string& l : c.links)
                out.push_back(l + " " + colour + " 1 solid copy");
            return out;
        };

        Drawing normal;
        DrawValve(normal.g, *doc, n, kBlack, false);
        // The vectors are compared in order, so the left link has to be drawn before the right
        // one.
        EXPECT_EQ(LinesOfColour(normal.canvas, "ff00ff"), with("ff00ff"));

        Drawing erase;
        DrawValve(erase.g, *doc, n, kWhite, false);
        EXPECT_TRUE(LinesOfColour(erase.canvas, "ff00ff").empty());
        // Equal counts mean that every line is white. One line left in another ink would remain on
        // the screen after erasing.
        EXPECT_EQ(erase.canvas.Lines().size(), LinesOfColour(erase.canvas, "ffffff").size());

        Drawing mono;
        DrawValve(mono.g, *doc, n, kBlack, true);
        EXPECT_TRUE(LinesOfColour(mono.canvas, "ff00ff").empty());
        EXPECT_EQ(mono.canvas.Lines().size(), LinesOfColour(mono.canvas, "000000").size());
        // In monochrome the links change colour but are not left out, so the number of lines is
        // the same as in the normal drawing.
        EXPECT_EQ(mono.canvas.Lines().size(), normal.canvas.Lines().size());
    }
}

TEST(ValveSymbol, PilotLinksOnlyWhereTheValveNamesAPilot) {
    // The valve's own kind fields decide, 4 or 5 on either side.
    struct Case {
        std::uint8_t left, right;
        std::size_t links;
    };
    // The pair 5 and 4 has the pilots on swapped sides and still gives two links, because each
    // side accepts either kind. Kinds 0, 1, 2, 3 and 6 give none.
    for (const Case c :
         {Case{0, 6, 0}, Case{4, 2, 1}, Case{0, 5, 1}, Case{5, 4, 2}, Case{1, 3, 0}}) {
        SCOPED_TRACE(std::to_string(c.left) + "/" + std::to_string(c.right));
        auto doc = EmptyDocument();
        const int n = AddValve(*doc, ValveType::V32, ActuatorKind{c.left}, ActuatorKind{c.right}, 2,
                               100, 200);
        Drawing run;
        DrawValve(run.g, *doc, n, kBlack, false);
        EXPECT_EQ(LinesOfColour(run.canvas, "ff00ff").size(), c.links);
    }
}

TEST(ValveSymbol, InksOfBoxesActuatorsAndWhatIsLeftBehind) {
    auto doc = EmptyDocument();
    // Kinds 0 and 6 draw actuators but have no pilot links, so no magenta line disturbs the counts
    // below.
    const int n = AddValve(*doc, ValveType::V32, ActuatorKind{0}, ActuatorKind{6}, 2, 100, 200);

    Drawing normal;
    DrawValve(normal.g, *doc, n, kBlack, false);
    EXPECT_EQ(normal.canvas.PenColor(), kBlack);
    EXPECT_EQ(normal.canvas.FontColor(), kBlack);
    EXPECT_EQ(normal.canvas.Lines().size(), LinesOfColour(normal.canvas, "000000").size());

    Drawing erase;
    DrawValve(erase.g, *doc, n, kWhite, false);
    EXPECT_EQ(erase.canvas.PenColor(), kBlack);  // black is left even after erasing
    EXPECT_EQ(erase.canvas.Lines().size(), LinesOfColour(erase.canvas, "ffffff").size());

    // Monochrome does not change the ink of the boxes, but draws the actuators in black.
    Drawing both;
    DrawValve(both.g, *doc, n, kWhite, true);
    Drawing boxesOnly;
    auto bare = EmptyDocument();
    // Kinds 1 and 3 draw nothing and have no links either, so this valve, equal in type, position
    // and place, gives the number of lines of the body alone.
    const int m = AddValve(*bare, ValveType::V32, ActuatorKind{1}, ActuatorKind{3}, 2, 100, 200);
    DrawValve(boxesOnly.g, *bare, m, kWhite, true);
    const std::size_t boxLines = boxesOnly.canvas.Lines().size();
    // White lines must be exactly the body and black lines exactly the rest. If monochrome also
    // turned the body black, the first count would drop to zero.
    EXPECT_EQ(LinesOfColour(both.canvas, "ffffff").size(), boxLines);
    EXPECT_EQ(LinesOfColour(both.canvas, "000000").size(), both.canvas.Lines().size() - boxLines);
    // Without this, the two counts above would also hold if the actuators had drawn nothing.
    EXPECT_GT(both.canvas.Lines().size(), boxLines);
    EXPECT_EQ(both.canvas.PenColor(), kBlack);
}

// The x extent of the lines of one zigzag: those whose two ends lie at y0 and y1 (in any order).
std::pair<double, double> ZigzagExtent(const std::vector<SvgSegment>& segments, double y0,
                                       double y1, double minX, double maxX) {
    // The empty range is the starting value, so the first matching line sets both ends. If nothing
    // matches, infinity and minus infinity are returned and the comparisons in the caller fail
    // too.
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    int count = 0;
    for (const SvgSegment& s : segments) {
        const bool teeth = (s.y1 == y0 && s.y2 == y1) || (s.y1 == y1 && s.y2 == y0);
        // Only the first end is tested against minX and maxX. The caller must choose limits that
        // lie clear of the spring it wants to separate.
        if (!teeth || s.x1 < minX || s.x1 > maxX) continue;
        lo = std::min({lo, s.x1, s.x2});
        hi = std::max({hi, s.x1, s.x2});
        ++count;
    }
    // A spring has six strokes. Another count means that a stroke is missing or that lines of a
    // second spring fell within the limits.
    EXPECT_EQ(count, 6);
    return {lo, hi};
}

TEST(ValveSymbol, ReturnSpringIs36LongInPositionOneAnd9Otherwise) {
    struct Case {
        std::uint8_t position;
        float shift;
        double from, to;
    };
    // The shift moves the whole spring and does not change its length: with shift 36 the anchor
    // 100 becomes 136, and the spring ends at 136 + 36 = 172 in position 1 or at 136 + 9 = 145 in
    // position 2.
    const Case cases[] = {{1, 0, 100, 136}, {2, 0, 100, 109},  {3, 0, 100, 109},
                          {0, 0, 100, 109}, {1, 36, 136, 172}, {2, 36, 136, 145}};
    for (const Case& c : cases) {
        SCOPED_TRACE("position " + std::to_string(c.position) + " shift " +
                     std::to_string(c.shift));
        auto doc = EmptyDocument();
        const int a = AddValveActuator(*doc, ActuatorKind::Spring, 100, 50);
        // This field alone varies the position here; the argument passed to the drawer is 1 in
        // every case.
        doc->ValveActuators[a].SpoolPosition = c.position;
        Drawing run(true);
        // The position argument is the valve's; the spring looks at the record's copy.
        DrawValveActuator(run.g, *doc, a, kBlack, false, c.shift, 1);
        const auto segments = SvgSegments(run.g.SvgLines);
        ASSERT_EQ(segments.size(), 6u);
        // The teeth lie 5.25 above and below the actuator's Y of 50. Nothing else is drawn, so the
        // x limits are simply wide open.
        const auto [lo, hi] = ZigzagExtent(segments, 44.75, 55.25, -1e9, 1e9);
        EXPECT_EQ(lo, c.from);
        EXPECT_EQ(hi, c.to);
    }
}

TEST(ValveSymbol, CentringSpringsCompressedAndReleased) {
    struct Case {
        ValveType type;
        std::uint8_t position;
        double leftFrom, leftTo, rightFrom, rightTo;
    };
    // Valve at (200, 100): springs at Y + 12 with amplitude 9, teeth at 107.5 and 116.5.
    const Case cases[] = {
        {ValveType::V43, 1, 164, 200, 308, 344},  // both 36 long
        {ValveType::V43, 2, 200, 236, 344, 353},  // right compressed
        {ValveType::V53, 3, 155, 164, 272, 308},  // left compressed
        {ValveType::V53, 1, 164, 200, 308, 344},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(CodeOf(c.type)) + " position " +
                     std::to_string(c.position));
        auto doc = EmptyDocument();
        const int n = AddValve(*doc, c.type, ActuatorKind::PilotLeft, ActuatorKind::PilotRight,
                               c.position, 200, 100);
        Drawing run(true);
        DrawValve(run.g, *doc, n, kBlack, false);
        const auto segments = SvgSegments(run.g.SvgLines);
        // The limit of 250 separates the two springs in all cases: the left one never reaches
        // beyond 236 and the right one never starts before 272.
        const auto left = ZigzagExtent(segments, 107.5, 116.5, -1e9, 250);
        const auto right = ZigzagExtent(segments, 107.5, 116.5, 250, 1e9);
        EXPECT_EQ(left.first, c.leftFrom);
        EXPECT_EQ(left.second, c.leftTo);
        EXPECT_EQ(right.first, c.rightFrom);
        EXPECT_EQ(right.second, c.rightTo);
    }
    // Two-position valves have no centring springs.
    auto doc = EmptyDocument();
    const int n = AddValve(*doc, ValveType::V42, ActuatorKind::PilotLeft, ActuatorKind::PilotRight,
                           1, 200, 100);
    Drawing run(true);
    DrawValve(run.g, *doc, n, kBlack, false);
    // The upper tooth height of 107.5 identifies a centring spring, so no line may begin or end
    // there.
    for (const SvgSegment& s : SvgSegments(run.g.SvgLines)) {
        EXPECT_FALSE(s.y1 == 107.5 || s.y2 == 107.5);
    }
}

// The x of every exhaust stub: a vertical line from Y + 18 down to Y + 22.5.
std::vector<double> ExhaustXs(const std::vector<std::string>& svg, double Y) {
    std::vector<double> out;
    for (const SvgSegment& s : SvgSegments(svg)) {
        // The stub is matched in the direction it is drawn, from top to bottom; a line drawn
        // upwards is not counted. The exact comparison of y works because 18 and 22.5 have exact
        // binary values.
        if (s.x1 == s.x2 && s.y1 == Y + 18 && s.y2 == Y + 22.5) out.push_back(s.x1);
    }
    return out;
}

TEST(ValveSymbol, ExhaustMarksFixedOrMoving) {
    struct Case {
        ValveType type;
        std::uint8_t position;
        std::vector<double> xs;
    };
    // With the valve at X = 100 the stubs lie at X + 64.8 and X + 43.2. For V52 in position 2 both
    // move by 36, to 200.8 and 179.2. The order within a list is the order of drawing, the
    // right-hand stub first.
    const Case cases[] = {
        {ValveType::V32, 1, {164.8}},
        {ValveType::V32, 2, {164.8}},  // stays at X + 64.8
        {ValveType::V52, 1, {164.8, 143.2}},
        {ValveType::V52, 2, {200.8, 179.2}},  // moves with the boxes
        {ValveType::V53, 3, {164.8, 143.2}},
        {ValveType::V43, 2, {164.8}},
        {ValveType::V22Closed, 2, {}},
        {ValveType::V22Open, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(CodeOf(c.type)) + " position " +
                     std::to_string(c.position));
        auto doc = EmptyDocument();
        const int n = AddValve(*doc, c.type, ActuatorKind::PilotLeft, ActuatorKind::PilotRight,
                               c.position, 100, 200);
        Drawing run(true);
        DrawValve(run.g, *doc, n, kBlack, false);
        const std::vector<double> xs = ExhaustXs(run.g.SvgLines, 200);
        // The loop below indexes both vectors, so a different count must end the test here.
        ASSERT_EQ(xs.size(), c.xs.size());
        for (std::size_t i = 0; i < xs.size(); ++i)
            EXPECT_NEAR(xs[i], c.xs[i], 1e-9);
    }
}

TEST(ValveSymbol, ThreeTwoInPositionTwoHasPatternCUnderThePorts) {
    auto doc = EmptyDocument();
    const int n = AddValve(*doc, ValveType::V32, ActuatorKind::PilotLeft, ActuatorKind::PilotRight,
                           2, 100, 200);
    Drawing run(true);
    DrawValve(run.g, *doc, n, kBlack, false);
    const auto segments = SvgSegments(run.g.SvgLines);
    // The ends are compared in the order drawn, so a flow line also proves its direction. Only x
    // gets a tolerance; y must match the literal exactly.
    auto has = [&segments](double x1, double y1, double x2, double y2) {
        return std::any_of(segments.begin(), segments.end(), [&](const SvgSegment& s) {
            return std::abs(s.x1 - x1) < 1e-9 && s.y1 == y1 && std::abs(s.x2 - x2) < 1e-9 &&
                   s.y2 == y2;
        });
    };
    // Box C now spans X + 36 to X + 72: its flow up at X + 43.2 (port 1) and its closed bottom
    // at X + 64.8 (port 2).
    EXPECT_TRUE(has(136, 182, 136, 218));  // left edge of the box
    EXPECT_TRUE(has(143.2, 218, 143.2, 182));
    EXPECT_TRUE(has(164.8, 218, 164.8, 210.8));
}

TEST(ValveSymbol, ActuatorKindsThatDrawNothing) {
    // The list goes beyond the named kinds up to 255, the largest value a byte can hold.
    for (const std::uint8_t kind : std::initializer_list<std::uint8_t>{1, 3, 7, 8, 100, 255}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        auto doc = EmptyDocument();
        const int a = AddValveActuator(*doc, ActuatorKind{kind}, 100, 50);
        Drawing run(true);
        DrawValveActuator(run.g, *doc, a, kBlack, false, 36, 2);
        // Since recording is on, an empty list shows that such a kind does not even leave an empty
        // group behind.
        EXPECT_TRUE(run.g.SvgLines.empty());
        EXPECT_EQ(run.canvas.PenColor(), kBlack);
    }
}

TEST(ValveSymbol, ActuatorInkAndMonochrome) {
    // These are the kinds that do draw, so the check for lines below can be made for each of them.
    for (const std::uint8_t kind : std::initializer_list<std::uint8_t>{0, 2, 4, 5, 6}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        auto doc = EmptyDocument();
        const int a = AddValveActuator(*doc, ActuatorKind{kind}, 100, 50);
        doc->ValveActuators[a].SpoolPosition = 1;
        Drawing erase;
        DrawValveActuator(erase.g, *doc, a, kWhite, false, 0, 1);
        // Guards the next comparison, which would also hold with no lines at all.
        EXPECT_FALSE(erase.canvas.Lines().empty());
        EXPECT_EQ(erase.canvas.Lines().size(), LinesOfColour(erase.canvas, "ffffff").size());
        EXPECT_EQ(erase.canvas.PenColor(), kBlack);
        Drawing mono;
        // White ink together with monochrome must come out black: for actuators, monochrome wins
        // over the ink passed in.
        DrawValveActuator(mono.g, *doc, a, kWhite, true, 0, 1);
        EXPECT_EQ(mono.canvas.Lines().size(), LinesOfColour(mono.canvas, "000000").size());
    }
}

TEST(ValveSymbol, GroupLinesOnlyWhileRecordingAndBadIndexDrawsNothing) {
    auto doc = EmptyDocument();
    const int n = AddValve(*doc, ValveType::V52, ActuatorKind::PilotLeft, ActuatorKind::PilotRight,
                           1, 100, 200);
    Drawing run;
    DrawValve(run.g, *doc, n, kBlack, false);
    EXPECT_TRUE(run.g.SvgLines.empty());
    // The document has one valve, so 0 lies just below the valid range and 2 just above it.
    for (const int index : {0, -1, 2, 35, 36, 32767}) {
        Drawing bad(true);
        DrawValve(bad.g, *doc, index, kBlack, false);
        EXPECT_TRUE(bad.canvas.Calls.empty()) << index;
        EXPECT_TRUE(bad.g.SvgLines.empty()) << index;
    }
}

TEST(ValveSymbol, DamagedRecordsStillDraw) {
    // Any byte values a damaged file may hold: every type, odd positions and actuator kinds,
    // huge and non-finite coordinates. The drawer must not fault (the sanitizer build checks).
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The 256 types with six positions each give 1536 documents. The remainders of type spread the
    // other kinds of damage over them in different combinations.
    for (int type = 0; type <= 255; ++type) {
        for (const std::uint8_t position :
             std::initializer_list<std::uint8_t>{0, 1, 2, 3, 4, 255}) {
            auto doc = EmptyDocument();
            const int n =
                AddValve(*doc, static_cast<ValveType>(type), static_cast<ActuatorKind>(type % 8),
                         static_cast<ActuatorKind>(255 - type), position,
                         type % 3 == 0 ? 3.0e38f : 100, 200);
            ValveRecord& v = doc->Valves[n];
            // The valve's kinds now disagree with its actuator records. For type 10 the records
            // were made with kinds 2 and 245, while the valve says 70 and 130.
            v.LeftActuatorKind = static_cast<ActuatorKind>(type * 7);
            v.RightActuatorKind = static_cast<ActuatorKind>(type * 13);
            if (type % 5 == 0) v.PortXAt(-1) = nan;
            if (type % 4 == 0) doc->ValveActuators[v.RightActuator].SpoolPosition = position;
            Drawing run;
            DrawValve(run.g, *doc, n, kBlack, type % 2 == 0);
            EXPECT_EQ(run.canvas.PenColor(), kBlack);
            Drawing svg(true);
            DrawValve(svg.g, *doc, n, kWhite, false);
            // front() and back() need a line to refer to, and two lines ensure that the opening
            // and closing tags are separate entries, even for a type that has no drawing.
            ASSERT_GE(svg.g.SvgLines.size(), 2u);
            EXPECT_EQ(svg.g.SvgLines.front(), "<g>");
            EXPECT_EQ(svg.g.SvgLines.back(), "</g>");
        }
    }
}

}  // namespace
}  // namespace zarn
