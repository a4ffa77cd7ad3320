/*
 * Checks which element a click picks, where the pointer snaps and what gets drawn meanwhile. A
 * typical test fills a ScriptedSession's document, queues mouse and key events on its Host, and
 * only then calls PickElement, which works through the queue until a press hits an element or a
 * cancel arrives. The script must therefore end the pick itself, which is why many close with a
 * right click. Results are read from the returned kind and index, the snapped position left in
 * Input, the Host's cursor list and the recorded drawing calls. Where no waiting is involved,
 * HitTest and ElementBodies are called directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

#include "document/constructors.h"
#include "editing/anchor_table.h"
#include "editing/pick_element.h"
#include "fixtures.h"
#include "scripted_session.h"

namespace zarn {
namespace {

using test::MarkerCentres;
using test::ScriptedSession;
using Centres = std::vector<std::pair<int, int>>;

// The recording writes this value as 0000ff, which the brush check in the first test spells out,
// so the two must change together.
constexpr Color kBlue{0, 0, 255};

// Default ends are enough here, because these tests depend only on the points given to AddLine.
LineEnd Loose() {
    return LineEnd{};
}

// One element of every kind, each far from the others, so that only its own anchor is near.
void OneOfEach(Document& d) {
    // Elements in this row stand 40 units apart, beyond both the snap and the hit radius at zoom
    // 1, so a point on one anchor cannot reach the next. Other tests rely on these coordinates and
    // on the order within a table: the push button at (420, 100) is signal device 1 because it is
    // added first.
    AddPowerSupply(d, 20, 100);
    AddControlSupply(d, 60, 100);
    AddCylinder(d, CylinderKind::DoubleActing, 100, 100);
    AddMemory(d, 1, 140, 100);
    AddSequencer(d, 3, 180, 100);
    AddPowerJunction(d, 220, 100);
    AddControlJunction(d, 260, 100);
    AddTextLabel(d, 300, 100, "A", 1);
    test::AddLine(d, true, {{20, 200}, {80, 200}, {80, 260}}, Loose(), Loose());  // mid (50, 200)
    test::AddLine(d, false, {{100, 200}, {100, 240}}, Loose(), Loose());          // mid (100, 220)
    AddValve(d, ValveType::V32, ActuatorKind::PushButton, ActuatorKind::Spring, 1, 340, 100);
    AddValve(d, ValveType::V52, ActuatorKind::PilotLeft, ActuatorKind::PilotRight, 1, 380, 100);
    AddSignalDevice(d, SignalKind::PushButton, 1, 420, 100);
    AddSignalDevice(d, SignalKind::RollerHorizontal, 1, 460, 100);
    AddSignalDevice(d, SignalKind::PushButtonDetent, 1, 500, 100);
    AddSignalDevice(d, SignalKind::And, 1, 540, 100);
}

// The order matters because snapping takes the first marked anchor in reach. It goes by kind:
// lines come between labels and valves in Everything and drop out in Components.
TEST(PickElement, MarksTheAnchorsOfEachModeInSnappingOrder) {
    const struct {
        PickMode Mode;
        Centres Expected;
    } cases[] = {
        {PickMode::Everything,
         {{20, 100},
          {60, 100},
          {100, 100},
          {140, 100},
          {180, 100},
          {220, 100},
          {260, 100},
          {300, 100},
          {50, 200},
          {100, 220},
          {340, 100},
          {380, 100},
          {420, 100},
          {460, 100},
          {500, 100},
          {540, 100}}},
        {PickMode::Components,
         {{20, 100},
          {60, 100},
          {100, 100},
          {140, 100},
          {180, 100},
          {220, 100},
          {260, 100},
          {300, 100},
          {340, 100},
          {380, 100},
          {420, 100},
          {460, 100},
          {500, 100},
          {540, 100}}},
        // Only manual valves and the hand-operated devices, then the clock.
        {PickMode::Execution, {{340, 100}, {420, 100}, {500, 100}, {20, 30}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Mode));
        ScriptedSession t;
        OneOfEach(t.Doc());
        // Ends the pick away from the anchors. The markers are drawn at entry, so they are
        // recorded even though nothing is picked.
        t.Host.RightClickAt(700, 500);
        PickElement(*t.S, t.Host, c.Mode, kBlue);
        Centres markers = MarkerCentres(t.Recording);
        EXPECT_EQ(markers, c.Expected);
        EXPECT_NE(
            std::find(t.Recording.Calls.begin(), t.Recording.Calls.end(), "Brush solid 0000ff"),
            t.Recording.Calls.end())
            << "markers in the marker colour, given as blue";
    }
}

// Each way of cancelling is queued behind a move onto an element, so the pick is given up while
// the pointer is snapped. Index 0 goes with Nothing, since records are numbered from 1.
TEST(PickElement, CancelRequestsReturnNothingWithTheArrow) {
    const std::function<void(ScriptedHost&)> cancels[] = {
        [](ScriptedHost& h) { h.RightClickAt(5, 5); }, [](ScriptedHost& h) { h.Escape(); },
        [](ScriptedHost& h) { h.Then([](Session& s) { RequestCancel(s.Input); }); },  // "Retour"
    };
    for (const auto& cancel : cancels) {
        ScriptedSession t;
        OneOfEach(t.Doc());
        t.Input().RightClick = 1;  // given before the wait: it must not end it
        t.Input().LeftClick = 1;
        // The pointer rests on signal device 1, so the left click set above would pick it if it
        // were not dropped at entry.
        t.Host.Move(420, 100);
        cancel(t.Host);
        const PickResult r = PickElement(*t.S, t.Host, PickMode::Everything, kBlue);
        EXPECT_EQ(r.Kind, ElementKind::Nothing);
        EXPECT_EQ(r.Index, 0);
        EXPECT_EQ(t.Host.Cursors.back(), CursorShape::Arrow);
    }
}

TEST(PickElement, MovesLoopAndMissedClicksAreIgnored) {
    ScriptedSession t;
    OneOfEach(t.Doc());
    // The click at (650, 400) hits nothing and the wait goes on. The move to 417 is 3 pixels from
    // the push button's anchor at 420 and snaps; the last click, at (421, 102), snaps to (420,
    // 100) and picks it.
    t.Host.Move(600, 400).Move(610, 400).Click(650, 400).Move(417, 100).Click(421, 102);
    const PickResult r = PickElement(*t.S, t.Host, PickMode::Everything, kBlue);
    EXPECT_EQ(r.Kind, ElementKind::SignalDevice);
    EXPECT_EQ(r.Index, 1);
    EXPECT_EQ(t.Host.PendingEvents(), 1u) << "returns at the press, before the release";
    // Hand at entry, cross while the mouse is free, hand once it snapped; a hit keeps the cursor.
    const std::vector<CursorShape> expected = {CursorShape::HandPoint, CursorShape::Cross,
                                               CursorShape::Cross,     CursorShape::Cross,
                                               CursorShape::Cross,     CursorShape::HandPoint};
    // The four crosses belong to the two moves and to the press and release at (650, 400). The
    // move to 417 brings back the hand, and the press that hits adds no entry.
    EXPECT_EQ(t.Host.Cursors, expected);
    EXPECT_EQ(t.Input().MouseX, 420) << "the snapped position is left for the caller";
    EXPECT_EQ(t.Input().MouseY, 100);
    EXPECT_EQ(MarkerCentres(t.Recording).size(), 16u) << "markers are drawn once, at entry";
}

TEST(PickElement, SnapsToTheFirstMarkedAnchorNotTheNearest) {
    ScriptedSession t;
    AddCylinder(t.Doc(), CylinderKind::DoubleActing, 103, 100);
    AddPowerSupply(t.Doc(), 100, 100);  // marked before the cylinder although added after
    // Both anchors are within reach of 104: the cylinder is 1 pixel away, the supply 4. The supply
    // wins because its kind is marked first, so neither distance nor the order of adding decides.
    t.Host.Move(104, 100).RightClickAt(104, 100);
    PickElement(*t.S, t.Host, PickMode::Everything, kBlue);
    EXPECT_EQ(t.Input().MouseX, 100);
    EXPECT_EQ(t.Input().MouseY, 100);
}

TEST(PickElement, SnapRoundsHalvesToEvenAndStopsAtFivePixels) {
    const struct {
        float X;
        int MouseX, Expected;
    } cases[] = {
        {50.25f, 100, 100},  // anchor 100.5
        {50.75f, 101, 102},  // anchor 101.5
        {60, 116, 120},      // 4 pixels away
        {60, 125, 125},      // 5 pixels away: no pull
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.X);
        ScriptedSession t;
        t.S->Draw.ZoomFactor = 2;
        // The anchor's pixel is its diagram position times the zoom of 2. The quarters in 50.25
        // and 50.75 are exact in a float, so the products are true halves and the rounding rule
        // alone decides.
        AddPowerJunction(t.Doc(), c.X, 50);
        t.Host.Move(c.MouseX, 100).RightClickAt(c.MouseX, 100);
        PickElement(*t.S, t.Host, PickMode::Everything, kBlue);
        EXPECT_EQ(t.Input().MouseX, c.Expected);
    }
}

// The valve's anchor is at pixel 200 at zoom 1 and 400 at zoom 2, yet the reach stays the same: 9
// pixels hit and 10 miss in Components, 12 hit and 13 miss in Execution.
TEST(PickElement, HitRadiiAreSurfacePixelsAtEveryZoom) {
    const struct {
        float Zoom;
        PickMode Mode;
        int ClickX;
        bool Hit;
    } cases[] = {
        {1, PickMode::Components, 209, true}, {1, PickMode::Components, 210, false},
        {2, PickMode::Components, 409, true}, {2, PickMode::Components, 410, false},
        {2, PickMode::Execution, 412, true},  {2, PickMode::Execution, 413, false},
        {1, PickMode::Execution, 212, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Zoom << " " << c.ClickX);
        ScriptedSession t;
        t.S->Draw.ZoomFactor = c.Zoom;
        AddValve(t.Doc(), ValveType::V52, ActuatorKind::PilotLeft, ActuatorKind::PilotRight, 1, 200,
                 300);
        const int y = static_cast<int>(300 * c.Zoom);
        // Far from the anchor, so that no snapping helps.
        t.Host.Click(c.ClickX, y).RightClickAt(0, 0);
        // After a miss the queued right click ends the pick with Nothing; after a hit it stays
        // unread.
        const PickResult r = PickElement(*t.S, t.Host, c.Mode, kBlue);
        EXPECT_EQ(r.Kind, c.Hit ? ElementKind::Valve : ElementKind::Nothing);
    }
}

// Each element's body holds every point where a click reaches it, at every zoom, and what its
// symbol draws: a cylinder's barrel reaches far right of the point it stands at. Lines have none;
// the clock has one.
TEST(PickElement, EachBodyHoldsWhereAClickReachesTheElementAndItsSymbol) {
    // The hit radius keeps its size in pixels while symbols shrink with the zoom. At 0.5 a reach
    // of 12 pixels spans 24 diagram units, so a body taken from the symbol alone could be too
    // small there.
    for (const float zoom : {0.5f, 1.0f, 2.0f}) {
        SCOPED_TRACE(zoom);
        ScriptedSession t;
        t.S->Draw.ZoomFactor = zoom;
        OneOfEach(t.Doc());
        const std::vector<QRect> bodies = ElementBodies(*t.S);
        const Document& d = t.Doc();
        // Power and control lines are left out of the sum, and the final 1 is the clock.
        ASSERT_EQ(bodies.size(),
                  std::size_t(d.PowerSupplies.Count + d.ControlSupplies.Count + d.Cylinders.Count +
                              d.Memories.Count + d.Sequencers.Count + d.PowerJunctions.Count +
                              d.ControlJunctions.Count + d.TextLabels.Count + d.Valves.Count +
                              d.SignalDevices.Count + 1));
        // Every click the hit test takes lies in a body; the clock's too.
        for (int y = 0; y < int(300 * zoom); y += 2) {
            for (int x = 0; x < int(600 * zoom); x += 2) {
                // Both modes are tried because their reach differs and Execution alone offers the
                // clock. A point that neither takes says nothing about the bodies and is skipped.
                if (HitTest(*t.S, PickMode::Components, float(x), float(y)).Kind ==
                        ElementKind::Nothing &&
                    HitTest(*t.S, PickMode::Execution, float(x), float(y)).Kind ==
                        ElementKind::Nothing)
                    continue;
                EXPECT_TRUE(std::any_of(bodies.begin(), bodies.end(),
                                        [&](const QRect& b) { return b.contains(x, y); }))
                    << x << ", " << y;
            }
        }
        EXPECT_TRUE(std::any_of(bodies.begin(), bodies.end(), [&](const QRect& b) {
            return b.contains(int(kClockX * zoom), int(kClockY * zoom));
        }));
        // The cylinder first in drawing order.
        EXPECT_GT(bodies.front().right(), int((100 + 100) * zoom));
    }
}

TEST(PickElement, ExecutionStillHitsUnmarkedValvesAndSensors) {
    ScriptedSession t;
    AddValve(t.Doc(), ValveType::V52, ActuatorKind::PilotLeft, ActuatorKind::PilotRight, 1, 200,
             300);
    AddSignalDevice(t.Doc(), SignalKind::RollerHorizontal, 1, 400, 300);
    EXPECT_EQ(MarkerCentres(t.Recording).size(), 0u);
    // Each click is 12 pixels off its target, one across and one down, at the edge of the
    // Execution reach. Both are queued at once: the first pick returns at its press, and the
    // second passes over the leftover release before it reaches the next click.
    t.Host.Click(212, 300).Click(400, 312);
    EXPECT_EQ(PickElement(*t.S, t.Host, PickMode::Execution, kBlue).Kind, ElementKind::Valve);
    const PickResult sensor = PickElement(*t.S, t.Host, PickMode::Execution, kBlue);
    EXPECT_EQ(sensor.Kind, ElementKind::SignalDevice);
    EXPECT_EQ(sensor.Index, 1);
    EXPECT_EQ(MarkerCentres(t.Recording), (Centres{{20, 30}, {20, 30}})) << "only the clock, twice";
}

// The click at 21 lies within snapping reach of the clock at 20 and the valve at 24. Valves are
// marked before the clock, so the pointer goes to 24, still close enough to hit either. Arming
// then decides: the clock is tested first when armed, and the valve wins when it is not.
TEST(PickElement, ArmedClockIsTriedBeforeEverything) {
    for (const std::uint8_t armed : std::initializer_list<std::uint8_t>{1, 0}) {
        ScriptedSession t;
        AddValve(t.Doc(), ValveType::V32, ActuatorKind::PushButton, ActuatorKind::Spring, 1, 24,
                 30);
        t.Input().ClockArmed = armed;
        t.Host.Click(21, 30);
        const PickResult r = PickElement(*t.S, t.Host, PickMode::Execution, kBlue);
        EXPECT_EQ(r.Kind, armed ? ElementKind::Clock : ElementKind::Valve);
        EXPECT_EQ(r.Index, armed ? kClockIndex : 1);
    }
}

TEST(PickElement, ExecutionRefreshesTheClockOnEachPass) {
    ScriptedSession t;
    // Time is a fraction of a day, so 14.5 / 24 is 14:30, which the twelve-hour dial holds as hour
    // 2, minute 30.
    t.Host.Time = 14.5 / 24;  // 2:30
    t.Host.Move(300, 300).Then([&t](Session&) { t.Host.Time = 14.75 / 24; }).Move(301, 300);
    t.Host.Move(302, 300).RightClickAt(0, 0);
    PickElement(*t.S, t.Host, PickMode::Execution, kBlue);
    // The document is empty, so the ellipses counted here are the clock's dial, one for each time
    // it is drawn.
    auto dials = std::count_if(t.Recording.Calls.begin(), t.Recording.Calls.end(),
                               [](const std::string& c) { return c.rfind("Ellipse", 0) == 0; });
    EXPECT_EQ(dials, 2) << "drawn at entry for 2:30, again when the time became 2:45, not more";
    EXPECT_EQ(t.S->Draw.ClockHour, 2);
    EXPECT_EQ(t.S->Draw.ClockMinute, 45);

    ScriptedSession other;
    other.Host.Time = 14.5 / 24;
    other.Host.RightClickAt(0, 0);
    PickElement(*other.S, other.Host, PickMode::Components, kBlue);
    EXPECT_EQ(other.S->Draw.ClockMinute, 0) << "no clock outside execution";
}

TEST(PickElement, HitOrderDiffersFromSnappingOrder) {
    ScriptedSession t;
    AddCylinder(t.Doc(), CylinderKind::DoubleActing, 100, 100);  // marked third
    AddPowerJunction(t.Doc(), 100, 104);                         // marked sixth, hit-tested third
    AddControlSupply(t.Doc(), 100, 108);                         // marked second, hit-tested fifth
    // Junction and control supply are both 2 pixels from the click, and the supply, marked
    // earlier, takes the pointer to 108. The hit test then starts from there and still returns the
    // junction, 4 pixels away, because it tries that kind first.
    t.Host.Click(100, 106);
    const PickResult r = PickElement(*t.S, t.Host, PickMode::Everything, kBlue);
    EXPECT_EQ(t.Input().MouseY, 108) << "snapped to the control supply";
    EXPECT_EQ(r.Kind, ElementKind::PowerJunction);
}

TEST(PickElement, LinesOnlyByTheirFirstSegmentAndOnlyWhenEverythingIsOffered) {
    const struct {
        PickMode Mode;
        int X, Y;
        ElementKind Expected;
    } cases[] = {
        {PickMode::Everything, 50, 200, ElementKind::PowerLine},
        {PickMode::Everything, 80, 230, ElementKind::Nothing},  // middle of the second segment
        {PickMode::Everything, 100, 220, ElementKind::ControlLine},
        {PickMode::Components, 50, 200, ElementKind::Nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.X << "," << c.Y);
        ScriptedSession t;
        OneOfEach(t.Doc());
        t.Host.Click(c.X, c.Y).RightClickAt(0, 0);
        EXPECT_EQ(PickElement(*t.S, t.Host, c.Mode, kBlue).Kind, c.Expected);
    }
}

TEST(PickElement, FloorsHideTheRecordsBelowThemButNotLinesOrLabels) {
    ScriptedSession t;
    OneOfEach(t.Doc());
    Document& d = t.Doc();
    d.ForEachTable([](auto& table, TableId id) {
        // Records are numbered from 1, so a floor equal to the count hides those present now,
        // while one added later gets a higher index and stays pickable.
        if (id != TableId::TextLabels) table.PickFloor = table.Count;
    });
    AddPowerSupply(d, 600, 300);  // a sample above the floor
    // Lines are tried but not marked, labels are marked and tried, the rest is hidden.
    EXPECT_EQ(HitTest(*t.S, PickMode::Everything, 20, 100).Kind, ElementKind::Nothing);
    EXPECT_EQ(HitTest(*t.S, PickMode::Everything, 100, 100).Kind, ElementKind::Nothing);
    EXPECT_EQ(HitTest(*t.S, PickMode::Everything, 50, 200).Kind, ElementKind::PowerLine);
    EXPECT_EQ(HitTest(*t.S, PickMode::Everything, 300, 100).Kind, ElementKind::TextLabel);
    const PickResult sample = HitTest(*t.S, PickMode::Everything, 600, 300);
    EXPECT_EQ(sample.Kind, ElementKind::PowerSupply);
    EXPECT_EQ(sample.Index, 2);

    t.Host.RightClickAt(0, 0);
    PickElement(*t.S, t.Host, PickMode::Everything, kBlue);
    // The sample supply comes before the label, as its kind is marked first. The lines are missing
    // here although HitTest found one above.
    EXPECT_EQ(MarkerCentres(t.Recording), (Centres{{600, 300}, {300, 100}}));
}

TEST(PickElement, BeyondTwoHundredAnchorsTheLastOneTakesEntry200) {
    ScriptedSession t;
    Document& d = t.Doc();
    for (int i = 0; i < 200; ++i) {
        const float x = 20.0f * static_cast<float>(i % 40), y = 20.0f * static_cast<float>(i / 40);
        // The lines form 5 rows of 40, 20 units apart, so a pointer 3 pixels off one anchor is out
        // of reach of the neighbouring ones.
        test::AddLine(d, false, {{x, y}, {x, y + 4}}, Loose(), Loose());  // anchor (x, y + 2)
    }
    AddPowerSupply(d, 0, 400);  // marked first
    AddValve(d, ValveType::V32, ActuatorKind::PushButton, ActuatorKind::Spring, 1, 300,
             400);  // anchor 202
    // Line 199 is anchor 200 and gets overwritten by line 200, then by the valve.
    const int line199X = 20 * (198 % 40), line199Y = 20 * (198 / 40) + 2;
    const int line198X = 20 * (197 % 40), line198Y = 20 * (197 / 40) + 2;
    std::vector<int> snappedX;
    auto moveAndLook = [&](int x, int y) {
        // The position is read between events, since the next move overwrites it.
        t.Host.Move(x, y).Then([&snappedX](Session& s) { snappedX.push_back(s.Input.MouseX); });
    };
    moveAndLook(line199X + 3, line199Y);
    moveAndLook(line198X + 3, line198Y);
    moveAndLook(303, 400);
    t.Host.RightClickAt(0, 0);
    PickElement(*t.S, t.Host, PickMode::Everything, kBlue);
    EXPECT_EQ(snappedX, (std::vector<int>{line199X + 3, line198X, 300}));
    EXPECT_EQ(MarkerCentres(t.Recording).size(), 202u) << "every anchor is still marked";

    AnchorTable anchors;
    for (int i = 1; i <= 202; ++i)
        anchors.Add(static_cast<float>(10 * i), 0, 1);
    EXPECT_EQ(anchors.Count(), 200);
    EXPECT_EQ(anchors[199].X, 1990);
    EXPECT_EQ(anchors[200].X, 2020);
    // Entry 200 held 2000 before 2010 and then 2020 replaced it. The nearest one left is 1990, 10
    // away, and 0 means that none is in reach.
    EXPECT_EQ(anchors.FirstWithin(2000, 0, 5), 0);
}

}  // namespace
}  // namespace zarn
