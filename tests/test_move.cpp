// "Déplacer": the stretching of the lines that end on a moved element, the element's own fields,
// and the command that repeats moves until a cancel, driven through the scripted host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "document/constructors.h"
#include "document/element_move.h"
#include "editing/move_tool.h"
#include "fixtures.h"
#include "scripted_session.h"
#include "session/commands.h"

namespace zarn {
namespace {

using test::ScriptedSession;
using Points = std::vector<std::pair<float, float>>;
using K = ElementKind;

constexpr Color kSkyBlue{166, 202, 240};
const char* const kChoose = "<Déplacer>  Choix du composant ?";
const char* const kPlace = "<Déplacer>  Pointer la nouvelle position ?";

// Points are numbered from 1, so the loop includes PointCount itself. The floats are kept exactly,
// and the tests compare them without a tolerance.
Points PointsOf(const LineRecord& r) {
    Points out;
    for (int k = 1; k <= r.PointCount; ++k)
        out.emplace_back(r.PointXAt(k), r.PointYAt(k));
    return out;
}

// Builds the line in a throwaway document, so that the record is filled as for any other line, and
// returns a copy that outlives d.
LineRecord LineThrough(const Points& points) {
    auto d = test::EmptyDocument();
    test::AddLine(*d, true, points, LineEnd{}, LineEnd{});
    return d->PowerLines[1];
}

// ---- Stretching a line at one end ----

struct StretchCase {
    const char* Name;
    // The side whose outermost point takes the displacement. The point at the other side stays
    // where it is.
    LineSide Side;
    Points Before;
    Displacement D;
    Points After;
};

TEST(StretchLineEnd, TheFourShapesAtEachEndAndTheShapesThatDoNotFollow) {
    // The middle point is adjusted so that both of its segments stay level or upright. In case a
    // the end goes from (100, 50) to (110, 70), and the corner takes the new y, 70, but keeps x 0.
    // In cases b, c and d the middle point takes the new x and the y of the fixed neighbour: in b
    // that gives (10, 0). A diagonal at the moved end or beside it fits none of the shapes and
    // stays.
    const StretchCase cases[] = {
        // At the end: the last point moves, the one before adjusts.
        {"a: horizontal after vertical, the corner slides",
         LineSide::End,
         {{0, 0}, {0, 50}, {100, 50}},
         {10, 20},
         {{0, 0}, {0, 70}, {110, 70}}},
        {"b: vertical run, a jog at the height of the point before",
         LineSide::End,
         {{0, 0}, {0, 50}, {0, 100}},
         {10, 20},
         {{0, 0}, {10, 0}, {10, 120}}},
        {"c: vertical after horizontal, the corner slides",
         LineSide::End,
         {{0, 0}, {50, 0}, {50, 100}},
         {10, 20},
         {{0, 0}, {60, 0}, {60, 120}}},
        {"d: horizontal run, a corner under the end",
         LineSide::End,
         {{0, 0}, {50, 0}, {100, 0}},
         {10, 20},
         {{0, 0}, {110, 0}, {110, 20}}},
        {"none: a diagonal last segment",
         LineSide::End,
         {{0, 0}, {50, 50}, {100, 0}},
         {10, 20},
         {{0, 0}, {50, 50}, {100, 0}}},
        {"only the last three points count",
         LineSide::End,
         {{0, 0}, {0, 30}, {40, 30}, {40, 80}, {90, 80}},
         {5, 7},
         {{0, 0}, {0, 30}, {40, 30}, {40, 87}, {95, 87}}},
        // At the origin, the mirror image.
        {"a at the origin",
         LineSide::Origin,
         {{0, 50}, {100, 50}, {100, 0}},
         {10, 20},
         {{10, 70}, {100, 70}, {100, 0}}},
        {"b at the origin",
         LineSide::Origin,
         {{0, 0}, {0, 50}, {0, 100}},
         {10, 20},
         {{10, 20}, {10, 100}, {0, 100}}},
        {"c at the origin",
         LineSide::Origin,
         {{0, 0}, {0, 50}, {100, 50}},
         {10, 20},
         {{10, 20}, {10, 50}, {100, 50}}},
        {"d at the origin",
         LineSide::Origin,
         {{0, 0}, {50, 0}, {100, 0}},
         {10, 20},
         {{10, 20}, {10, 0}, {100, 0}}},
        {"none at the origin",
         LineSide::Origin,
         {{0, 0}, {50, 50}, {100, 0}},
         {10, 20},
         {{0, 0}, {50, 50}, {100, 0}}},
        // Two points: a middle point first, halfway.
        {"two points in a row gain a middle point",
         LineSide::End,
         {{0, 0}, {100, 0}},
         {10, 20},
         {{0, 0}, {110, 0}, {110, 20}}},
        {"two diagonal points gain a middle point and nothing else",
         LineSide::End,
         {{0, 0}, {100, 60}},
         {10, 20},
         {{0, 0}, {50, 30}, {100, 60}}},
        {"a vertical two-point line: its middle point becomes a jog",
         LineSide::Origin,
         {{0, 0}, {0, 25}},
         {4, 0},
         {{4, 0}, {4, 25}, {0, 25}}},
        // Equal means equal once rounded, halves to even.
        {"50.25 and 49.75 both round to 50",
         LineSide::End,
         {{0, 0}, {0, 50.25f}, {100, 49.75f}},
         {10, 20},
         {{0, 0}, {0, 69.75f}, {110, 69.75f}}},
        {"0.5 rounds to 0, like 0",
         LineSide::End,
         {{0.5f, 0}, {0, 50}, {100, 50}},
         {10, 20},
         {{0.5f, 0}, {0, 70}, {110, 70}}},
        {"1.5 rounds to 2, unlike 1",
         LineSide::End,
         {{1.5f, 0}, {1, 50}, {100, 50}},
         {10, 20},
         {{1.5f, 0}, {1, 50}, {100, 50}}},
    };
    for (const StretchCase& c : cases) {
        SCOPED_TRACE(c.Name);
        LineRecord line = LineThrough(c.Before);
        // Saved because an origin stretch moves point 1, while these two fields must keep the old
        // value.
        const float x = line.X, y = line.Y;
        // Rounding only decides which shape applies; the unrounded values are what move. With y
        // 50.25 and 49.75 the last segment counts as horizontal, and the corner takes the end's
        // new y, 49.75 + 20 = 69.75, not 70.25.
        const bool changed = StretchLineEnd(line, c.Side, c.D);
        EXPECT_EQ(PointsOf(line), c.After);
        // A line counts as changed whenever its points differ, even if neither end moved. The
        // diagonal two-point line still gains (50, 30) and so has to return true.
        EXPECT_EQ(changed, c.Before != c.After);
        EXPECT_EQ(line.X, x) << "the copy of the first point stays";
        EXPECT_EQ(line.Y, y);
    }
}

TEST(StretchLineEnd, LinesWithoutTwoPointsAreLeftAlone) {
    // Besides counts too small for a segment, a negative count and 12 have to be refused too. The
    // byte comparison also covers fields that PointsOf would not show.
    for (int count : {0, 1, 12, -3}) {
        SCOPED_TRACE(count);
        LineRecord line = LineThrough({{0, 0}, {0, 50}, {100, 50}});
        line.PointCount = static_cast<std::int16_t>(count);
        const LineRecord before = line;
        EXPECT_FALSE(StretchLineEnd(line, LineSide::End, {10, 20}));
        EXPECT_FALSE(StretchLineEnd(line, LineSide::Origin, {10, 20}));
        EXPECT_EQ(std::memcmp(&line, &before, sizeof line), 0);
    }
}

TEST(FollowLineEnds, StretchesTheEndsOnTheRecordOnlyAndBothEndsOfALoop) {
    auto d = test::EmptyDocument();
    const Points l = {{0, 0}, {0, 50}, {100, 50}};
    // A match needs kind and number together: the first line ends on valve 2, which must not be
    // taken for memory 2. The second has memory 2 at its end, the third touches only memories 1
    // and 3 and has to stay, and the fourth starts and ends on memory 2.
    test::AddLine(*d, false, l, AttachedTo(K::Memory, 2, 1), AttachedTo(K::Valve, 2, -1));
    test::AddLine(*d, false, l, AttachedTo(K::Valve, 1, 0), AttachedTo(K::Memory, 2, 3));
    test::AddLine(*d, false, l, AttachedTo(K::Memory, 1, 1), AttachedTo(K::Memory, 3, 3));
    test::AddLine(*d, false, l, AttachedTo(K::Memory, 2, 2), AttachedTo(K::Memory, 2, 4));
    EXPECT_TRUE(FollowLineEnds(d->ControlLines, K::Memory, 2, {10, 20}));
    EXPECT_EQ(PointsOf(d->ControlLines[1]), (Points{{10, 20}, {10, 50}, {100, 50}}));
    EXPECT_EQ(PointsOf(d->ControlLines[2]), (Points{{0, 0}, {0, 70}, {110, 70}}));
    EXPECT_EQ(PointsOf(d->ControlLines[3]), l);
    // The origin first (case c), then the end (now case a): the whole line follows.
    EXPECT_EQ(PointsOf(d->ControlLines[4]), (Points{{10, 20}, {10, 70}, {110, 70}}));
    // No line is attached to memory 4, so nothing is stretched and the result is false.
    EXPECT_FALSE(FollowLineEnds(d->ControlLines, K::Memory, 4, {10, 20}));
}

// ---- Moving an element's record ----

// Every coordinate field of a record: reference point, then its port points.
std::vector<float> CoordinatesOf(const Document& d, ElementKind kind, int n) {
    std::vector<float> out;
    // The tables hold different record types, so the generic lambda is compiled for each of them
    // and the wanted one is chosen at run time by its id. The result of TableOf is dereferenced
    // unchecked, so kind must be one that has a table.
    d.ForEachTable([&](const auto& table, TableId t) {
        if (t != *TableOf(kind)) return;
        const auto& r = table[n];
        out = {r.X, r.Y};
        // Record types without PortX skip this block at compile time and yield just X and Y.
        if constexpr (requires { r.PortX; }) {
            for (float v : r.PortX)
                out.push_back(v);
            for (float v : r.PortY)
                out.push_back(v);
        }
    });
    return out;
}

std::vector<float> Shifted(std::vector<float> coordinates, Displacement d) {
    // X, Y, then as many port x as port y.
    const std::size_t ports = (coordinates.size() - 2) / 2;
    // A valve with 7 ports gives 16 values, and (16 - 2) / 2 = 7, so indices 0 and 2 to 8 are x
    // and the others y. The sum is formed in long double and rounded to float once, because the
    // results are compared for equality.
    for (std::size_t i = 0; i < coordinates.size(); ++i) {
        const bool isX = i == 0 || (i >= 2 && i < 2 + ports);
        coordinates[i] =
            static_cast<float>(static_cast<long double>(coordinates[i]) + (isX ? d.Dx : d.Dy));
    }
    return coordinates;
}

TEST(MoveElementBy, AValveTakesItsSevenPortsAndBothActuators) {
    auto d = test::EmptyDocument();
    AddValve(*d, ValveType::V52, ActuatorKind::PushButton, ActuatorKind::Spring, 1, 50, 50);
    AddValve(*d, ValveType::V52, ActuatorKind::PilotLeft, ActuatorKind::PilotRight, 1, 250, 300);
    const auto before = std::make_unique<Document>(*d);
    ASSERT_TRUE(MoveElementBy(*d, K::Valve, 2, {100, 0}));
    EXPECT_EQ(CoordinatesOf(*d, K::Valve, 2),
              Shifted(CoordinatesOf(*before, K::Valve, 2), {100, 0}));
    // Each AddValve appends two actuator records, so valve 1 owns 1 and 2, and valve 2 owns 3 and
    // 4. The move has to follow the valve's links; going by the valve's own number would shift the
    // wrong records.
    for (int a : {3, 4}) {
        EXPECT_EQ(d->ValveActuators[a].X, before->ValveActuators[a].X + 100);
        EXPECT_EQ(d->ValveActuators[a].Y, before->ValveActuators[a].Y);
    }
    for (int a : {1, 2})
        EXPECT_EQ(d->ValveActuators[a].X, before->ValveActuators[a].X);
    EXPECT_EQ(std::memcmp(&d->Valves[1], &before->Valves[1], sizeof(ValveRecord)), 0);
}

TEST(MoveElementBy, ADamagedValveMovesTheActuatorsItHasOnceEach) {
    // The actuators start at x 7 and the move adds 10. With record 1 on both sides it must end at
    // 17, not 27, so it may be moved only once. The numbers 0, 99 and -4 name no record and are
    // passed over, while the call still returns true for the valve.
    const struct {
        std::int16_t Left, Right;
        float X1, X2;  // of actuator records 1 and 2 afterwards
    } cases[] = {
        {1, 1, 17, 7},   // the same record on both sides
        {0, 2, 7, 17},   // no left record
        {99, -4, 7, 7},  // neither exists
    };
    for (const auto& c : cases) {
        auto d = test::EmptyDocument();
        AddValveActuator(*d, ActuatorKind::Spring, 7, 0);
        AddValveActuator(*d, ActuatorKind::Spring, 7, 0);
        const int v =
            AddValve(*d, ValveType::V32, ActuatorKind::PushButton, ActuatorKind::Spring, 1, 0, 0);
        // AddValve has appended two actuators of its own as records 3 and 4. Cutting the count
        // back leaves the two placed at x 7 as the valid ones.
        d->ValveActuators.Count = 2;
        d->Valves[v].LeftActuator = c.Left;
        d->Valves[v].RightActuator = c.Right;
        EXPECT_TRUE(MoveElementBy(*d, K::Valve, v, {10, 0}));
        EXPECT_EQ(d->ValveActuators[1].X, c.X1);
        EXPECT_EQ(d->ValveActuators[2].X, c.X2);
    }
}

TEST(MoveElementBy, NothingMovesForLinesMissingRecordsOrNoNumber) {
    auto d = test::EmptyDocument();
    AddCylinder(*d, CylinderKind::DoubleActing, 100, 100);
    test::AddLine(*d, true, {{0, 0}, {0, 50}, {100, 50}}, AttachedTo(K::Cylinder, 1, 1), LineEnd{});
    const auto before = std::make_unique<Document>(*d);
    const float nan = std::nanf("");
    // Numbers 0 and 2 both fall outside a table with one cylinder. A displacement with one
    // unusable component is refused as a whole: for {nan, 5} the Y must not move either.
    const struct {
        ElementKind Kind;
        int N;
        Displacement D;
    } cases[] = {
        {K::PowerLine, 1, {5, 5}}, {K::Cylinder, 2, {5, 5}},   {K::Cylinder, 0, {5, 5}},
        {K::Nothing, 1, {5, 5}},   {K::Cylinder, 1, {nan, 5}}, {K::Cylinder, 1, {5, INFINITY}},
        {K::Cylinder, 1, {0, 0}},  // no displacement
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(MoveElementBy(*d, c.Kind, c.N, c.D));
        // Comparing all the bytes also catches a change to the attached line or to a count, which
        // a look at the cylinder alone would miss.
        EXPECT_EQ(std::memcmp(d.get(), before.get(), sizeof(Document)), 0);
    }
}

TEST(DisplacementTo, ComponentsLandExactlySuppliesJunctionsAndLabelsByWholeUnits) {
    auto d = test::EmptyDocument();
    AddCylinder(*d, CylinderKind::DoubleActing, 100.25f, 50);
    AddPowerSupply(*d, 100.5f, 49.5f);  // rounds to 100 and 50: halves to even
    AddControlJunction(*d, 101.5f, 50.75f);
    AddTextLabel(*d, 99.6f, 50, "A", 1);
    // Each displacement is the target, 200, minus the anchor. The cylinder keeps its fraction: 200
    // - 100.25 = 99.75. The other three kinds round the anchor first, so the supply at (100.5,
    // 49.5) counts as (100, 50), moves by (100, 150) and would come to rest at (200.5, 199.5).
    const struct {
        ElementKind Kind;
        float Dx, Dy;
    } cases[] = {
        {K::Cylinder, 99.75f, 150},
        {K::PowerSupply, 100, 150},
        {K::ControlJunction, 98, 149},
        {K::TextLabel, 100, 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(CodeOf(c.Kind)));
        const auto got = DisplacementTo(*d, c.Kind, 1, 200, 200);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->Dx, c.Dx);
        EXPECT_EQ(got->Dy, c.Dy);
    }
    // A power line is not placed by an anchor of its own here, and cylinder 2 does not exist. Both
    // give an empty result rather than a zero displacement.
    EXPECT_FALSE(DisplacementTo(*d, K::PowerLine, 1, 200, 200));
    EXPECT_FALSE(DisplacementTo(*d, K::Cylinder, 2, 200, 200));
}

// ---- The command, through the scripted host ----

struct KindCase {
    ElementKind Kind;
    std::function<void(Document&)> Add;  // the element, at (200, 200)
};

TEST(MoveCommand, EachKindLandsOnTheChosenPositionWithAllItsPoints) {
    const KindCase cases[] = {
        {K::Cylinder, [](Document& d) { AddCylinder(d, CylinderKind::DoubleActing, 200, 200); }},
        {K::Valve,
         [](Document& d) {
             AddValve(d, ValveType::V53, ActuatorKind::PilotLeft, ActuatorKind::PilotRight, 1, 200,
                      200);
         }},
        {K::SignalDevice,
         [](Document& d) { AddSignalDevice(d, SignalKind::RollerHorizontal, 0, 200, 200); }},
        {K::SignalDevice, [](Document& d) { AddSignalDevice(d, SignalKind::Or, 0, 200, 200); }},
        {K::Memory, [](Document& d) { AddMemory(d, 1, 200, 200); }},
        {K::Sequencer, [](Document& d) { AddSequencer(d, 8, 200, 200); }},
        {K::PowerSupply, [](Document& d) { AddPowerSupply(d, 200, 200); }},
        {K::ControlSupply, [](Document& d) { AddControlSupply(d, 200, 200); }},
        {K::PowerJunction, [](Document& d) { AddPowerJunction(d, 200, 200); }},
        {K::ControlJunction, [](Document& d) { AddControlJunction(d, 200, 200); }},
        {K::TextLabel, [](Document& d) { AddTextLabel(d, 200, 200, "Texte", 2); }},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(int(CodeOf(c.Kind)));
        ScriptedSession t;
        c.Add(t.Doc());
        // Copied before the command runs, since the expected coordinates are the old ones shifted
        // by (350 - 200, 260 - 200) = (150, 60).
        const auto before = std::make_unique<Document>(t.Doc());
        // The first click picks the element and the second places it. The right click then cancels
        // the next pick, without which the command would go on asking.
        t.Host.Click(200, 200).Click(350, 260).RightClickAt(0, 0);
        MoveCommand(*t.S, t.Host);
        const std::vector<float> after = CoordinatesOf(t.Doc(), c.Kind, 1);
        EXPECT_EQ(after[0], 350);
        EXPECT_EQ(after[1], 260);
        EXPECT_EQ(after, Shifted(CoordinatesOf(*before, c.Kind, 1), {150, 60}));
        EXPECT_TRUE(t.S->Modified);
    }
}

TEST(MoveCommand, LinesOnAMovedCylinderAndSupplyFollow) {
    ScriptedSession t;
    Document& d = t.Doc();
    const int cyl = AddCylinder(d, CylinderKind::DoubleActing, 300, 200);
    const int supply = AddPowerSupply(d, 100, 400);
    const CylinderRecord& c = d.Cylinders[cyl];
    // Origin, corner above it, horizontal last segment onto port 1 (case a at the end).
    test::AddLine(d, true, {{100, 300}, {100, c.PortYAt(1)}, {c.PortXAt(1), c.PortYAt(1)}},
                  LineEnd{}, AttachedTo(K::Cylinder, cyl, 1));
    // From the supply straight up, then right (case c at the origin).
    test::AddLine(d, true, {{100, 400}, {100, 350}, {200, 350}},
                  AttachedTo(K::PowerSupply, supply, 0), LineEnd{});
    // Read out before the command runs, because c refers to the live record and its ports move
    // along with the cylinder.
    const float px = c.PortXAt(1), py = c.PortYAt(1);

    // The cylinder moves by (40, -30) and the supply by (30, 10). The first line's corner slides
    // with its end from py to py - 30 and keeps x 100. The second line's corner goes from x 100 to
    // 130 and keeps y 350, so its far end stays in place.
    t.Host.Click(300, 200).Click(340, 170).Click(100, 400).Click(130, 410).Escape();
    MoveCommand(*t.S, t.Host);

    EXPECT_EQ(PointsOf(d.PowerLines[1]), (Points{{100, 300}, {100, py - 30}, {px + 40, py - 30}}));
    EXPECT_EQ(PointsOf(d.PowerLines[2]), (Points{{130, 410}, {130, 350}, {200, 350}}));
    EXPECT_EQ(d.PowerSupplies[supply].X, 130);
    EXPECT_EQ(d.PowerSupplies[supply].Y, 410);
}

TEST(MoveCommand, OffersMovesUntilACancelAndShowsItsPrompts) {
    ScriptedSession t;
    AddCylinder(t.Doc(), CylinderKind::DoubleActing, 200, 200);
    AddPowerSupply(t.Doc(), 100, 400);
    t.Host.Click(200, 200).Click(250, 220).Click(100, 400).Click(120, 420).RightClickAt(0, 0);
    MoveCommand(*t.S, t.Host);

    EXPECT_EQ(t.Doc().Cylinders[1].X, 250);
    EXPECT_EQ(t.Doc().PowerSupplies[1].X, 120);
    std::vector<std::string> texts;
    // Each of the two moves shows the pick prompt and then the position prompt. A third pick is
    // cancelled, and the idle text returns; its colour is left out of the check.
    for (const auto& p : t.Host.Prompts) {
        texts.push_back(p.Text);
        if (p.Text != "Zarn") {
            EXPECT_EQ(p.Colour, kSkyBlue);
        }
    }
    EXPECT_EQ(texts, (std::vector<std::string>{kChoose, kPlace, kChoose, kPlace, kChoose, "Zarn"}));
    EXPECT_EQ(t.Host.MenuLocks, (std::vector<bool>{true, false}));
    EXPECT_EQ(t.Host.PendingEvents(), 1u) << "the cancel's release is left over";
    EXPECT_TRUE(t.S->Modified);
}

// The document is marked modified only by a move that changed it.
TEST(MoveCommand, ModifiedOnlyWhenSomethingMoved) {
    const struct {
        const char* Name;
        std::function<void(ScriptedHost&)> Script;
        // Also decides the expected X further down: 260 after a completed move, otherwise 200.
        // Placing the element on its own position gives a zero displacement, which does not count
        // as a change.
        bool Modified;
    } cases[] = {
        {"cancel in the pick", [](ScriptedHost& h) { h.RightClickAt(200, 200); }, false},
        {"cancel in the position prompt",
         [](ScriptedHost& h) { h.Click(200, 200).Move(260, 230).RightClickAt(260, 230); }, false},
        {"Escape in the position prompt",
         [](ScriptedHost& h) { h.Click(200, 200).Move(260, 230).Escape(); }, false},
        {"put back where it was",
         [](ScriptedHost& h) { h.Click(200, 200).Click(200, 200).Escape(); }, false},
        {"one move, then a cancel in the next pick",
         [](ScriptedHost& h) { h.Click(200, 200).Click(260, 230).Escape(); }, true},
        {"a move, then a cancel in the next position prompt",
         [](ScriptedHost& h) {
             // The third click picks the cylinder again at its new place, (260, 230), and the
             // right click gives up just that second move. The first one is kept, so the document
             // stays modified.
             h.Click(200, 200).Click(260, 230).Click(260, 230).RightClickAt(0, 0);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ScriptedSession t;
        AddCylinder(t.Doc(), CylinderKind::DoubleActing, 200, 200);
        c.Script(t.Host);
        MoveCommand(*t.S, t.Host);
        EXPECT_EQ(t.S->Modified, c.Modified);
        EXPECT_EQ(t.Doc().Cylinders[1].X, c.Modified ? 260 : 200);
        EXPECT_EQ(t.Host.Prompts.back().Text, "Zarn");
        EXPECT_EQ(t.Input().Busy, 0);

        // Closing the window then asks to save exactly when a move is to be lost.
        t.Host.AnswerSaveChanges(SaveAnswer::No);
        EXPECT_TRUE(CloseQuery(*t.S, t.Host));
        // The queued No is used up only if the question is asked. For an unmodified document it
        // stays in the queue, and CloseQuery returns true in both situations.
        EXPECT_EQ(t.Host.AnswersUsed(), c.Modified);
    }
}

TEST(MoveCommand, ThePointerComesBackToTheElementDividedByTheZoom) {
    // The surface anchor is the document position times the zoom, as in 200 · 1.5 = 300. Dividing
    // by the zoom gives 200 again, so the expected pointer is the same in the three cases.
    const struct {
        float Zoom;
        int ClickX, ClickY;      // the element's anchor on the surface
        int PointerX, PointerY;  // the pointer, brought back
    } cases[] = {
        {1, 200, 100, 200, 100},
        {2, 400, 200, 200, 100},
        {1.5f, 300, 150, 200, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Zoom);
        ScriptedSession t;
        t.S->Draw.ZoomFactor = c.Zoom;
        AddMemory(t.Doc(), 1, 200, 100);
        int promptStartX = -1, promptStartY = -1;
        // The click lies 2 to the right of the anchor and 1 above it, yet still picks the element.
        // That offset tells a pointer brought to the anchor from one left where the click was.
        t.Host.Click(c.ClickX + 2, c.ClickY - 1)
            .Then([&](Session& s) {
                // This runs after the pick and before the second click. The session's mouse
                // position has to agree with the moved pointer by then, so that placing starts
                // from the anchor.
                promptStartX = s.Input.MouseX;
                promptStartY = s.Input.MouseY;
            })
            .Click(150, 120)
            .Escape();
        MoveCommand(*t.S, t.Host);
        ASSERT_EQ(t.Host.PointerMoves.size(), 1u);
        EXPECT_EQ(t.Host.PointerMoves[0].X, c.PointerX);
        EXPECT_EQ(t.Host.PointerMoves[0].Y, c.PointerY);
        EXPECT_EQ(promptStartX, c.PointerX);
        EXPECT_EQ(promptStartY, c.PointerY);
        // The position clicked is taken as it is.
        EXPECT_EQ(t.Doc().Memories[1].X, 150);
        EXPECT_EQ(t.Doc().Memories[1].Y, 120);
    }
}

TEST(MoveCommand, VerticalOutlinesOnlyWhileTheirElementIsPlaced) {
    const struct {
        const char* Name;
        std::function<void(Document&)> Add;
        // Expected preview flags during placing. In these cases the two upright variants set a
        // flag, each its own, and the horizontal ones set neither.
        bool Cylinder, Sensor;
    } cases[] = {
        {"vertical cylinder", [](Document& d) { AddCylinder(d, CylinderKind::Vertical, 200, 200); },
         true, false},
        {"horizontal cylinder",
         [](Document& d) { AddCylinder(d, CylinderKind::DoubleActing, 200, 200); }, false, false},
        {"vertical roller",
         [](Document& d) { AddSignalDevice(d, SignalKind::RollerVertical, 0, 200, 200); }, false,
         true},
        {"horizontal roller",
         [](Document& d) { AddSignalDevice(d, SignalKind::RollerHorizontal, 0, 200, 200); }, false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ScriptedSession t;
        c.Add(t.Doc());
        // Filled in by the callback while the position prompt is open, because the flags are down
        // again once MoveCommand returns. The right click cancels the placing, so the final checks
        // also show that a cancel resets them.
        bool cylinder = false, sensor = false;
        t.Host.Click(200, 200)
            .Then([&](Session& s) {
                cylinder = s.PreviewVerticalCylinder;
                sensor = s.PreviewVerticalSensor;
            })
            .RightClickAt(0, 0);
        MoveCommand(*t.S, t.Host);
        EXPECT_EQ(cylinder, c.Cylinder);
        EXPECT_EQ(sensor, c.Sensor);
        EXPECT_FALSE(t.S->PreviewVerticalCylinder);
        EXPECT_FALSE(t.S->PreviewVerticalSensor);
    }
}

// The outline that follows the mouse is the element's own; logic cells have one of their own.
TEST(MoveCommand, TheOutlineShowsTheKindOfThePickedElement) {
    const struct {
        const char* Name;
        std::function<void(Document&)> Add;
        // The segments follow from the anchor: the cell's box spans 200 ± 12 in x, the device's
        // outline 200 ± 50 at a height 42 below the anchor, and the junction's cross 200 ± 20.
        const char* Edge;  // a segment of the outline at (200, 200), in invert mode
    } cases[] = {
        {"logic cell: the cell's box",
         [](Document& d) { AddSignalDevice(d, SignalKind::Inhibition, 0, 200, 200); },
         "188 200 212 200"},
        {"push button: the device's outline",
         [](Document& d) { AddSignalDevice(d, SignalKind::PushButton, 0, 200, 200); },
         "250 242 150 242"},
        {"junction: a cross", [](Document& d) { AddControlJunction(d, 200, 200); },
         "180 200 220 200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ScriptedSession t;
        c.Add(t.Doc());
        // Clearing the recording after the pick drops what was drawn up to then, so that a match
        // comes from the placing phase. The move by one unit makes the outline follow the mouse,
        // and Escape ends the command without placing the element.
        t.Host.Click(200, 200).Then([&](Session&) { t.Recording.Clear(); }).Move(200, 201).Escape();
        MoveCommand(*t.S, t.Host);
        const std::vector<std::string> lines = t.Recording.Lines();
        // The added space closes the last coordinate, so that 200 cannot match the beginning of
        // 2001.
        const std::string edge = std::string(c.Edge) + " ";
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            // Drawing twice in invert mode restores what lies beneath, which suits an outline that
            // follows the mouse. Checking the mode keeps ordinary drawing on the same coordinates
            // from passing the test.
            return l.rfind(edge, 0) == 0 && l.ends_with("invert");
        })) << ::testing::PrintToString(lines);
    }
}

TEST(MoveCommand, LinesAndActuatorsAreNotOfferedOnTheirOwn) {
    ScriptedSession t;
    test::AddLine(t.Doc(), true, {{100, 100}, {100, 200}}, LineEnd{},
                  LineEnd{});  // anchor (100, 150)
    const auto before = std::make_unique<Document>(t.Doc());
    // The click falls on the line's anchor, so a pick that finds nothing cannot be put down to a
    // miss. Escape then ends the pick, and the byte comparison shows that the line stayed as it
    // was.
    t.Host.Click(100, 150).Escape();
    MoveCommand(*t.S, t.Host);
    EXPECT_EQ(std::memcmp(&t.Doc(), before.get(), sizeof(Document)), 0);
    EXPECT_FALSE(t.S->Modified);
}

}  // namespace
}  // namespace zarn
