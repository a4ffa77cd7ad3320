/*
 * Places elements through the Add functions and checks the records they leave: port coordinates
 * derived from the position, starting states, and the actuator records a valve refers to by
 * number. Records sit in fixed-capacity tables addressed from 1, where a count separates the slots
 * in use from the rest. The later tests cover what happens to those tables afterwards: erased
 * valves whose actuators are reclaimed and renumbered, clearing, and putting a diagram back at
 * rest without touching its layout.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "document/constructors.h"
#include "fixtures.h"
#include "session/history.h"

namespace zarn {
namespace {

using test::EmptyDocument;

// One expected port position. The name only labels a failure; the port number may be 0 or
// negative, as valves use 0 and -1. Coordinates are compared with EXPECT_EQ, so they must match to
// the last bit of a float.
struct PortCase {
    const char* name;
    int port;
    float x, y;
};

TEST(Constructors, CylinderPortsByKind) {
    auto doc = EmptyDocument();
    const int vertical = AddCylinder(*doc, CylinderKind::Vertical, 300, 400);
    const int horizontal = AddCylinder(*doc, CylinderKind::DoubleActing, 300, 400);
    const auto& v = doc->Cylinders[vertical];
    const auto& h = doc->Cylinders[horizontal];
    // The vertical layout is the horizontal one turned a quarter: an offset (dx, dy) becomes (dy,
    // -dx). Port 1 lies at (+7.8, +30.6) when horizontal, hence at (300 + 30.6, 400 - 7.8) =
    // (330.6, 392.2) here.
    EXPECT_EQ(v.PortXAt(1), 330.6f);
    EXPECT_EQ(v.PortYAt(1), 392.2f);
    EXPECT_EQ(v.PortXAt(2), 330.6f);
    EXPECT_EQ(v.PortYAt(2), 251.8f);
    EXPECT_EQ(h.PortXAt(1), 307.8f);
    EXPECT_EQ(h.PortYAt(1), 430.6f);
    EXPECT_EQ(h.PortXAt(2), 448.2f);
    EXPECT_EQ(h.PortYAt(2), 430.6f);
    // AddCylinder takes no rod argument, so 2 is the position it sets by itself.
    EXPECT_EQ(h.RodPosition, 2);
    EXPECT_EQ(h.CylinderKind, CylinderKind::DoubleActing);
    EXPECT_EQ(doc->Cylinders.Count, 2);
}

TEST(Constructors, ValvePortsForEveryType) {
    struct Case {
        ValveType type;
        std::vector<PortCase> ports;
        // The right actuator stands after the valve's boxes: 72 from X for the V2x, V3x and V52
        // types, 108 for V43 and V53.
        float rightActuatorX;
    };
    // Round values let the table be read as offsets: 143.2 is X + 43.2, 218 is Y + 18 and 182 is Y
    // - 18.
    const float X = 100, Y = 200;
    const std::vector<Case> cases = {
        {ValveType::V32,
         {{"-1", -1, 82, 200},
          {"0", 0, 226, 200},
          {"1", 1, 143.2f, 218},
          {"2", 2, 164.8f, 218},
          {"3", 3, 164.8f, 182},
          {"4", 4, 143.2f, 182},
          {"5", 5, 154, 218}},
         172},
        {ValveType::V52, {{"1", 1, 154, 218}, {"5", 5, 143.2f, 218}, {"4", 4, 143.2f, 182}}, 172},
        {ValveType::V22Closed, {{"1", 1, 154, 218}, {"5", 5, 154, 218}, {"4", 4, 154, 182}}, 172},
        {ValveType::V22Open, {{"1", 1, 154, 218}, {"5", 5, 154, 218}, {"4", 4, 154, 182}}, 172},
        {ValveType::V43,
         {{"-1", -1, 46, 200}, {"0", 0, 262, 200}, {"1", 1, 143.2f, 218}, {"5", 5, 154, 218}},
         208},
        {ValveType::V53,
         {{"-1", -1, 46, 200}, {"0", 0, 262, 200}, {"1", 1, 154, 218}, {"5", 5, 143.2f, 218}},
         208},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("ValveType " + std::to_string(CodeOf(c.type)));
        auto doc = EmptyDocument();
        const int n =
            AddValve(*doc, c.type, ActuatorKind::PilotLeft, ActuatorKind::PilotRight, 1, X, Y);
        const ValveRecord& v = doc->Valves[n];
        for (const PortCase& p : c.ports) {
            SCOPED_TRACE(std::string("port ") + p.name);
            EXPECT_EQ(v.PortXAt(p.port), p.x);
            EXPECT_EQ(v.PortYAt(p.port), p.y);
        }
        EXPECT_EQ(doc->ValveActuators[v.RightActuator].X, c.rightActuatorX);
    }
}

TEST(Constructors, ValveOwnsTwoActuatorRecords) {
    auto doc = EmptyDocument();
    // Takes actuator records 1 and 2, so the valve under test must get 3 and 4; numbers fixed at 1
    // and 2 would fail.
    AddValve(*doc, ValveType::V32, ActuatorKind::PushButton, ActuatorKind::Detent, 1, 10, 10);
    const int n = AddValve(*doc, ValveType::V53, ActuatorKind::PilotLeft, ActuatorKind::PilotRight,
                           3, 608, 85);
    const ValveRecord& v = doc->Valves[n];
    EXPECT_EQ(v.PortXAt(-1), 554);
    EXPECT_EQ(v.PortXAt(0), 770);
    EXPECT_EQ(v.LeftActuator, 3);
    EXPECT_EQ(v.RightActuator, 4);
    EXPECT_EQ(v.LeftActuatorKind, ActuatorKind::PilotLeft);
    EXPECT_EQ(v.RightActuatorKind, ActuatorKind::PilotRight);
    EXPECT_EQ(v.SpoolPosition, 3);
    // The spool position is stored three times, in the valve and in both of its actuators, and the
    // copies must agree. The left actuator keeps the valve's X; the right one is at 608 + 108 =
    // 716.
    const auto& left = doc->ValveActuators[3];
    const auto& right = doc->ValveActuators[4];
    EXPECT_EQ(left.X, 608);
    EXPECT_EQ(left.Y, 85);
    EXPECT_EQ(left.ActuatorKind, ActuatorKind::PilotLeft);
    EXPECT_EQ(left.SpoolPosition, 3);
    EXPECT_EQ(right.X, 716);
    EXPECT_EQ(right.Y, 85);
    EXPECT_EQ(right.ActuatorKind, ActuatorKind::PilotRight);
    EXPECT_EQ(right.SpoolPosition, 3);
    EXPECT_EQ(doc->ValveActuators.Count, 4);
}

TEST(Constructors, SignalDeviceAndMemoryPorts) {
    struct Case {
        SignalKind kind;
        std::vector<PortCase> ports;
    };
    // There are three layouts: one for the vertical roller, one shared by And, Or and Inhibition,
    // and one shared by the two push buttons and the horizontal roller. For the last, port 3 is at
    // (100 + 12, 200 + 42).
    const std::vector<Case> cases = {
        {SignalKind::RollerVertical, {{"1", 1, 130, 212}, {"2", 2, 142, 212}, {"3", 3, 142, 188}}},
        {SignalKind::And, {{"1", 1, 82, 206}, {"2", 2, 82, 218}, {"3", 3, 118, 218}}},
        {SignalKind::Or, {{"1", 1, 82, 206}, {"2", 2, 82, 218}, {"3", 3, 118, 218}}},
        {SignalKind::Inhibition, {{"1", 1, 82, 206}, {"2", 2, 82, 218}, {"3", 3, 118, 218}}},
        {SignalKind::PushButton, {{"1", 1, 88, 230}, {"2", 2, 88, 242}, {"3", 3, 112, 242}}},
        {SignalKind::RollerHorizontal, {{"1", 1, 88, 230}, {"2", 2, 88, 242}, {"3", 3, 112, 242}}},
        {SignalKind::PushButtonDetent, {{"1", 1, 88, 230}, {"2", 2, 88, 242}, {"3", 3, 112, 242}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("SignalKind " + std::to_string(CodeOf(c.kind)));
        auto doc = EmptyDocument();
        const int n = AddSignalDevice(*doc, c.kind, 2, 100, 200);
        const auto& r = doc->SignalDevices[n];
        EXPECT_EQ(r.Actuated, 2);
        for (const PortCase& p : c.ports) {
            SCOPED_TRACE(std::string("port ") + p.name);
            EXPECT_EQ(r.PortXAt(p.port), p.x);
            EXPECT_EQ(r.PortYAt(p.port), p.y);
        }
    }

    auto doc = EmptyDocument();
    const auto& m = doc->Memories[AddMemory(*doc, 1, 100, 200)];
    const std::vector<PortCase> memoryPorts = {
        {"1", 1, 64, 207.2f}, {"2", 2, 64, 221.6f}, {"3", 3, 136, 207.2f}, {"4", 4, 100, 236}};
    for (const PortCase& p : memoryPorts) {
        SCOPED_TRACE(std::string("memory port ") + p.name);
        EXPECT_EQ(m.PortXAt(p.port), p.x);
        EXPECT_EQ(m.PortYAt(p.port), p.y);
    }
    EXPECT_EQ(m.MemoryState, 1);
}

TEST(Constructors, SequencerFillsEveryStepSlot) {
    auto doc = EmptyDocument();
    doc->Sequencers[1].CurrentStep = 5;  // whatever the slot held before is replaced
    const auto& s = doc->Sequencers[AddSequencer(*doc, 3, 370, 20)];
    EXPECT_EQ(s.StepCount, 3);
    EXPECT_EQ(s.CurrentStep, 0);
    // Ports 21 and 22 depend on the step count: 370 + (3 + 0.75) * 43.2 = 532 for three steps.
    EXPECT_EQ(s.PortXAt(21), 532.0f);
    EXPECT_EQ(s.PortXAt(22), 532.0f);
    // All eight step positions get coordinates, even with only three steps in use. Ports 1 to 8
    // lie below the origin's Y and 9 to 16 above it, sharing the same X values.
    for (int i = 1; i <= 8; ++i) {
        SCOPED_TRACE(i);
        // Computed in long double and rounded to float once, since an intermediate rounding could
        // change the last bit and break the exact comparison. Step 1 gives 370 + 0.75 * 43.2 =
        // 402.4.
        const float x = static_cast<float>(370.0L + (i - 0.25L) * 43.2L);
        EXPECT_EQ(s.PortXAt(i), x);
        EXPECT_EQ(s.PortXAt(i + 8), x);
        EXPECT_EQ(s.PortYAt(i), 52.4f);
        EXPECT_EQ(s.PortYAt(i + 8), static_cast<float>(20.0L - 32.4L));
    }
    const float ys[] = {static_cast<float>(20 - 12.96L), static_cast<float>(20 - 4.32L),
                        static_cast<float>(20 + 4.32L), static_cast<float>(20 + 12.96L)};
    for (int i = 17; i <= 20; ++i) {
        EXPECT_EQ(s.PortXAt(i), 359.2f);
        EXPECT_EQ(s.PortYAt(i), ys[i - 17]);
    }
    EXPECT_EQ(s.PortYAt(21), s.PortYAt(17));
    EXPECT_EQ(s.PortYAt(22), s.PortYAt(20));
}

TEST(Constructors, SuppliesAndJunctions) {
    auto doc = EmptyDocument();
    AddPowerSupply(*doc, 1, 2);
    AddControlSupply(*doc, 3, 4);
    // Dirties the slot the next junction will take, so the Vented state below must have been
    // written by AddPowerJunction. Control junctions start Undetermined instead.
    doc->PowerJunctions[1].JunctionState = PressureState::Blocked;
    AddPowerJunction(*doc, 5, 6);
    AddControlJunction(*doc, 7, 8);
    EXPECT_EQ(doc->PowerSupplies[1].X, 1);
    EXPECT_EQ(doc->ControlSupplies[1].Y, 4);
    EXPECT_EQ(doc->PowerJunctions[1].JunctionState, PressureState::Vented);
    EXPECT_EQ(doc->ControlJunctions[1].JunctionState, PressureState::Undetermined);
}

TEST(Constructors, LabelTextIsLengthPrefixed) {
    TextLabelRecord r;
    SetLabelText(r, "0123456789abcdef");
    // The length sits in Text[0], so character n is at Text[n] and the sixteenth, 'f', at
    // Text[16].
    EXPECT_EQ(r.Text[0], 16);
    EXPECT_EQ(r.Text[16], 'f');
    EXPECT_EQ(LabelText(r), "0123456789abcdef");
    SetLabelText(r, "0123456789abcdefXYZ");  // cut at the field's 16 characters
    EXPECT_EQ(LabelText(r), "0123456789abcdef");
    r.Text[0] = 200;  // a damaged length never reads past the field
    EXPECT_EQ(LabelText(r).size(), 16u);
}

TEST(ValveActuatorTable, ReclaimsRecordsOfErasedValves) {
    auto doc = EmptyDocument();
    // Each valve gets its own X, which later shows whether it still refers to its own actuators
    // once they are renumbered.
    for (int i = 0; i < 35; ++i)
        AddValve(*doc, ValveType::V32, ActuatorKind::PushButton, ActuatorKind::Detent, 1,
                 static_cast<float>(i), 0);
    EXPECT_EQ(doc->ValveActuators.Count, 70);
    EXPECT_FALSE(ValveFits(*doc));  // valve table full

    // Erase valves 1 and 2 the way the erase tool does: shift down, leave the actuators.
    for (int k = 0; k < 2; ++k) {
        // Each pass drops valve 1 and moves the others down by one. Their actuator numbers move
        // with them unchanged, so records 1 to 4 end up with no owner.
        for (int i = 1; i < doc->Valves.Count; ++i)
            doc->Valves[i] = doc->Valves[i + 1];
        --doc->Valves.Count;
    }
    // 33 valves remain and own 66 of the 70 records, leaving 4.
    EXPECT_EQ(UnownedValveActuatorCount(*doc), 4);
    EXPECT_TRUE(ValveFits(*doc));

    // The actuator table is full at 70, so AddValve has to reclaim first: 70 - 4 = 66 records
    // stay, and the new pair becomes 67 and 68.
    const int n = AddValve(*doc, ValveType::V53, ActuatorKind::PilotLeft, ActuatorKind::PilotRight,
                           1, 500, 500);
    EXPECT_EQ(doc->ValveActuators.Count, 68);
    EXPECT_EQ(UnownedValveActuatorCount(*doc), 0);
    for (int i = 1; i <= doc->Valves.Count; ++i) {
        const auto& v = doc->Valves[i];
        SCOPED_TRACE(i);
        // Stops the test before a bad number is used as an index, because an index outside the
        // capacity ends the program.
        ASSERT_TRUE(doc->ValveActuators.Has(v.LeftActuator));
        EXPECT_EQ(doc->ValveActuators[v.LeftActuator].X, v.X);
        EXPECT_EQ(doc->ValveActuators[v.RightActuator].X, RightActuatorX(v.ValveType, v.X));
        EXPECT_EQ(doc->ValveActuators[v.LeftActuator].ActuatorKind, v.LeftActuatorKind);
    }
    EXPECT_EQ(doc->Valves[n].LeftActuator, 67);
}

TEST(ValveActuatorTable, RoomCountsWhatReclaimingWouldFree) {
    auto doc = EmptyDocument();
    EXPECT_EQ(ValveRoom(*doc), 35);
    for (int i = 0; i < 30; ++i)
        AddValve(*doc, ValveType::V32, ActuatorKind::PushButton, ActuatorKind::Detent, 1,
                 static_cast<float>(i), 0);
    // Fills the actuator table: 60 owned records plus 10 loose ones make 70.
    for (int i = 0; i < 10; ++i)
        AddValveActuator(*doc, ActuatorKind::Spring, 0, 0);  // left by erased valves
    EXPECT_EQ(doc->ValveActuators.Room(), 0);
    // Both limits give 5: the valve table has 35 - 30 slots left, and the 10 loose actuators would
    // free room for five pairs.
    EXPECT_EQ(ValveRoom(*doc), 5);
    // A valve naming a record that does not exist owns nothing.
    doc->Valves[1].LeftActuator = 99;
    EXPECT_EQ(UnownedValveActuatorCount(*doc), 11);
    ReclaimValveActuators(*doc);
    // Reclaiming closes the gaps in order: 70 - 11 = 59 records stay. With record 1 gone, valve
    // 1's right actuator goes from 2 to 1 and valve 2's left from 3 to 2, while the dangling 99 is
    // left as it is.
    EXPECT_EQ(doc->ValveActuators.Count, 59);
    EXPECT_EQ(doc->Valves[1].LeftActuator, 99);
    EXPECT_EQ(doc->Valves[1].RightActuator, 1);
    EXPECT_EQ(doc->Valves[2].LeftActuator, 2);
}

TEST(Tables, OneBasedAccessAndRoom) {
    auto doc = EmptyDocument();
    EXPECT_FALSE(doc->Memories.Has(1));
    AddMemory(*doc, 1, 5, 6);
    EXPECT_TRUE(doc->Memories.Has(1));
    EXPECT_FALSE(doc->Memories.Has(0));
    // Has follows the count, not the capacity: slot 2 exists but is not in use.
    EXPECT_FALSE(doc->Memories.Has(2));
    EXPECT_EQ(doc->Memories.Room(), 19);
    EXPECT_EQ(&doc->Memories[1], &doc->Memories.Slots[0]);
}

TEST(TablesDeathTest, AddressingBeyondTheCapacityStops) {
    auto doc = EmptyDocument();
    // EXPECT_DEATH runs the access in a child process and matches its error output. Only the
    // capacity is enforced: a slot above the count can still be addressed, as the sequencer test
    // does with slot 1 of an empty table.
    EXPECT_DEATH(doc->Sequencers[6], "record 6");
    EXPECT_DEATH(doc->Sequencers[0], "record 0");
}

TEST(Document, ClearGivesCleanSlots) {
    auto doc = test::SampleDiagram();
    doc->Cylinders.PickFloor = 1;
    ClearDocument(*doc);
    doc->ForEachTable([](const auto& table, TableId) {
        EXPECT_EQ(table.Count, 0);
        EXPECT_EQ(table.PickFloor, 0);
    });
    // Goes through Slots, the whole storage, because the count is now 0 and a loop up to it would
    // check nothing.
    for (const auto& l : doc->PowerLines.Slots) {
        EXPECT_EQ(l.LineState, PressureState::Vented);
        EXPECT_EQ(l.Origin.EndKind, kNotAttached);
        EXPECT_EQ(l.End.EndKind, kNotAttached);
    }
    for (const auto& l : doc->ControlLines.Slots)
        EXPECT_EQ(l.LineState, PressureState::Undetermined);
    for (const auto& v : doc->Valves.Slots)
        for (auto s : v.PortState)
            EXPECT_EQ(s, PressureState::Vented);
    for (const auto& s : doc->SignalDevices.Slots)
        EXPECT_EQ(s.Actuated, 0);
}

// One element of every kind that holds a state, placed as the palette places it, with a line of
// each circuit between two of them.
std::unique_ptr<Document> PlacedCircuit() {
    // Each element is the first of its table, so the tests can address it as 1; the valve's
    // actuators are records 1 and 2.
    auto doc = EmptyDocument();
    AddCylinder(*doc, CylinderKind::DoubleActing, 300, 100);
    AddValve(*doc, ValveType::V53, ActuatorKind::PilotLeft, ActuatorKind::PilotRight,
             kPlacedSpoolPosition, 100, 300);
    AddSignalDevice(*doc, SignalKind::PushButton, kPlacedActuated, 100, 500);
    AddMemory(*doc, kPlacedMemoryState, 300, 500);
    AddSequencer(*doc, 3, 400, 600);
    AddPowerJunction(*doc, 200, 200);
    AddControlJunction(*doc, 200, 400);
    // The line's ends are the port positions themselves: cylinder port 1 is at (300 + 7.8, 100 +
    // 30.6).
    const LinePoint power[] = {{143.2f, 282}, {307.8f, 130.6f}};
    AddPowerLine(*doc, power, AttachedTo(ElementKind::Valve, 1, 4),
                 AttachedTo(ElementKind::Cylinder, 1, 1));
    const LinePoint control[] = {{112, 542}, {264, 507.2f}};
    AddControlLine(*doc, control, AttachedTo(ElementKind::SignalDevice, 1, 3),
                   AttachedTo(ElementKind::Memory, 1, 1));
    return doc;
}

// "Remise à zéro": whatever a run or "Manoeuvrer" left in any state, the diagram comes back as
// placed, its layout untouched.
TEST(PutAtRest, EveryStateBackAsPlacingLeavesIt) {
    using PS = PressureState;
    // Each case disturbs one kind of state, so a failure names what was not restored. The lambdas
    // capture nothing, which lets them convert to plain function pointers.
    const struct {
        const char* name;
        void (*leave)(Document&);
    } cases[] = {
        {"rod out", [](Document& d) { d.Cylinders[1].RodPosition = 7; }},
        {"cylinder ports", [](Document& d) { d.Cylinders[1].PortStateAt(2) = PS::Pressure; }},
        {"spool and its actuators",
         [](Document& d) {
             // All three copies of the spool position are moved; resetting the valve alone would
             // leave its actuators at 3.
             d.Valves[1].SpoolPosition = 3;
             d.ValveActuators[1].SpoolPosition = 3;
             d.ValveActuators[2].SpoolPosition = 3;
         }},
        {"valve ports", [](Document& d) { d.Valves[1].PortStateAt(-1) = PS::Pressure; }},
        {"button pressed", [](Document& d) { d.SignalDevices[1].Actuated = 2; }},
        {"device ports", [](Document& d) { d.SignalDevices[1].PortStateAt(3) = PS::Undetermined; }},
        {"memory set", [](Document& d) { d.Memories[1].MemoryState = 2; }},
        {"memory ports", [](Document& d) { d.Memories[1].PortStateAt(4) = PS::Pressure; }},
        {"sequencer step", [](Document& d) { d.Sequencers[1].CurrentStep = 2; }},
        {"sequencer ports", [](Document& d) { d.Sequencers[1].PortStateAt(19) = PS::Pressure; }},
        {"power line", [](Document& d) { d.PowerLines[1].LineState = PS::Blocked; }},
        {"control line", [](Document& d) { d.ControlLines[1].LineState = PS::Undetermined; }},
        {"power junction", [](Document& d) { d.PowerJunctions[1].JunctionState = PS::Pressure; }},
        {"control junction", [](Document& d) { d.ControlJunctions[1].JunctionState = PS::Vented; }},
    };
    const auto placed = PlacedCircuit();
    for (const auto& c : cases) {
        auto doc = std::make_unique<Document>(*placed);
        c.leave(*doc);
        // Proves the case really changed something; otherwise the comparison after PutAtRest would
        // pass without any work done.
        ASSERT_FALSE(SameRecords(*doc, *placed)) << c.name;
        PutAtRest(*doc);
        EXPECT_TRUE(SameRecords(*doc, *placed)) << c.name;
    }
}

// A damaged diagram (actuator numbers outside the table, kinds and step counts no palette
// makes) comes back at rest all the same: only the states of the records in use change, every
// reference, kind and slot above a count stays as it was.
TEST(PutAtRest, DamagedDiagramsChangeOnlyTheirStates) {
    auto damage = [](Document& d) {
        d.Valves[1].LeftActuator = 99;
        d.Valves[1].RightActuator = -3;
        d.Valves[1].ValveType = static_cast<ValveType>(77);
        d.SignalDevices[1].SignalKind = static_cast<SignalKind>(50);
        d.Sequencers[1].StepCount = 20;
        d.Cylinders[2].RodPosition = 9;  // above the count: not in use
        d.PowerLines[1].Origin.EndIndex = 300;
    };
    auto expected = PlacedCircuit();
    // The damage goes in before the copy, so both documents share it and differ only in the states
    // disturbed below.
    damage(*expected);
    auto doc = std::make_unique<Document>(*expected);
    doc->Cylinders[1].RodPosition = -4;
    doc->Valves[1].SpoolPosition = 200;
    // With its references at 99 and -3 the valve no longer leads to this record, yet it must be
    // reset: PutAtRest cannot rely on following valves to reach actuators.
    doc->ValveActuators[2].SpoolPosition = 3;
    doc->SignalDevices[1].Actuated = 0;
    doc->Sequencers[1].CurrentStep = 25;
    PutAtRest(*doc);
    EXPECT_TRUE(SameRecords(*doc, *expected));
    // Compares every byte, slots above the counts included, so Cylinders[2].RodPosition must still
    // be 9.
    EXPECT_EQ(std::memcmp(doc.get(), expected.get(), sizeof(Document)), 0);
}

}  // namespace
}  // namespace zarn
