/*
 * Tests how a click cycles the state of an element, on two levels. The OperateOn tests call the
 * function directly on a Board, a document with samples of the elements under test, and check the
 * stored values, in places with the returned flag. The ManualOperation tests place a Board in a
 * ScriptedSession, queue clicks at the Board's coordinates and then run the command, which works
 * through the queue until a cancel. Afterwards they check the document, the Modified flag and what
 * the host saw.
 */
#include <gtest/gtest.h>

#include "document/constructors.h"
#include "editing/manual_operation.h"
#include "fixtures.h"
#include "scripted_session.h"

namespace zarn {
namespace {

using test::ScriptedSession;

// One of each element that the command cycles, and one of those it leaves alone.
struct Board {
    // Each Add call changes doc and returns the number of the new record, which the tests use as a
    // table index. Numbers count from 1 within each table, so valve22 is 1 and valve43 is 2. The
    // positions double as click targets in the scripted tests.
    explicit Board(Document& doc)
        : cylinder(AddCylinder(doc, CylinderKind::DoubleActing, 100, 100)),
          valve22(AddValve(doc, ValveType::V22Closed, ActuatorKind::PushButton,
                           ActuatorKind::Spring, 1, 100, 300)),
          valve43(AddValve(doc, ValveType::V43, ActuatorKind::PilotLeft, ActuatorKind::PilotRight,
                           1, 300, 300)),
          button(AddSignalDevice(doc, SignalKind::PushButton, 1, 100, 450)),
          andCell(AddSignalDevice(doc, SignalKind::And, 1, 250, 450)),
          memory(AddMemory(doc, 1, 400, 450)),
          sequencer(AddSequencer(doc, 3, 500, 100)),
          supply(AddPowerSupply(doc, 600, 450)) {}
    // Members are initialised in this order, not in that of the constructor's list. The two agree,
    // and valve22 has to come first for the valve numbers to hold.
    int cylinder, valve22, valve43, button, andCell, memory, sequencer, supply;
};

// The values each click gives, from the placed state.
TEST(OperateOn, EachKindCyclesThroughItsRange) {
    struct Case {
        const char* name;
        ElementKind kind;
        // A pointer to member, because the record number is known only once a Board has been built
        // for the case.
        int Board::*element;
        std::function<int(const Document&, int)> value;
        std::vector<int> afterEachClick;
    };
    const auto rod = [](const Document& d, int n) { return int(d.Cylinders[n].RodPosition); };
    const auto spool = [](const Document& d, int n) { return int(d.Valves[n].SpoolPosition); };
    const auto actuated = [](const Document& d, int n) { return int(d.SignalDevices[n].Actuated); };
    const auto memory = [](const Document& d, int n) { return int(d.Memories[n].MemoryState); };
    const auto step = [](const Document& d, int n) { return int(d.Sequencers[n].CurrentStep); };
    // A rod reads 3 after its first click, climbs to 9 and goes home to 2. The two-position
    // elements alternate between 1 and 2, and a sequencer of 3 steps has four values, 0 to 3,
    // where 0 means that no step is active.
    const std::vector<Case> cases = {
        {"rod out step by step, then home in one click",
         ElementKind::Cylinder,
         &Board::cylinder,
         rod,
         {3, 4, 5, 6, 7, 8, 9, 2, 3}},
        {"2/2 valve: two positions", ElementKind::Valve, &Board::valve22, spool, {2, 1, 2}},
        {"4/3 valve: three positions", ElementKind::Valve, &Board::valve43, spool, {2, 3, 1, 2}},
        {"push button", ElementKind::SignalDevice, &Board::button, actuated, {2, 1, 2}},
        {"logic cell: no change", ElementKind::SignalDevice, &Board::andCell, actuated, {1, 1}},
        {"memory", ElementKind::Memory, &Board::memory, memory, {2, 1, 2}},
        {"sequencer of 3 steps", ElementKind::Sequencer, &Board::sequencer, step, {1, 2, 3, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = test::EmptyDocument();
        const Board board(*doc);
        const int n = board.*c.element;
        std::vector<int> seen;
        for (std::size_t i = 0; i < c.afterEachClick.size(); ++i) {
            const int before = c.value(*doc, n);
            const bool changed = OperateOn(*doc, c.kind, n);
            seen.push_back(c.value(*doc, n));
            // The returned flag is checked against the values read before and after the call. The
            // logic cell therefore has to return false on both clicks.
            EXPECT_EQ(changed, seen.back() != before);
        }
        EXPECT_EQ(seen, c.afterEachClick);
    }
}

TEST(OperateOn, ValveActuatorsFollowTheSpool) {
    auto doc = test::EmptyDocument();
    const Board board(*doc);
    ASSERT_TRUE(OperateOn(*doc, ElementKind::Valve, board.valve43));
    const ValveRecord& v = doc->Valves[board.valve43];
    // The actuator records carry their own copy of the spool position and are reached through the
    // valve's two links. Both copies have to show 2 after the first click, or valve and actuators
    // would disagree.
    EXPECT_EQ(doc->ValveActuators[v.LeftActuator].SpoolPosition, 2);
    EXPECT_EQ(doc->ValveActuators[v.RightActuator].SpoolPosition, 2);
    // The other valve's actuators are left alone.
    EXPECT_EQ(doc->ValveActuators[doc->Valves[board.valve22].LeftActuator].SpoolPosition, 1);
}

// Values a damaged file may hold: below the range they enter the cycle at its start; beyond it,
// the cycle takes them back; a missing record or actuator is no harm.
TEST(OperateOn, DamagedValuesEnterTheirCycle) {
    auto doc = test::EmptyDocument();
    const Board board(*doc);
    doc->Cylinders[board.cylinder].RodPosition = -7;
    doc->Valves[board.valve22].SpoolPosition = 0;
    doc->Valves[board.valve43].SpoolPosition = 200;
    // The two valves own four actuator records, so number 500 does not exist. The valve's own
    // spool must still step in spite of the bad link.
    doc->Valves[board.valve43].LeftActuator = 500;
    doc->Memories[board.memory].MemoryState = 0;
    doc->Sequencers[board.sequencer].CurrentStep = 9;
    OperateOn(*doc, ElementKind::Cylinder, board.cylinder);
    OperateOn(*doc, ElementKind::Valve, board.valve22);
    OperateOn(*doc, ElementKind::Valve, board.valve43);
    OperateOn(*doc, ElementKind::Memory, board.memory);
    OperateOn(*doc, ElementKind::Sequencer, board.sequencer);
    EXPECT_EQ(doc->Cylinders[board.cylinder].RodPosition, 2);
    EXPECT_EQ(doc->Valves[board.valve22].SpoolPosition, 1);
    EXPECT_EQ(doc->Valves[board.valve43].SpoolPosition, 1);  // (200 + 1) mod 4 = 1
    EXPECT_EQ(doc->Memories[board.memory].MemoryState, 1);
    EXPECT_EQ(doc->Sequencers[board.sequencer].CurrentStep, 2);  // (9 + 1) mod 4
    // The board has a single cylinder, so number 2 is past the end. A power supply exists but has
    // no state to cycle, so it reports no change either.
    EXPECT_FALSE(OperateOn(*doc, ElementKind::Cylinder, 2));
    EXPECT_FALSE(OperateOn(*doc, ElementKind::PowerSupply, board.supply));
}

// The loop through the scripted host: orange prompt and markers at every pick, a redraw after
// every click, lines keeping their colours, the lock released at the end.
TEST(ManualOperation, ClicksChangeStatesUntilCancelledAndMarkTheDocumentModified) {
    ScriptedSession t;
    const Board board(t.Doc());
    const LinePoint points[] = {{600, 450}, {600, 300}};
    const int line =
        AddPowerLine(t.Doc(), points, AttachedTo(ElementKind::PowerSupply, 1, 0), LineEnd{});
    t.Doc().PowerLines[line].LineState = PressureState::Pressure;
    // Cleared after the setup, so that a true value at the end can come only from the command.
    t.S->Modified = false;

    // The two clicks on the cylinder take the rod to 3 and then 4, the And cell ignores its click,
    // and the sequencer goes from 0 to 1. Escape ends the fifth pick.
    t.Host.Click(100, 100).Click(100, 100).Click(250, 450).Click(500, 100).Escape();
    ManualOperation(*t.S, t.Host);

    EXPECT_EQ(t.Doc().Cylinders[board.cylinder].RodPosition, 4);
    EXPECT_EQ(t.Doc().SignalDevices[board.andCell].Actuated, 1);
    EXPECT_EQ(t.Doc().Sequencers[board.sequencer].CurrentStep, 1);
    EXPECT_EQ(t.Doc().PowerLines[line].LineState, PressureState::Pressure);
    EXPECT_TRUE(t.S->Modified);
    EXPECT_EQ(t.Input().Busy, 0);
    // One lock and one release: the menu stays locked across the picks instead of being freed
    // between them.
    EXPECT_EQ(t.Host.MenuLocks, (std::vector<bool>{true, false}));
    ASSERT_EQ(t.Host.Prompts.size(), 6u);  // five picks, then the idle prompt
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(t.Host.Prompts[i].Colour.Hex(), kManualOperationColor.Hex());
        EXPECT_EQ(t.Host.Prompts[i].Text, "<Manoeuvrer>  Choix du composant ?");
    }
    EXPECT_EQ(t.Host.Prompts.back().Text, "Zarn");
    EXPECT_EQ(t.Host.PendingEvents(), 0u);
}

TEST(ManualOperation, NothingChangedLeavesModifiedAlone) {
    struct Case {
        const char* name;
        std::function<void(ScriptedHost&)> script;
    };
    const std::vector<Case> cases = {
        {"cancelled at once", [](ScriptedHost& h) { h.RightClickAt(0, 0); }},
        {"a logic cell and a supply",
         [](ScriptedHost& h) { h.Click(250, 450).Click(600, 450).Escape(); }},
        // A label is no component: its text is neither asked for nor changed.
        {"a label", [](ScriptedHost& h) { h.Click(700, 550).Escape(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedSession t;
        const Board board(t.Doc());
        const int label = AddTextLabel(t.Doc(), 700, 550, "A+ A-", 1);
        t.S->Modified = false;
        // The script only fills the event queue. It has to run before the command, which reads the
        // whole queue within one call.
        c.script(t.Host);
        ManualOperation(*t.S, t.Host);
        EXPECT_FALSE(t.S->Modified);
        EXPECT_EQ(t.Input().Busy, 0);
        EXPECT_TRUE(t.Host.Dialogs.empty());
        EXPECT_EQ(LabelText(t.Doc().TextLabels[label]), "A+ A-");
    }
}

}  // namespace
}  // namespace zarn
