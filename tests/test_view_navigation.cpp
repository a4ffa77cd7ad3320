/*
 * Runs the zoom and pan commands on a scripted session and checks the zoom factor, the coordinates
 * in the document and the number of repaints the host has counted. Zoom commands change only the
 * factor and refuse a step at the limits without redrawing. Pan commands move the records
 * themselves, decide by the leftmost or topmost element whether they may, and redraw even when
 * they refuse. The last test leaves out the session and calls the shift functions directly on a
 * copy of a document, comparing it with the untouched original field by field.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "document/constructors.h"
#include "fixtures.h"
#include "scripted_session.h"
#include "session/commands.h"

namespace zarn {
namespace {

using test::ScriptedSession;

// Zooms until the factor stops changing; the factors reached, in order.
std::vector<float> Ladder(ScriptedSession& t, void (*zoom)(Session&, Host&)) {
    std::vector<float> reached;
    // The bound keeps a zoom that never refuses from looping forever. The longest ladder expected
    // has 14 steps, so 40 entries would fail the caller's size check.
    for (int i = 0; i < 40; ++i) {
        const float before = t.S->Draw.ZoomFactor;
        const int repaints = t.Host.Repaints;
        zoom(*t.S, t.Host);
        // Exact comparison is right here, because a refused step must leave the stored factor
        // untouched.
        if (t.S->Draw.ZoomFactor == before) {
            EXPECT_EQ(t.Host.Repaints, repaints) << "a refused step does not redraw";
            break;
        }
        EXPECT_EQ(t.Host.Repaints, repaints + 1);
        reached.push_back(t.S->Draw.ZoomFactor);
    }
    return reached;
}

TEST(Zoom, LadderStopsOneStepBeyondEachLimit) {
    // The limit is tested on the factor before the step. Zooming in is still allowed at 3.452 and
    // refused at 3.797, which is 1.1 to the power 14, reached in 13 steps from 1.1 and in 14 from
    // 1.0. Zooming out is allowed at 0.909 and refused at 0.826.
    const struct {
        float Start;
        void (*Zoom)(Session&, Host&);
        std::vector<double> Expected;
    } cases[] = {
        {1.1f,
         ZoomIn,
         {1.21, 1.331, 1.4641, 1.61051, 1.771561, 1.9487171, 2.14358881, 2.357947691, 2.5937424601,
          2.85311670611, 3.138428376721, 3.4522712143931, 3.79749833583241}},
        {1.0f,
         ZoomIn,
         {1.1, 1.21, 1.331, 1.4641, 1.61051, 1.771561, 1.9487171, 2.14358881, 2.357947691,
          2.5937424601, 2.85311670611, 3.138428376721, 3.4522712143931, 3.79749833583241}},
        {1.1f, ZoomOut, {1.0, 0.909090909, 0.826446281}},
        {1.0f, ZoomOut, {0.909090909, 0.826446281}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Start << (c.Zoom == ZoomIn ? " in" : " out"));
        ScriptedSession t;
        t.S->Draw.ZoomFactor = c.Start;
        const std::vector<float> reached = Ladder(t, c.Zoom);
        ASSERT_EQ(reached.size(), c.Expected.size());
        // Each step rounds to float with a relative error of at most 6e-8. Over 14 steps that
        // stays below 1e-6, within the tolerance of 2e-6.
        for (std::size_t i = 0; i < reached.size(); ++i)
            EXPECT_NEAR(reached[i], c.Expected[i], 2e-6 * c.Expected[i]) << "step " << i + 1;
        EXPECT_FALSE(t.S->Modified);
    }
}

TEST(Zoom, EachStepIsRoundedOnceToSinglePrecision) {
    ScriptedSession t;
    t.S->Draw.ZoomFactor = 1.1f;
    ZoomIn(*t.S, t.Host);
    // The product is formed in long double and rounded to float once; rounding the constant 1.1 to
    // float first would bring in a second error.
    EXPECT_EQ(t.S->Draw.ZoomFactor, static_cast<float>(1.1f * 1.1L));
    ZoomOut(*t.S, t.Host);
    // The division starts from the rounded factor the first step stored, not from the exact
    // product.
    EXPECT_EQ(t.S->Draw.ZoomFactor, static_cast<float>(static_cast<float>(1.1f * 1.1L) / 1.1L));
}

// A document whose every reference point is at (x, y).
void OneOfEachAt(Document& d, float x, float y) {
    // Text labels and lines are not added, so a test can place those itself. In an empty document
    // each record added here gets index 1 in its table.
    AddCylinder(d, CylinderKind::DoubleActing, x, y);
    AddValve(d, ValveType::V52, ActuatorKind::PilotLeft, ActuatorKind::PilotRight, 1, x, y);
    AddPowerSupply(d, x, y);
    AddControlSupply(d, x, y);
    AddSignalDevice(d, SignalKind::And, 1, x, y);
    AddPowerJunction(d, x, y);
    AddControlJunction(d, x, y);
    AddMemory(d, 1, x, y);
    AddSequencer(d, 2, x, y);
}

TEST(Pan, MovesOnlyWithinTheLimitsAndAlwaysRedraws) {
    // One step is 15: 31 becomes 16 and 299 becomes 314. Left and up need an extreme above 30,
    // right and down one below 300. All four look at the smallest coordinate; if right used the
    // largest, the elements at 500 would block it.
    const struct {
        float Extreme;
        void (*Pan)(Session&, Host&);
        bool Horizontal;
        float After;
    } cases[] = {
        {30, PanLeft, true, 30},    {31, PanLeft, true, 16},    {299, PanRight, true, 314},
        {300, PanRight, true, 300}, {30, PanUp, false, 30},     {31, PanUp, false, 16},
        {299, PanDown, false, 314}, {300, PanDown, false, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Extreme << (c.Horizontal ? " x" : " y"));
        ScriptedSession t;
        // The extreme element decides; one far from the edge is a text label.
        OneOfEachAt(t.Doc(), 500, 500);
        auto& label = t.Doc().TextLabels[1];
        label.X = c.Horizontal ? c.Extreme : 600;
        label.Y = c.Horizontal ? 600 : c.Extreme;
        // The label is written straight into the first record, so the count must be raised by hand
        // for it to be seen.
        t.Doc().TextLabels.Count = 1;
        c.Pan(*t.S, t.Host);
        EXPECT_EQ(c.Horizontal ? label.X : label.Y, c.After);
        EXPECT_EQ(t.Host.Repaints, 1);
        // Panning rewrites coordinates in the document, yet does not count as an edit to be saved.
        EXPECT_FALSE(t.S->Modified);
    }
}

TEST(Pan, ExtremesIgnoreLinesAndActuators) {
    auto d = test::EmptyDocument();
    // With nothing to measure the result is 10000. That is above both pan limits, so left and up
    // are allowed and right and down are refused.
    EXPECT_EQ(LeftmostX(*d), 10000);
    EXPECT_EQ(TopmostY(*d), 10000);
    test::AddLine(*d, true, {{5, 6}, {50, 6}}, {}, {});
    AddValveActuator(*d, ActuatorKind::Spring, 1, 2);
    // The line at x = 5 and the actuator at x = 1 would both have lowered the result had they been
    // counted.
    EXPECT_EQ(LeftmostX(*d), 10000);
    OneOfEachAt(*d, 400, 300);
    d->Memories[1].X = 120, d->Sequencers[1].Y = 90;
    EXPECT_EQ(LeftmostX(*d), 120);
    EXPECT_EQ(TopmostY(*d), 90);
}

TEST(Pan, DocumentOfLinesOnlyMovesLeftAndUpWithoutLimit) {
    ScriptedSession t;
    test::AddLine(t.Doc(), false, {{40, 40}, {40, 100}}, {}, {});
    for (int i = 0; i < 5; ++i)
        PanLeft(*t.S, t.Host), PanUp(*t.S, t.Host);
    PanRight(*t.S, t.Host), PanDown(*t.S, t.Host);
    const LineRecord& line = t.Doc().ControlLines[1];
    // Five steps of 15 take 40 to -35 and the second point's y from 100 to 25. The final right and
    // down are refused, otherwise these would read -20 and 40.
    EXPECT_EQ(line.PointXAt(1), -35);
    EXPECT_EQ(line.PointYAt(2), 25);
    EXPECT_EQ(line.X, 40) << "a line keeps where it was drawn from";
    EXPECT_EQ(line.Y, 40);
    // Ten moves and two refused ones, each with its redraw.
    EXPECT_EQ(t.Host.Repaints, 12);
}

// Every coordinate field of every record in use moves by d along the axis; nothing else changes,
// records above the counts included.
TEST(Pan, ShiftMovesEveryCoordinateField) {
    auto before = test::SampleDiagram();
    // An actuator record left by an erased valve, and a record above a count.
    AddValveActuator(*before, ActuatorKind::Spring, 700, 710);
    before->Cylinders[before->Cylinders.Count + 1].X = 77;
    for (const bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal ? "x" : "y");
        // The shift works in place, so it gets a copy and the original keeps the old values for
        // both axes.
        auto after = std::make_unique<Document>(*before);
        const float d = 15.25f;
        horizontal ? ShiftAllX(*after, d) : ShiftAllY(*after, d);

        auto expectShifted = [&](float was, float now) {
            // The expected sum is formed in long double and rounded once, as a float sum is
            // compared exactly here.
            EXPECT_EQ(now, static_cast<float>(was + static_cast<long double>(d)));
        };
        auto expectKept = [](float was, float now) { EXPECT_EQ(now, was); };
        auto check = [&](const auto& was, const auto& now) {
            expectShifted(horizontal ? was.X : was.Y, horizontal ? now.X : now.Y);
            expectKept(horizontal ? was.Y : was.X, horizontal ? now.Y : now.X);
        };
        auto checkPorts = [&](const auto& oldTable, const auto& newTable) {
            for (int i = 1; i <= oldTable.Count; ++i) {
                check(oldTable[i], newTable[i]);
                const auto& was = oldTable[i];
                const auto& now = newTable[i];
                // Every port slot in the array is checked, whether or not the element uses it.
                for (std::size_t p = 0; p < std::size(was.PortX); ++p) {
                    expectShifted(horizontal ? was.PortX[p] : was.PortY[p],
                                  horizontal ? now.PortX[p] : now.PortY[p]);
                    expectKept(horizontal ? was.PortY[p] : was.PortX[p],
                               horizontal ? now.PortY[p] : now.PortX[p]);
                }
            }
        };
        auto checkPlain = [&](const auto& oldTable, const auto& newTable) {
            for (int i = 1; i <= oldTable.Count; ++i)
                check(oldTable[i], newTable[i]);
        };
        auto checkLines = [&](const auto& oldTable, const auto& newTable) {
            for (int i = 1; i <= oldTable.Count; ++i) {
                const LineRecord& was = oldTable[i];
                const LineRecord& now = newTable[i];
                // All point slots move, including those beyond the points the line has.
                for (int p = 0; p < LineRecord::kMaxPoints; ++p) {
                    expectShifted(horizontal ? was.PointX[p] : was.PointY[p],
                                  horizontal ? now.PointX[p] : now.PointY[p]);
                    expectKept(horizontal ? was.PointY[p] : was.PointX[p],
                               horizontal ? now.PointY[p] : now.PointX[p]);
                }
                expectKept(was.X, now.X);
                expectKept(was.Y, now.Y);
            }
        };
        const Document& b = *before;
        const Document& a = *after;
        checkPorts(b.Cylinders, a.Cylinders);
        checkPorts(b.Valves, a.Valves);
        checkPorts(b.SignalDevices, a.SignalDevices);
        checkPorts(b.Memories, a.Memories);
        checkPorts(b.Sequencers, a.Sequencers);
        checkPlain(b.ValveActuators, a.ValveActuators);
        checkPlain(b.PowerSupplies, a.PowerSupplies);
        checkPlain(b.ControlSupplies, a.ControlSupplies);
        checkPlain(b.PowerJunctions, a.PowerJunctions);
        checkPlain(b.ControlJunctions, a.ControlJunctions);
        checkPlain(b.TextLabels, a.TextLabels);
        checkLines(b.PowerLines, a.PowerLines);
        checkLines(b.ControlLines, a.ControlLines);
        EXPECT_EQ(a.Cylinders[a.Cylinders.Count + 1].X, 77) << "records above a count stay";

        // Undoing the shift gives back every byte (the sample takes this shift exactly): nothing
        // but coordinates moved.
        horizontal ? ShiftAllX(*after, -d) : ShiftAllY(*after, -d);
        // The comparison covers the whole object, so it also catches changes in fields the checks
        // above don't name. It relies on Document holding its records inline.
        EXPECT_EQ(std::memcmp(after.get(), before.get(), sizeof(Document)), 0);
    }
}

}  // namespace
}  // namespace zarn
