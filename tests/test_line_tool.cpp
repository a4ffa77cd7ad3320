/*
 * Runs the line-drawing commands of the power and control circuits on a scripted host and checks
 * the stored lines, prompts, marked points and drawing calls. A test builds a document, queues
 * clicks, moves and callbacks on the host, then starts the command, which plays that queue;
 * results are read once it has returned. The queue therefore has to hold what ends the tool, a
 * right click or Escape, unless the tool ends by itself, as on a full table. Other tests call the
 * marking, attachment and cursor functions directly. Element tables count from 1, and ports -1 and
 * 0 are a valve's pilots.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cstring>
#include <functional>

#include "document/constructors.h"
#include "editing/line_tool.h"
#include "fixtures.h"
#include "scripted_session.h"

namespace zarn {

// These operators sit in zarn itself because argument-dependent lookup, which gtest and
// std::vector rely on to find them, does not look into an unnamed namespace.
static bool operator==(const LineEnd& a, const LineEnd& b) {
    return a.EndKind == b.EndKind && a.EndIndex == b.EndIndex && a.EndPort == b.EndPort;
}
static std::ostream& operator<<(std::ostream& os, const LineEnd& e) {
    return os << "{" << int(e.EndKind) << ", " << e.EndIndex << ", " << e.EndPort << "}";
}
// Exact float equality: an expected 507.8f has to be the very float the constructors compute, so a
// change in the order of their arithmetic can fail a test without moving a port visibly.
static bool operator==(const PortPoint& a, const PortPoint& b) {
    return a.X == b.X && a.Y == b.Y;
}
// Without a stream operator gtest would print a point that differs as raw bytes.
static std::ostream& operator<<(std::ostream& os, const PortPoint& p) {
    return os << "(" << p.X << ", " << p.Y << ")";
}

namespace {

using test::MarkerCentres;
using test::ScriptedSession;
using Points = std::vector<PortPoint>;

// Compared character for character with the first prompt of a command, so the space before the
// comma and the doubled spaces belong to the expected text.
const std::string kPowerPrompt =
    "<Circuit de Puissance>  L'origine et l'extrémité sont placées sur les points d'accrochage , "
    "bouton droit = Retour";
const std::string kControlPrompt =
    "<Circuit de  Commande>  L'origine et l'extrémité sont placées sur les points d'accrochage , "
    "bouton droit = Retour";

// The index counts from 1 within the table of that kind. Supplies and junctions have a single
// attachment point, given as port 0.
LineEnd At(ElementKind kind, int index, int port) {
    return AttachedTo(kind, index, port);
}

// Every element a line can reach, apart from each other. Port points, from the constructors:
// valve V1 (3/2, pilots on both sides): -1 (182, 400), 0 (326, 400), 1 (243.2, 418),
//   2 (264.8, 418), 3 (264.8, 382), 4 (243.2, 382), 5 (254, 418);
// valve V2 (4/2, push button and spring): -1 (182, 200), 1 (243.2, 218), 4 (243.2, 182);
// cylinders C1 double-acting, C2 spring-return, C3 spring-extend: port 1 (507.8, Y + 30.6),
//   port 2 (648.2, Y + 30.6);
// AND cell: (382, 556), (382, 568), (418, 568); push button: (88, 580), (88, 592), (112, 592);
// memory: (214, 557.2), (214, 571.6), (286, 557.2), (250, 586);
// sequencer of 2 steps: port k at (300 + (k - 0.25) · 43.2, 682.4), port k + 8 at y 617.6.
void Bench(Document& d) {
    // The order of these calls fixes the indexes the cases name. The push button is added after
    // the AND cell, for instance, so it is signal device 2 and its output is At(SD, 2, 3).
    AddPowerSupply(d, 100, 100);
    AddPowerSupply(d, 100, 200);
    AddPowerJunction(d, 300, 300);
    AddValve(d, ValveType::V32, ActuatorKind::PilotLeft, ActuatorKind::PilotRight, 1, 200, 400);
    AddValve(d, ValveType::V42, ActuatorKind::PushButton, ActuatorKind::Spring, 1, 200, 200);
    AddCylinder(d, CylinderKind::DoubleActing, 500, 100);
    AddCylinder(d, CylinderKind::SpringReturn, 500, 250);
    AddCylinder(d, CylinderKind::SpringExtend, 500, 400);
    AddControlSupply(d, 700, 100);
    AddControlSupply(d, 700, 200);
    AddControlJunction(d, 700, 300);
    AddSignalDevice(d, SignalKind::And, 0, 400, 550);
    AddSignalDevice(d, SignalKind::PushButton, 0, 100, 550);
    AddMemory(d, 0, 250, 550);
    AddSequencer(d, 2, 300, 650);
}

// Returns when the tool ends, so the whole script must be queued on the host beforehand.
void RunCommand(ScriptedSession& t, Circuit circuit) {
    if (circuit == Circuit::Power)
        DrawPowerCircuit(*t.S, t.Host);
    else
        DrawControlCircuit(*t.S, t.Host);
}

int LineCount(const Document& d, Circuit circuit) {
    return circuit == Circuit::Power ? d.PowerLines.Count : d.ControlLines.Count;
}
// n counts from 1, up to LineCount for the same circuit.
const LineRecord& LineAt(const Document& d, Circuit circuit, int n) {
    return circuit == Circuit::Power ? d.PowerLines[n] : d.ControlLines[n];
}
// Literal capacities, not read from the tables: the full-table test counts up to them, so resizing
// a table means changing them here too.
int LineCapacity(Circuit circuit) {
    return circuit == Circuit::Power ? 100 : 200;
}

// The record the rules give: cleared, then the points, X and Y from the first one, the ends.
LineRecord Expected(const Points& points, LineEnd origin, LineEnd end) {
    // Starting from an empty record matters because the first test compares whole records with
    // memcmp: point slots beyond PointCount and fields not set below must hold their initial value
    // in the tool's record as well.
    LineRecord r{};
    r.PointCount = static_cast<std::int16_t>(points.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        r.PointX[k] = points[k].X;
        r.PointY[k] = points[k].Y;
    }
    // Needs at least one point. The first test leaves a case whose line is dropped before it gets
    // here.
    r.X = points[0].X;
    r.Y = points[0].Y;
    r.Origin = origin;
    r.End = end;
    return r;
}

// PointXAt and PointYAt count from 1, while the arrays filled in Expected count from 0; reading
// through the accessors checks that the two agree.
Points PointsOf(const LineRecord& r) {
    Points p;
    for (int k = 1; k <= r.PointCount; ++k)
        p.push_back({r.PointXAt(k), r.PointYAt(k)});
    return p;
}

// A move gets its corner from its larger side. From (100, 100) to (300, 300) both sides are 200,
// not wider than high, so the line goes down first, through (100, 300). With two free points, the
// click at (150, 120) is wider than high and gives (150, 100); (170, 200) is then 20 by 100 and
// gives (150, 200); the end at (300, 300), 150 by 100 away, adds the corner (300, 200).
TEST(LineTool, DrawsOneLineAndKeepsItOrNotByTheRules) {
    constexpr auto PS = ElementKind::PowerSupply, PJ = ElementKind::PowerJunction,
                   V = ElementKind::Valve, Cyl = ElementKind::Cylinder,
                   CS = ElementKind::ControlSupply, CJ = ElementKind::ControlJunction,
                   SD = ElementKind::SignalDevice, Mem = ElementKind::Memory,
                   Seq = ElementKind::Sequencer;
    const struct {
        const char* Name;
        Circuit Side;
        // Whole units, as the mouse gives them: a port at 507.8 is reached by a click at 508, and
        // the stored point is still the port's own.
        std::vector<std::pair<int, int>> Clicks;
        Points Kept;  // empty when the line is dropped
        LineEnd Origin, End;
    } cases[] = {
        {"equal moves give a vertical corner",
         Circuit::Power,
         {{100, 100}, {300, 300}},
         {{100, 100}, {100, 300}, {300, 300}},
         At(PS, 1, 0),
         At(PJ, 1, 0)},
        {"a wider move gives a horizontal corner; the port's own point is stored",
         Circuit::Power,
         {{100, 100}, {508, 131}},
         {{100, 100}, {507.8f, 100}, {507.8f, 130.6f}},
         At(PS, 1, 0),
         At(Cyl, 1, 1)},
        {"two free points",
         Circuit::Power,
         {{100, 100}, {150, 120}, {170, 200}, {300, 300}},
         {{100, 100}, {150, 100}, {150, 200}, {300, 200}, {300, 300}},
         At(PS, 1, 0),
         At(PJ, 1, 0)},
        {"a free point aligned with the end gives a corner on the end",
         Circuit::Power,
         {{100, 100}, {100, 300}, {300, 300}},
         {{100, 100}, {100, 300}, {300, 300}, {300, 300}},
         At(PS, 1, 0),
         At(PJ, 1, 0)},
        {"ports of two valves",
         Circuit::Power,
         {{243, 382}, {243, 218}},
         {{243.2f, 382}, {243.2f, 218}, {243.2f, 218}},
         At(V, 1, 4),
         At(V, 2, 1)},
        {"clicks off every candidate wait for the origin (port 3 of a 3/2 is none)",
         Circuit::Power,
         {{265, 382}, {400, 100}, {100, 100}, {300, 300}},
         {{100, 100}, {100, 300}, {300, 300}},
         At(PS, 1, 0),
         At(PJ, 1, 0)},
        {"port 1 of a spring-return cylinder",
         Circuit::Power,
         {{300, 300}, {508, 281}},
         {{300, 300}, {507.8f, 300}, {507.8f, 280.6f}},
         At(PJ, 1, 0),
         At(Cyl, 2, 1)},
        {"port 2 of a spring-extend cylinder",
         Circuit::Power,
         {{300, 300}, {648, 431}},
         {{300, 300}, {648.2f, 300}, {648.2f, 430.6f}},
         At(PJ, 1, 0),
         At(Cyl, 3, 2)},
        {"two supplies", Circuit::Power, {{100, 100}, {100, 200}}, {}, {}, {}},
        {"two ports of one valve", Circuit::Power, {{243, 418}, {243, 382}}, {}, {}, {}},
        {"two cylinders", Circuit::Power, {{508, 131}, {508, 281}}, {}, {}, {}},
        {"port 2 of a spring-return cylinder",
         Circuit::Power,
         {{300, 300}, {648, 281}},
         {},
         {},
         {}},
        {"port 1 of a spring-extend cylinder",
         Circuit::Power,
         {{300, 300}, {508, 431}},
         {},
         {},
         {}},

        {"push button to memory",
         Circuit::Control,
         {{112, 592}, {214, 557}},
         {{112, 592}, {214, 592}, {214, 557.2f}},
         At(SD, 2, 3),
         At(Mem, 1, 1)},
        {"two ports of one memory",
         Circuit::Control,
         {{286, 557}, {214, 572}},
         {{286, 557.2f}, {214, 557.2f}, {214, 571.6f}},
         At(Mem, 1, 3),
         At(Mem, 1, 2)},
        {"a junction to itself",
         Circuit::Control,
         {{700, 300}, {700, 300}},
         {{700, 300}, {700, 300}, {700, 300}},
         At(CJ, 1, 0),
         At(CJ, 1, 0)},
        {"the unmarked pilot of a valve without pilot actuator",
         Circuit::Control,
         {{700, 100}, {182, 200}},
         {{700, 100}, {182, 100}, {182, 200}},
         At(CS, 1, 0),
         At(V, 2, -1)},
        {"the unmarked port of a step above the step count",
         Circuit::Control,
         {{112, 592}, {419, 682}},
         {{112, 592}, {418.8f, 592}, {418.8f, 682.4f}},
         At(SD, 2, 3),
         At(Seq, 1, 3)},
        {"two control supplies", Circuit::Control, {{700, 100}, {700, 200}}, {}, {}, {}},
        {"an AND cell's output to its own input",
         Circuit::Control,
         {{418, 568}, {382, 556}},
         {},
         {},
         {}},
    };
    // A new session for each case, so no line or count carries over from the one before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ScriptedSession t;
        Bench(t.Doc());
        for (const auto& [x, y] : c.Clicks)
            t.Host.Click(x, y);
        // After a line is kept or dropped the tool waits for the next origin, so something has to
        // cancel it. A right click is queued as a press and a release, and the tool returns on the
        // press.
        t.Host.RightClickAt(0, 0);
        RunCommand(t, c.Side);

        EXPECT_EQ(t.Host.PendingEvents(), 1u) << "the release of the right button is left";
        // Holds for dropped lines too: the test for a supply at the start of the command sets the
        // flag, not the storing of a line.
        EXPECT_TRUE(t.S->Modified);
        EXPECT_TRUE(t.Host.Messages.empty());
        // Locked once on entry and released once on exit, however many lines were drawn in
        // between.
        EXPECT_EQ(t.Host.MenuLocks, (std::vector<bool>{true, false}));
        // The first prompt is the tool's own; the last one is the idle prompt put back at the end.
        const auto& prompt = t.Host.Prompts.front();
        EXPECT_EQ(prompt.Text, c.Side == Circuit::Power ? kPowerPrompt : kControlPrompt);
        EXPECT_EQ(prompt.Colour, c.Side == Circuit::Power ? kRed : kMagenta);
        const Circuit other = c.Side == Circuit::Power ? Circuit::Control : Circuit::Power;
        EXPECT_EQ(LineCount(t.Doc(), other), 0);

        // An empty Kept stands for a refused line, which must leave no trace in the table; Origin
        // and End are not looked at then.
        if (c.Kept.empty()) {
            EXPECT_EQ(LineCount(t.Doc(), c.Side), 0);
            continue;
        }
        ASSERT_EQ(LineCount(t.Doc(), c.Side), 1);
        const LineRecord& got = LineAt(t.Doc(), c.Side, 1);
        EXPECT_EQ(PointsOf(got), c.Kept);
        EXPECT_EQ(got.Origin, c.Origin);
        EXPECT_EQ(got.End, c.End);
        // The checks above name the part that differs; the byte comparison then covers what they
        // leave out, such as the unused point slots.
        const LineRecord want = Expected(c.Kept, c.Origin, c.End);
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << "X, Y, state and padding";
    }
}

TEST(LineTool, LinesFollowOneAnotherUntilACancelWhichDropsTheLineBeingDrawn) {
    const std::function<void(ScriptedHost&)> cancels[] = {
        [](ScriptedHost& h) { h.RightClickAt(500, 500); },
        [](ScriptedHost& h) { h.Escape(); },
    };
    for (const auto& cancel : cancels) {
        ScriptedSession t;
        Bench(t.Doc());
        t.Host.Click(100, 100).Click(300, 300);  // kept
        t.Host.Click(100, 100).Click(100, 200);  // two supplies: dropped, the tool goes on
        // The junction at (300, 300) serves as origin, and (150, 350) is more than six units from
        // any candidate, so it becomes a free point of an unfinished line.
        t.Host.Click(300, 300).Click(150, 350);  // origin and a free point, then cancelled
        // The callback runs at its place in the script, while the third line is still being drawn
        // and before the cancel that follows.
        t.Host.Then([](Session& s) {
            // Only finished lines are in the table: a save asked now writes no half line.
            EXPECT_EQ(s.Doc.PowerLines.Count, 1);
        });
        cancel(t.Host);
        DrawPowerCircuit(*t.S, t.Host);
        // Still one after the cancel: the unfinished line is dropped, not closed at its last free
        // point.
        ASSERT_EQ(t.Doc().PowerLines.Count, 1);
        EXPECT_EQ(t.Doc().PowerLines[1].End, At(ElementKind::PowerJunction, 1, 0));
        EXPECT_EQ(t.Host.Prompts.size(), 3u + 1u) << "one prompt per line, then the idle one";
        // Both ways of cancelling have to give the ordinary pointer back, since the tool draws its
        // own crosshair.
        EXPECT_TRUE(t.Host.PointerVisible);
        EXPECT_EQ(t.Host.Cursors.back(), CursorShape::Arrow);
    }
}

// A finished line holds its origin, its free points, a corner and its end: 1 + 8 + 1 + 1 = 11 for
// eight free points. A ninth free point would be the tenth point stored, leaving no room for both
// corner and end.
TEST(LineTool, ElevenPointsAtMostAndATenthBeforeTheEndEndsTheTool) {
    for (const int freePoints : {8, 9}) {
        SCOPED_TRACE(freePoints);
        ScriptedSession t;
        Bench(t.Doc());
        t.Host.Click(100, 100);
        // The steps go from (150, 130) to (190, 290) at most, clear of the attachment points of
        // the power circuit, so each click stays a free point.
        for (int k = 0; k < freePoints; ++k)
            t.Host.Click(150 + 5 * k, 130 + 20 * k);
        t.Host.Click(300, 300).RightClickAt(0, 0);
        DrawPowerCircuit(*t.S, t.Host);
        if (freePoints == 8) {
            ASSERT_EQ(t.Doc().PowerLines.Count, 1);
            EXPECT_EQ(t.Doc().PowerLines[1].PointCount, 11);
        } else {
            EXPECT_EQ(t.Doc().PowerLines.Count, 0);
            // A click counts as two events, so what is left is one release, then two events for
            // the end click and two for the right click.
            EXPECT_EQ(t.Host.PendingEvents(), 1u + 2u + 2u)
                << "the tool ends at the ninth free click, before its release, the end click "
                   "and the cancel";
            EXPECT_TRUE(t.Host.Messages.empty());
        }
    }
}

// The cases with one place left store a last line and then end; those already full must return
// without reading a click.
TEST(LineTool, AFullTableEndsTheToolOrKeepsItFromStarting) {
    const struct {
        Circuit Side;
        int Before;
        std::pair<int, int> Origin, End;
    } cases[] = {
        {Circuit::Power, 99, {100, 100}, {300, 300}},
        {Circuit::Control, 199, {700, 100}, {700, 300}},
        {Circuit::Power, 100, {100, 100}, {300, 300}},
        {Circuit::Control, 200, {700, 100}, {700, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Before);
        ScriptedSession t;
        Bench(t.Doc());
        // Raising the count alone is enough to fill the table; the records below it stay as the
        // empty document left them.
        const auto count = static_cast<std::int16_t>(c.Before);
        (c.Side == Circuit::Power ? t.Doc().PowerLines.Count : t.Doc().ControlLines.Count) = count;
        // No cancel follows: the tool must end by itself.
        t.Host.Click(c.Origin.first, c.Origin.second).Click(c.End.first, c.End.second);
        RunCommand(t, c.Side);
        const int capacity = LineCapacity(c.Side);
        EXPECT_EQ(LineCount(t.Doc(), c.Side), capacity);
        EXPECT_TRUE(t.S->Modified) << "set by the supply test";
        const bool wasFull = c.Before == capacity;
        // No wait at all shows that a full table is found before the first click is read, although
        // the supply test has already run.
        EXPECT_EQ(t.Host.Waits, wasFull ? 0 : 3);
        if (!wasFull) {
            EXPECT_EQ(LineAt(t.Doc(), c.Side, capacity).PointCount, 3);
        }
    }
}

TEST(LineTool, WithoutASupplyTheCommandSaysSoAndChangesNothing) {
    for (const Circuit circuit : {Circuit::Power, Circuit::Control}) {
        ScriptedSession t;
        // The other circuit's supply does not count.
        if (circuit == Circuit::Power)
            AddControlSupply(t.Doc(), 100, 100);
        else
            AddPowerSupply(t.Doc(), 100, 100);
        // Nothing is queued, so the command has to return without waiting for the mouse. It still
        // locks and releases the menu once and puts the idle prompt back.
        RunCommand(t, circuit);
        ASSERT_EQ(t.Host.Messages.size(), 1u);
        const auto& m = t.Host.Messages[0];
        EXPECT_EQ(m.Caption, " (pas) Zarn");
        EXPECT_EQ(m.Text, circuit == Circuit::Power
                              ? "Il n'y a pas d'alimentation de puissance (rouge)"
                              : "Il n'y a pas d'alimentation de commande (violet)");
        EXPECT_EQ(m.Icon, MessageIcon::Warning);
        EXPECT_FALSE(t.S->Modified);
        EXPECT_EQ(t.Host.Waits, 0);
        EXPECT_EQ(t.Host.MenuLocks, (std::vector<bool>{true, false}));
        EXPECT_EQ(t.Host.Prompts.back().Text, "Zarn");
    }
}

// The order matters as well as the points. For power it is supplies, valves, junctions, cylinders;
// for control it is supplies, junctions, valve pilots, signal devices, memories, sequencers.
// Marked points and points a click can attach to are separate sets: the first test attaches lines
// to an unmarked pilot and an unmarked step port.
TEST(LineTool, MarksTheAttachmentPointsOfItsCircuitInOrder) {
    ScriptedSession t;
    Bench(t.Doc());
    const Points power = {{100, 100},       {100, 200},      {243.2f, 418},    {264.8f, 418},
                          {243.2f, 382},    {243.2f, 218},   {264.8f, 218},    {264.8f, 182},
                          {243.2f, 182},    {300, 300},      {507.8f, 130.6f}, {648.2f, 130.6f},
                          {507.8f, 280.6f}, {507.8f, 430.6f}};
    EXPECT_EQ(MarkedPoints(t.Doc(), Circuit::Power), power);

    const SequencerRecord& q = t.Doc().Sequencers[1];
    Points control = {{700, 100}, {700, 200},    {700, 300},    {182, 400},    {326, 400},
                      {382, 556}, {382, 568},    {418, 568},    {88, 580},     {88, 592},
                      {112, 592}, {214, 557.2f}, {214, 571.6f}, {286, 557.2f}, {250, 586}};
    // With two steps, the ports of each step come as a pair, 1 with 9 and 2 with 10, followed by
    // ports 17 to 22, which do not depend on the step count.
    for (const int p : {1, 9, 2, 10, 17, 18, 19, 20, 21, 22})
        control.push_back({q.PortXAt(p), q.PortYAt(p)});
    EXPECT_EQ(MarkedPoints(t.Doc(), Circuit::Control), control);

    // Drawn in the circuit's colour at each pick.
    t.Host.Click(100, 100).Then(
        [&](Session&) { EXPECT_EQ(MarkerCentres(t.Recording).size(), 2 * power.size()); });
    // When the callback above runs, the pick of the origin and that of the next point have both
    // begun, hence two sets of 14 markers.
    t.Host.RightClickAt(0, 0);
    DrawPowerCircuit(*t.S, t.Host);
    EXPECT_NE(std::find(t.Recording.Calls.begin(), t.Recording.Calls.end(), "Brush solid ff0000"),
              t.Recording.Calls.end());
}

TEST(LineTool, MarkedPortsByValveTypeAndCylinderKind) {
    const struct {
        int Valve;
        std::vector<int> Ports;
    } valves[] = {{0, {1, 2, 4}}, {1, {1, 2, 3, 4}}, {2, {1, 2, 3, 4, 5}}, {3, {1, 4}},
                  {4, {1, 4}},    {5, {1, 2, 3, 4}}, {6, {1, 2, 3, 4, 5}}, {9, {}}};
    for (const auto& c : valves) {
        SCOPED_TRACE(c.Valve);
        auto doc = test::EmptyDocument();
        AddValve(*doc, ValveType::V32, ActuatorKind::PilotLeft, ActuatorKind::PilotRight, 1, 200,
                 300);
        ValveRecord& v = doc->Valves[1];
        // The type is overwritten from a number so that values without a name here, such as 9, can
        // be tried. PlaceValvePorts must follow, as the constructor placed the ports for a 3/2
        // valve.
        v.ValveType = ValveType{static_cast<std::uint8_t>(c.Valve)};
        PlaceValvePorts(v);
        Points expected;
        // Positions are read from the record itself, so the check bears on which ports are marked
        // and in what order, not on where they lie.
        for (const int p : c.Ports)
            expected.push_back({v.PortXAt(p), v.PortYAt(p)});
        EXPECT_EQ(MarkedPoints(*doc, Circuit::Power), expected);
    }
    for (int kind = 0; kind <= 8; ++kind) {
        SCOPED_TRACE(kind);
        auto doc = test::EmptyDocument();
        AddCylinder(*doc, CylinderKind{static_cast<std::uint8_t>(kind)}, 100, 100);
        // Kinds 3 to 7 mark both ports; 0, 1, 2 and 8 mark one.
        EXPECT_EQ(MarkedPoints(*doc, Circuit::Power).size(), kind >= 3 && kind <= 7 ? 2u : 1u);
    }
    // Pilots only where the actuator is a pilot.
    auto doc = test::EmptyDocument();
    // The first valve has a pilot on its left and marks port -1 alone; the second has one on its
    // right and marks port 0 alone.
    AddValve(*doc, ValveType::V52, ActuatorKind::PilotLeft, ActuatorKind::Spring, 1, 200, 300);
    AddValve(*doc, ValveType::V52, ActuatorKind::PushButton, ActuatorKind::PilotRight, 1, 200, 500);
    EXPECT_EQ(MarkedPoints(*doc, Circuit::Control),
              (Points{{doc->Valves[1].PortXAt(-1), 300.0f}, {doc->Valves[2].PortXAt(0), 500.0f}}));
}

TEST(LineTool, AStepCountFromADamagedFileMarksNoPortBeyondTheSteps) {
    auto doc = test::EmptyDocument();
    AddSequencer(*doc, 2, 300, 300);
    // Written after the constructor, which lays the ports out for a valid count of 2. The marking
    // must stop at eight steps: 16 step ports and the six others.
    doc->Sequencers[1].StepCount = 200;
    EXPECT_EQ(MarkedPoints(*doc, Circuit::Control).size(), 16u + 6u);
}

TEST(LineTool, AClickAttachesToTheNearestCandidateWithinSixUnits) {
    // Each valve port clicked on its own point: which port the click lands on, 0 for none.
    const struct {
        int Type;
        int Lands[5];  // ports 1 to 5
    } valves[] = {
        {0, {1, 2, 0, 4, 0}}, {1, {1, 2, 3, 4, 0}},
        {2, {1, 2, 3, 4, 5}}, {3, {1, 0, 0, 4, 1}},  // 2/2: port 5 sits on port 1
        {4, {1, 0, 0, 4, 1}}, {5, {1, 2, 3, 4, 0}},
        {6, {1, 2, 3, 4, 5}}, {9, {1, 2, 3, 4, 0}},
    };
    for (const auto& c : valves) {
        auto doc = test::EmptyDocument();
        AddValve(*doc, ValveType::V32, ActuatorKind::Spring, ActuatorKind::Spring, 1, 200, 300);
        ValveRecord& v = doc->Valves[1];
        v.ValveType = ValveType{static_cast<std::uint8_t>(c.Type)};
        // The ports must be placed again for the new type before they are clicked, or the clicks
        // would fall on the layout of a 3/2 valve.
        PlaceValvePorts(v);
        for (int p = 1; p <= 5; ++p) {
            SCOPED_TRACE(testing::Message() << "type " << c.Type << " port " << p);
            const auto hit = AttachmentNear(*doc, Circuit::Power, v.PortXAt(p), v.PortYAt(p));
            // Power ports count from 1, so 0 can stand for no hit. When two ports share a point,
            // as 1 and 5 on types 3 and 4, the one scanned first wins.
            EXPECT_EQ(hit ? hit->End.EndPort : 0, c.Lands[p - 1]);
        }
        // Pilots attach control lines whatever the actuators.
        for (const int p : {-1, 0}) {
            const auto hit = AttachmentNear(*doc, Circuit::Control, v.PortXAt(p), v.PortYAt(p));
            ASSERT_TRUE(hit.has_value());
            EXPECT_EQ(hit->End, At(ElementKind::Valve, 1, p));
        }
    }

    auto doc = test::EmptyDocument();
    AddPowerSupply(*doc, 100, 100);
    AddPowerSupply(*doc, 100, 100);
    AddPowerJunction(*doc, 100, 100);
    // (103, 104) is 3 across and 4 down from all three elements, a distance of 5, so the scan
    // order decides.
    const auto tie = AttachmentNear(*doc, Circuit::Power, 103, 104);
    ASSERT_TRUE(tie.has_value());
    EXPECT_EQ(tie->End, At(ElementKind::PowerSupply, 1, 0)) << "the first in scan order";
    EXPECT_TRUE(AttachmentNear(*doc, Circuit::Power, 105, 100).has_value());
    // The limit itself is excluded: 5 units away attaches, exactly 6 does not.
    EXPECT_FALSE(AttachmentNear(*doc, Circuit::Power, 106, 100).has_value());
    EXPECT_FALSE(AttachmentNear(*doc, Circuit::Control, 100, 100).has_value());
}

// Both bounds are excluded: a mouse 1 unit away stays put and so does one 4 units away, while
// (103, 102), at the square root of 13, about 3.6, is pulled.
TEST(LineTool, TheMousePullsOntoAMarkedPointBetweenOneAndFourUnits) {
    const struct {
        int X, Y, ExpectedX, ExpectedY;
    } moves[] = {
        {101, 100, 101, 100},  // within 1: stays
        {102, 100, 100, 100},  // pulled
        {103, 102, 100, 100},  // 3.6: pulled
        {104, 100, 104, 100},  // 4: stays
        {101, 203, 100, 200},  // pulled onto the second marked point
    };
    ScriptedSession t;
    AddPowerSupply(t.Doc(), 100, 100);
    AddPowerSupply(t.Doc(), 100, 200);
    for (const auto& m : moves) {
        // m is copied into the callback, which runs later, when the command plays the script after
        // this loop has ended.
        t.Host.Move(m.X, m.Y).Then([m](Session& s) {
            EXPECT_EQ(s.Input.MouseX, m.ExpectedX) << m.X << "," << m.Y;
            EXPECT_EQ(s.Input.MouseY, m.ExpectedY) << m.X << "," << m.Y;
        });
    }
    t.Host.RightClickAt(0, 0);
    DrawPowerCircuit(*t.S, t.Host);
}

TEST(LineTool, SegmentsShowInBlackAsTheyComeAndTheFinalRedrawKeepsOnlyStoredLines) {
    // The same script runs twice, once on a recording that lists the strokes and once on a real
    // image that shows what remains.
    const auto script = [](ScriptedHost& h) {
        h.Click(100, 100).Click(300, 100);                  // kept: supply to junction
        h.Click(100, 100).Click(200, 200).Click(100, 300);  // dropped: supply to supply
        h.RightClickAt(0, 0);
    };
    const auto diagram = [](Document& d) {
        AddPowerSupply(d, 100, 100);
        AddPowerSupply(d, 100, 300);
        AddPowerJunction(d, 300, 100);
    };

    ScriptedSession recorded;
    diagram(recorded.Doc());
    script(recorded.Host);
    DrawPowerCircuit(*recorded.S, recorded.Host);
    const auto lines = recorded.Recording.Lines();
    // Each stroke goes from the new point back to the previous one. For the dropped line, (200,
    // 200) is as wide as high from (100, 100) and gives the point (100, 200); the end at (100,
    // 300) then follows straight down.
    for (const std::string segment :
         {"300 100 100 100 000000 1 solid copy", "100 200 100 100 000000 1 solid copy",
          "100 300 100 200 000000 1 solid copy"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), segment), lines.end()) << segment;

    ScriptedSession shown(ScriptedSession::Surface::Image);
    diagram(shown.Doc());
    script(shown.Host);
    DrawPowerCircuit(*shown.S, shown.Host);
    ASSERT_EQ(shown.Doc().PowerLines.Count, 1);
    const QImage& image = shown.S->Surface.Image();
    EXPECT_NE(image.pixelColor(200, 100), QColor(Qt::white)) << "the kept line";
    // (100, 230) lies on the dropped segment from (100, 200) to (100, 300).
    EXPECT_EQ(image.pixelColor(100, 230), QColor(Qt::white)) << "the dropped line is gone";
    // The crosshair of the click at (200, 200) reaches 150 units to each side, from x = 50 to 350
    // along y = 200, and so passes through this pixel.
    EXPECT_EQ(image.pixelColor(250, 200), QColor(Qt::white)) << "no crosshair left";
}

TEST(LineTool, CrosshairAndRubberSegmentAreDrawnInInvertModeAndUndoneByASecondDrawing) {
    const struct {
        bool OriginPlaced;
        std::vector<std::string> Lines;
    } cases[] = {
        {false, {"200 0 200 300 000000 1 solid invert", "50 150 350 150 000000 1 solid invert"}},
        {true,
         {"200 0 200 300 000000 1 solid invert", "50 150 350 150 000000 1 solid invert",
          "100 140 200 140 000000 1 solid invert"}},  // wider than high: horizontal
    };
    for (const auto& c : cases) {
        ScriptedSession t;
        // Mouse (200, 150), origin (100, 140): the crosshair spans 150 units each way, and the
        // segment, 100 wide and 10 high, runs level at the origin's height. Without a placed
        // origin, that position is ignored.
        DrawLineCursor(*t.S, 200, 150, 100, 140, c.OriginPlaced);
        EXPECT_EQ(t.Recording.Lines(), c.Lines);
        // The pen must be back in copy mode, or whatever is drawn next would be inverted.
        EXPECT_EQ(t.Recording.Mode(), PenMode::Copy);
    }
    ScriptedSession t;
    DrawLineCursor(*t.S, 200, 150, 190, 100, true);
    EXPECT_EQ(t.Recording.Lines().back(), "190 100 190 150 000000 1 solid invert")
        << "higher than wide: vertical";
}

TEST(LineTool, AtZoomTwoTheMouseIsADiagramPositionAndEverythingIsDrawnScaled) {
    ScriptedSession t;
    t.S->Draw.ZoomFactor = 2;
    AddPowerSupply(t.Doc(), 100, 100);
    AddPowerJunction(t.Doc(), 150, 120);
    // Puts the mouse at a known place before the command starts, which fixes the first crosshair:
    // (100 - 150) × 2 = -100 to (100 + 150) × 2 = 500 on the surface.
    t.Input().MouseX = 100, t.Input().MouseY = 100;
    t.Host.Click(100, 100).Click(150, 120).RightClickAt(0, 0);
    DrawPowerCircuit(*t.S, t.Host);
    ASSERT_EQ(t.Doc().PowerLines.Count, 1);
    // Stored points stay in diagram units; the zoom of 2 shows in the drawing alone, where the
    // supply at (100, 100) is marked at (200, 200).
    EXPECT_EQ(PointsOf(t.Doc().PowerLines[1]), (Points{{100, 100}, {150, 100}, {150, 120}}));
    const auto markers = MarkerCentres(t.Recording);
    ASSERT_FALSE(markers.empty());
    EXPECT_EQ(markers[0], (std::pair<int, int>{200, 200}));
    // The crosshair at the mouse position (100, 100) runs over 300 units of the diagram.
    EXPECT_EQ(t.Recording.Lines().front(), "200 -100 200 500 000000 1 solid invert");
}

}  // namespace
}  // namespace zarn
