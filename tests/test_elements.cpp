/*
 * Checks the document's element rules and the operations that fill and move records. The first two
 * tests share a document built by a helper and run tables of cases over it, asking which circuit a
 * port accepts and where it sits. A third checks that element codes, tables and port circuits
 * agree with each other. The rest start from an empty or sample document, write or shift records,
 * then read the fields back directly. Records and their points count from 1, and several
 * expectations depend on the order in which the helper adds its elements.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "document/constructors.h"
#include "document/coordinates.h"
#include "document/elements.h"
#include "fixtures.h"

namespace zarn {
namespace {

using test::EmptyDocument;

// One element of each kind that takes lines, record 1 of its table.
std::unique_ptr<Document> OneOfEach() {
    auto doc = EmptyDocument();
    Document& d = *doc;
    // The literal position of port 2 in the port position test, 158.2 and 40.6, holds only while
    // this cylinder stays at 10, 10.
    AddCylinder(d, CylinderKind::SpringExtend, 10, 10);
    // The order of the two valves sets their indexes: the 3/2 becomes record 1 and the 2/2 record
    // 2, so index 3 serves as the missing valve.
    AddValve(d, ValveType::V32, ActuatorKind::PushButton, ActuatorKind::Spring, 1, 200, 10);
    AddValve(d, ValveType::V22Open, ActuatorKind::PilotLeft, ActuatorKind::PilotRight, 1, 400, 10);
    AddPowerSupply(d, 5, 300);
    AddControlSupply(d, 15, 300);
    AddPowerJunction(d, 25, 300);
    AddControlJunction(d, 35, 300);
    AddSignalDevice(d, SignalKind::Or, 1, 100, 400);
    AddMemory(d, 1, 200, 400);
    // Three steps put the boundary inside the port range: the output of step 3 is port 11 and is
    // accepted, while port 12 and transition port 4, which belong to a fourth step, are refused.
    AddSequencer(d, 3, 300, 400);
    // A label takes no line, but with a record present its refusal comes from its kind and not
    // from a missing record.
    AddTextLabel(d, 1, 1, "A", 1);
    return doc;
}

TEST(Elements, WhichPortTakesWhichLine) {
    struct Case {
        const char* name;
        LineEnd end;
        bool power, control;
    };
    // No row expects both circuits. The last rows cover kinds without ports and a code that stands
    // for no element, which must be refused like a bad port.
    const Case cases[] = {
        {"spring-extend cylinder, port 1", AttachedTo(ElementKind::Cylinder, 1, 1), false, false},
        {"spring-extend cylinder, port 2", AttachedTo(ElementKind::Cylinder, 1, 2), true, false},
        {"3/2 supply port", AttachedTo(ElementKind::Valve, 1, 1), true, false},
        {"3/2 has no port 3", AttachedTo(ElementKind::Valve, 1, 3), false, false},
        {"3/2 has no port 5", AttachedTo(ElementKind::Valve, 1, 5), false, false},
        {"left pilot, whatever the actuator", AttachedTo(ElementKind::Valve, 1, -1), false, true},
        {"right pilot", AttachedTo(ElementKind::Valve, 2, 0), false, true},
        {"2/2 output", AttachedTo(ElementKind::Valve, 2, 4), true, false},
        {"2/2 has no port 2", AttachedTo(ElementKind::Valve, 2, 2), false, false},
        {"valve below the pilots", AttachedTo(ElementKind::Valve, 1, -2), false, false},
        {"missing valve", AttachedTo(ElementKind::Valve, 3, 1), false, false},
        {"power supply", AttachedTo(ElementKind::PowerSupply, 1, 0), true, false},
        {"power supply, port 1", AttachedTo(ElementKind::PowerSupply, 1, 1), false, false},
        {"control supply", AttachedTo(ElementKind::ControlSupply, 1, 0), false, true},
        {"power junction", AttachedTo(ElementKind::PowerJunction, 1, 0), true, false},
        {"control junction", AttachedTo(ElementKind::ControlJunction, 1, 0), false, true},
        {"OR cell output", AttachedTo(ElementKind::SignalDevice, 1, 3), false, true},
        {"OR cell, port 4", AttachedTo(ElementKind::SignalDevice, 1, 4), false, false},
        {"memory supply", AttachedTo(ElementKind::Memory, 1, 4), false, true},
        {"memory, port 5", AttachedTo(ElementKind::Memory, 1, 5), false, false},
        {"sequencer, step 3 output", AttachedTo(ElementKind::Sequencer, 1, 11), false, true},
        {"sequencer, step 4 output", AttachedTo(ElementKind::Sequencer, 1, 12), false, false},
        {"sequencer, step 4 transition", AttachedTo(ElementKind::Sequencer, 1, 4), false, false},
        {"sequencer end of cycle", AttachedTo(ElementKind::Sequencer, 1, 22), false, true},
        {"sequencer, port 23", AttachedTo(ElementKind::Sequencer, 1, 23), false, false},
        {"text label", AttachedTo(ElementKind::TextLabel, 1, 0), false, false},
        {"a line", AttachedTo(ElementKind::PowerLine, 1, 0), false, false},
        {"the clock", AttachedTo(ElementKind::Clock, 1, 0), false, false},
        {"nothing", AttachedTo(ElementKind::Nothing, 1, 0), false, false},
        {"unassigned code", AttachedTo(ElementKind{2}, 1, 0), false, false},
    };
    const auto doc = OneOfEach();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both circuits are asked for each port, so one that accepts the wrong kind of line fails
        // as surely as one that refuses the right kind.
        EXPECT_EQ(PortTakesLine(*doc, c.end, Circuit::Power), c.power);
        EXPECT_EQ(PortTakesLine(*doc, c.end, Circuit::Control), c.control);
    }
}

TEST(Elements, WhereEachPortSits) {
    const auto doc = OneOfEach();
    // Valve expectations come from the record's own accessors, so those rows check that the lookup
    // reaches the right record and port, not the geometry itself.
    const ValveRecord& v = doc->Valves[1];
    struct Case {
        const char* name;
        ElementKind kind;
        int index, port;
        std::optional<PortPoint> expected;
    };
    // Port 5 has a position here although the same 3/2 valve refuses a line on it: position
    // depends on the port range of the record, not on the valve type. Port 6 is outside that
    // range.
    const Case cases[] = {
        {"valve left pilot", ElementKind::Valve, 1, -1, PortPoint{v.PortXAt(-1), v.PortYAt(-1)}},
        {"valve port 5", ElementKind::Valve, 1, 5, PortPoint{v.PortXAt(5), v.PortYAt(5)}},
        {"cylinder port 2", ElementKind::Cylinder, 1, 2, PortPoint{158.2f, 40.6f}},
        {"sequencer port 22", ElementKind::Sequencer, 1, 22,
         PortPoint{doc->Sequencers[1].PortXAt(22), doc->Sequencers[1].PortYAt(22)}},
        {"supply at its reference point", ElementKind::ControlSupply, 1, 0, PortPoint{15, 300}},
        {"junction at its reference point", ElementKind::PowerJunction, 1, 0, PortPoint{25, 300}},
        {"supply has no port 1", ElementKind::PowerSupply, 1, 1, std::nullopt},
        {"valve has no port 6", ElementKind::Valve, 1, 6, std::nullopt},
        {"memory has no port 0", ElementKind::Memory, 1, 0, std::nullopt},
        {"missing record", ElementKind::Cylinder, 2, 1, std::nullopt},
        {"labels have no port", ElementKind::TextLabel, 1, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = PortPosition(*doc, c.kind, c.index, c.port);
        // Stops the test on a mismatch, so that the expected value is never dereferenced while
        // empty.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_EQ(got->X, c.expected->X);
            EXPECT_EQ(got->Y, c.expected->Y);
        }
    }
}

TEST(Elements, CodesAndTables) {
    // Runs past 17, the highest assigned code, so that 18 to 20 are seen to be refused.
    for (int code = 0; code <= 20; ++code) {
        SCOPED_TRACE(code);
        const bool assigned =
            code != 2 && code != 9 && code != 12 && code != 13 && code != 14 && code <= 17;
        EXPECT_EQ(IsLineEndCode(code), assigned);
        // Code 6 may stand at a line end but has no table, the one assigned code for which the two
        // answers differ.
        EXPECT_EQ(TableOf(static_cast<ElementKind>(code)).has_value(), assigned && code != 6);
    }
    for (int t = 0; t < kTableCount; ++t) {
        const auto table = static_cast<TableId>(t);
        // Valve actuators have a table but no element kind, so the round trip from table to kind
        // and back cannot include them.
        if (table == TableId::ValveActuators) {
            EXPECT_EQ(KindOfTable(table), ElementKind::Nothing);
        } else {
            EXPECT_EQ(TableOf(KindOfTable(table)), table) << TableKey(table);
        }
    }
    EXPECT_STREQ(ElementNameFr(*TableOf(ElementKind::ControlJunction)), "jonction de commande");
    EXPECT_EQ(PortCircuit(ElementKind::Valve, 0), Circuit::Control);
    EXPECT_EQ(PortCircuit(ElementKind::Valve, 1), Circuit::Power);
    EXPECT_EQ(PortCircuit(ElementKind::Valve, 6), std::nullopt);
    EXPECT_EQ(SpoolPositionCount(ValveType::V53), 3);
    EXPECT_EQ(SpoolPositionCount(ValveType::V22Open), 2);
}

TEST(DocumentOperations, LinesAreClearedThenFilledAsTheLineToolLeavesThem) {
    auto doc = EmptyDocument();
    // Whatever the slot held before must not survive.
    std::memset(static_cast<void*>(&doc->ControlLines[1]), 0xAB, sizeof(LineRecord));
    const LinePoint points[] = {{10, 20}, {10, 50}, {40, 50}};
    // Neither element is added to this document; the ends are expected to be stored as given.
    const LineEnd from = AttachedTo(ElementKind::ControlSupply, 1, 0),
                  to = AttachedTo(ElementKind::Memory, 2, 1);
    ASSERT_EQ(AddControlLine(*doc, points, from, to), 1);
    const LineRecord& r = doc->ControlLines[1];
    EXPECT_EQ(doc->ControlLines.Count, 1);
    EXPECT_EQ(r.PointCount, 3);
    EXPECT_EQ(r.X, 10);
    EXPECT_EQ(r.Y, 20);
    // Points count from 1, so point 3 is the last entry of the array, 40, 50.
    EXPECT_EQ(r.PointXAt(3), 40);
    EXPECT_EQ(r.PointYAt(3), 50);
    // An unused slot must read zero, not the 0xAB filler.
    EXPECT_EQ(r.PointXAt(4), 0);
    EXPECT_EQ(r.LineState, PressureState::Vented);  // on the control side too
    EXPECT_EQ(r.Origin.EndKind, ElementKind::ControlSupply);
    EXPECT_EQ(r.End.EndIndex, 2);
    EXPECT_EQ(r.Padding3[0], 0);

    // Too many points are cut to the maximum, not refused. Fourteen shows this only while
    // kMaxPoints is below 14.
    std::vector<LinePoint> many(14, LinePoint{1, 2});
    const int n = AddPowerLine(*doc, many, {}, {});
    EXPECT_EQ(doc->PowerLines[n].PointCount, LineRecord::kMaxPoints);
    EXPECT_EQ(doc->PowerLines[n].Origin.EndKind, kNotAttached);
}

TEST(DocumentOperations, LabelsKeepSixteenCharacters) {
    auto doc = EmptyDocument();
    std::memset(static_cast<void*>(&doc->TextLabels[1]), 0xAB, sizeof(TextLabelRecord));
    // The text has 18 characters; the first 16 end at "5/2", so the final space and "A" are
    // dropped.
    const int n = AddTextLabel(*doc, 5, 6, "Distributeur 5/2 A", 2);
    const TextLabelRecord& r = doc->TextLabels[n];
    EXPECT_EQ(LabelText(r), "Distributeur 5/2");
    EXPECT_EQ(r.HeightFactor, 2);
    EXPECT_EQ(r.X, 5);
    EXPECT_EQ(r.Padding[2], 0);
}

TEST(DocumentOperations, ShiftingMovesEveryCoordinateField) {
    auto doc = test::SampleDiagram();
    const Document before = *doc;
    // Opposite signs on the two axes make a swapped axis show up.
    ShiftDocument(*doc, Axis::X, 15);
    ShiftDocument(*doc, Axis::Y, -15);

    const ValveRecord &v0 = before.Valves[1], &v1 = doc->Valves[1];
    for (int p = ValveRecord::kFirstPort; p <= ValveRecord::kLastPort; ++p) {
        EXPECT_EQ(v1.PortXAt(p), v0.PortXAt(p) + 15);
        EXPECT_EQ(v1.PortYAt(p), v0.PortYAt(p) - 15);
    }
    // Every point slot of a line moves, its X and Y stay where it was drawn from.
    const LineRecord &l0 = before.PowerLines[1], &l1 = doc->PowerLines[1];
    for (int k = 1; k <= LineRecord::kMaxPoints; ++k)
        EXPECT_EQ(l1.PointXAt(k), l0.PointXAt(k) + 15);
    EXPECT_EQ(l1.X, l0.X);
    EXPECT_EQ(l1.Y, l0.Y);
    // Actuators hold coordinates of their own, so moving the valves alone would leave them behind.
    EXPECT_EQ(doc->ValveActuators[2].X, before.ValveActuators[2].X + 15);
    EXPECT_EQ(doc->TextLabels[1].Y, before.TextLabels[1].Y - 15);
    EXPECT_EQ(doc->Sequencers[1].PortYAt(22), before.Sequencers[1].PortYAt(22) - 15);

    // One record on both axes; an axis without displacement keeps its bytes, -0 included.
    SupplyRecord s{-0.0f, 7};
    // Adding 0.0 to -0.0 gives +0.0, so the shift has to skip an axis with no displacement. The
    // sign bit is tested because -0.0 and 0.0 compare equal.
    ShiftRecord(s, 0.0f, 3.0f);
    EXPECT_TRUE(std::signbit(s.X));
    EXPECT_EQ(s.Y, 10);
}

}  // namespace
}  // namespace zarn
