/*
 * Checks how pressure states are reset and how mechanical positions are changed in a Document.
 * Each test builds its document with the fixtures and the Add functions, runs the operation on it
 * in place, then reads the records back. The mechanical operations also take an observer that is
 * told of a change before and after it: EventLog keeps these calls as text so that their order can
 * be compared, while RedrawingObserver turns them into strokes on a canvas. Records are numbered
 * from 1, so slot 0 and the slots above Count lie outside a table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document/constructors.h"
#include "drawing/recording_canvas.h"
#include "drawing/redrawing_observer.h"
#include "fixtures.h"
#include "simulation/circuit_state.h"

namespace zarn {
namespace {

// There are two reset values. Power lines, power junctions and the ports of valves, cylinders,
// memories and sequencers go back to Vented; control lines, control junctions and signal device
// ports go back to Undetermined.
TEST(ResetCircuitState, EveryPressureStateBackToItsResetValueMechanicsUntouched) {
    auto doc = test::SampleDiagram();
    Document& d = *doc;
    // A slot above the count keeps what it holds.
    d.PowerLines[d.PowerLines.Count + 1].LineState = PressureState::Blocked;
    // A copy by value, which has to be taken before the reset: the mechanical fields are compared
    // with it at the end, so the test needs no knowledge of the positions in the sample.
    const Document before = d;
    ResetCircuitState(d);

    // Iterating a table has to stop at Count: the slot just above it still holds Blocked and would
    // fail this expectation.
    for (const LineRecord& r : d.PowerLines)
        EXPECT_EQ(r.LineState, PressureState::Vented);
    for (const LineRecord& r : d.ControlLines)
        EXPECT_EQ(r.LineState, PressureState::Undetermined);
    // Generic because the port arrays belong to different record types. std::all_of is also true
    // for an empty range.
    auto all = [](const auto& states, PressureState value) {
        return std::all_of(std::begin(states), std::end(states),
                           [value](PressureState s) { return s == value; });
    };
    for (const auto& r : d.Valves)
        EXPECT_TRUE(all(r.PortState, PressureState::Vented));
    for (const auto& r : d.Cylinders)
        EXPECT_TRUE(all(r.PortState, PressureState::Vented));
    for (const auto& r : d.Memories)
        EXPECT_TRUE(all(r.PortState, PressureState::Vented));
    for (const auto& r : d.Sequencers)
        EXPECT_TRUE(all(r.PortState, PressureState::Vented));
    for (const auto& r : d.SignalDevices)
        EXPECT_TRUE(all(r.PortState, PressureState::Undetermined));
    for (const auto& r : d.PowerJunctions)
        EXPECT_EQ(r.JunctionState, PressureState::Vented);
    for (const auto& r : d.ControlJunctions)
        EXPECT_EQ(r.JunctionState, PressureState::Undetermined);

    EXPECT_EQ(d.PowerLines[d.PowerLines.Count + 1].LineState, PressureState::Blocked);
    EXPECT_EQ(d.Cylinders[1].RodPosition, before.Cylinders[1].RodPosition);
    EXPECT_EQ(d.Valves[1].SpoolPosition, before.Valves[1].SpoolPosition);
    EXPECT_EQ(d.SignalDevices[1].Actuated, before.SignalDevices[1].Actuated);
    EXPECT_EQ(d.Memories[1].MemoryState, before.Memories[1].MemoryState);
    EXPECT_EQ(d.Sequencers[1].CurrentStep, before.Sequencers[1].CurrentStep);

    // Empty tables: nothing to do, whatever the slots hold.
    auto empty = test::EmptyDocument();
    // With a count of 0 even slot 1 is outside the table. Pressure is not the reset value of
    // either field, so finding it afterwards shows that the slot was not written.
    empty->ControlLines[1].LineState = PressureState::Pressure;
    empty->SignalDevices[1].PortStateAt(3) = PressureState::Pressure;
    ResetCircuitState(*empty);
    EXPECT_EQ(empty->ControlLines[1].LineState, PressureState::Pressure);
    EXPECT_EQ(empty->SignalDevices[1].PortStateAt(3), PressureState::Pressure);
}

TEST(MechanicalState, SpoolPositionReachesBothActuatorsAndAlwaysRedraws) {
    auto doc = test::EmptyDocument();
    AddValve(*doc, ValveType::V43, ActuatorKind::PilotLeft, ActuatorKind::PilotRight, 1, 100, 100);
    // The second valve, so n is 2: acting on the wrong record would show in the event text or in
    // the position of valve 1.
    const int n =
        AddValve(*doc, ValveType::V52, ActuatorKind::PushButton, ActuatorKind::Detent, 1, 100, 200);
    test::EventLog told;
    SetSpoolPosition(*doc, told, n, 2);
    SetSpoolPosition(*doc, told, n, 2);  // unchanged, still redrawn
    EXPECT_EQ(told.Events,
              (std::vector<std::string>{"before valve 2", "after valve 2", "unchanged valve 2"}));
    // A reference into the document, so the later reads through v see each new change.
    const ValveRecord& v = doc->Valves[n];
    EXPECT_EQ(v.SpoolPosition, 2);
    EXPECT_EQ(doc->ValveActuators[v.LeftActuator].SpoolPosition, 2);
    EXPECT_EQ(doc->ValveActuators[v.RightActuator].SpoolPosition, 2);
    EXPECT_EQ(doc->Valves[1].SpoolPosition, 1);

    // An actuator out of step with its valve is a change.
    told.Events.clear();
    doc->ValveActuators[v.RightActuator].SpoolPosition = 1;
    // The valve already stands at 2, but its right actuator was put back to 1. The comparison
    // covers all three records, hence a before and after pair instead of "unchanged".
    SetSpoolPosition(*doc, told, n, 2);
    EXPECT_EQ(told.Events, (std::vector<std::string>{"before valve 2", "after valve 2"}));
    EXPECT_EQ(doc->ValveActuators[v.RightActuator].SpoolPosition, 2);

    // Damaged references are skipped, never followed outside a table.
    doc->Valves[n].RightActuator = 71;
    SetSpoolPosition(*doc, told, n, 1);
    EXPECT_EQ(doc->Valves[n].SpoolPosition, 1);
    told.Events.clear();
    // Valve and left actuator are both at 1 by now. The reference to 71 must not count as a
    // difference, or this call would report a change each time.
    SetSpoolPosition(*doc, told, n, 1);
    EXPECT_EQ(told.Events, (std::vector<std::string>{"unchanged valve 2"}));
    told.Events.clear();
    // With two valves, 3 and 0 are the numbers just outside the table. They give no event at all,
    // not even "unchanged".
    SetSpoolPosition(*doc, told, 3, 2);
    SetSpoolPosition(*doc, told, 0, 2);
    EXPECT_TRUE(told.Events.empty());
}

TEST(MechanicalState, ToggleTwiceRestoresAndEnsureTogglesOnlyWhenNeeded) {
    auto doc = test::EmptyDocument();
    const int n = AddSignalDevice(*doc, SignalKind::PushButton, 1, 100, 100);
    test::EventLog told;
    // Actuated alternates between 1 and 2, so two toggles go 1, 2, 1 and leave two events each,
    // four in all.
    ToggleActuated(*doc, told, n);
    EXPECT_EQ(doc->SignalDevices[n].Actuated, 2);
    ToggleActuated(*doc, told, n);
    EXPECT_EQ(doc->SignalDevices[n].Actuated, 1);
    EXPECT_EQ(told.Events.size(), 4u);

    told.Events.clear();
    // Already at 1, so the observer hears nothing, unlike SetSpoolPosition, which reports an
    // unchanged valve.
    EnsureActuated(*doc, told, n, 1);
    EXPECT_TRUE(told.Events.empty());
    EnsureActuated(*doc, told, n, 2);
    EXPECT_EQ(told.Events, (std::vector<std::string>{"before device 1", "after device 1"}));
    EXPECT_EQ(doc->SignalDevices[n].Actuated, 2);
    ToggleActuated(*doc, told, 2);  // no such device
    EXPECT_EQ(told.Events.size(), 2u);
}

// On the screen the element is erased in white, changed, then drawn again in black.
TEST(MechanicalState, RedrawingObserverErasesInWhiteThenDrawsInBlack) {
    auto doc = test::EmptyDocument();
    const int n = AddSignalDevice(*doc, SignalKind::PushButton, 1, 100, 100);
    RecordingCanvas canvas;
    DrawState g = test::DrawOn(canvas);
    RedrawingObserver screen(g, *doc);
    ToggleActuated(*doc, screen, n);
    const std::vector<std::string> lines = canvas.Lines();
    ASSERT_FALSE(lines.empty());
    // The spaces around the colour keep the search from matching inside a longer field of the
    // recorded line.
    const auto inked = [&](const std::string& hex) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(" " + hex + " ") != std::string::npos;
        });
    };
    // Together these two checks leave no stroke in a third colour and require as many strokes for
    // erasing as for drawing.
    EXPECT_EQ(inked("ffffff") + inked("000000"), static_cast<long>(lines.size()));
    EXPECT_EQ(inked("ffffff"), inked("000000"));
    EXPECT_NE(lines.front().find(" ffffff "), std::string::npos);
    EXPECT_NE(lines.back().find(" 000000 "), std::string::npos);
}

// A valve set again to its position is only drawn over in black: its drawing in white would
// have covered no pixel that the black one does not paint again, whatever lies beneath.
TEST(MechanicalState, AValveSetAgainIsDrawnOverWithTheSamePixelsAsErasedAndDrawn) {
    auto doc = test::EmptyDocument();
    using enum ActuatorKind;
    const std::pair<ActuatorKind, ActuatorKind> actuators[] = {
        {PushButton, Spring}, {PilotLeft, PilotRight}, {Detent, Detent}, {PilotLeft, Spring}};
    for (int type = 0; type < kValveTypeCount; ++type) {
        const auto valveType = static_cast<ValveType>(type);
        for (int position = 1; position <= SpoolPositionCount(valveType); ++position) {
            // The pair depends on type and position together: type 0 at position 1 takes pair 1,
            // at position 2 pair 2, and the index wraps after 3.
            const auto [left, right] = actuators[(type + position) % 4];
            AddValve(*doc, valveType, left, right, static_cast<std::uint8_t>(position), 60, 40);
        }
    }
    for (int n = 1; n <= doc->Valves.Count; ++n) {
        SCOPED_TRACE("valve " + std::to_string(n));
        // New canvases for each valve, made by the same call, so a pixel that differs can only
        // come from the way the valve was drawn.
        auto erased = test::StripedCanvas(260, 90), over = test::StripedCanvas(260, 90);
        DrawState gErased = test::DrawOn(*erased), gOver = test::DrawOn(*over);
        RedrawingObserver onErased(gErased, *doc), onOver(gOver, *doc);
        // Calling the observer directly forces the erase and redraw although nothing changes.
        // SetSpoolPosition with the current position takes the unchanged path instead.
        onErased.BeforeChange(ElementKind::Valve, n);
        onErased.AfterChange(ElementKind::Valve, n);
        SetSpoolPosition(*doc, onOver, n, doc->Valves[n].SpoolPosition);
        EXPECT_TRUE(erased->Image() == over->Image());
    }
}

}  // namespace
}  // namespace zarn
