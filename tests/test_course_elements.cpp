// The time-delay valve, the counter with preset and the one-way flow control in the clock step:
// a delay counted in steps, a count of rises, a stroke slowed on the side it empties.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/constructors.h"
#include "fixtures.h"
#include "simulation/execution.h"

namespace zarn {
namespace {

using PS = PressureState;
using test::EmptyDocument;

LineEnd At(ElementKind kind, int index, int port = 0) {
    return AttachedTo(kind, index, port);
}

void Join(Document& doc, LineEnd from, LineEnd to) {
    const LinePoint points[] = {{0, 0}, {10, 10}};
    AddControlLine(doc, points, from, to);
}

void Pipe(Document& doc, LineEnd from, LineEnd to) {
    const LinePoint points[] = {{0, 0}, {10, 10}};
    AddPowerLine(doc, points, from, to);
}

// A control supply feeding a junction; a detent button (device 1) between the junction and
// `command`, which the test presses and releases by its Actuated state; the junction also feeds
// `supply`.
struct Bench {
    std::unique_ptr<Document> Doc = EmptyDocument();
    NoObserver Quiet;
    CompiledCircuit Wiring;

    Bench() {
        AddControlSupply(*Doc, 0, 0);
        AddControlJunction(*Doc, 10, 0);
        Join(*Doc, At(ElementKind::ControlSupply, 1), At(ElementKind::ControlJunction, 1));
        AddSignalDevice(*Doc, SignalKind::PushButtonDetent, 1, 20, 0);
        Join(*Doc, At(ElementKind::ControlJunction, 1), At(ElementKind::SignalDevice, 1, 2));
    }
    void Button(bool pressed) { Doc->SignalDevices[1].Actuated = pressed ? 2 : 1; }
    void Step() { ClockStep(*Doc, Wiring, Quiet); }
};

// Pressed at step 2 for six steps, then released: with a delay of 3 the output is 1 from step 5
// (2 + 3) to step 7 and falls with the command at step 8.
TEST(TimeDelayValve, PassesItsSupplyOnceTheCommandHasLastedItsDelayAndFallsWithIt) {
    for (const int delay : {1, 3}) {
        SCOPED_TRACE(delay);
        Bench b;
        using T = TimeDelayValveRecord;
        AddTimeDelayValve(*b.Doc, delay, 100, 0);
        Join(*b.Doc, At(ElementKind::SignalDevice, 1, 3),
             At(ElementKind::TimeDelayValve, 1, T::kCommandPort));
        Join(*b.Doc, At(ElementKind::ControlJunction, 1),
             At(ElementKind::TimeDelayValve, 1, T::kSupplyPort));
        AddMemory(*b.Doc, 1, 200, 0);
        Join(*b.Doc, At(ElementKind::TimeDelayValve, 1, T::kOutputPort),
             At(ElementKind::Memory, 1, 1));
        std::string outputs, elapsed;
        for (int step = 1; step <= 9; ++step) {
            b.Button(step >= 2 && step <= 7);
            b.Step();
            outputs +=
                b.Doc->TimeDelayValves[1].PortStateAt(T::kOutputPort) == PS::Pressure ? '1' : '0';
            elapsed += std::to_string(b.Doc->TimeDelayValves[1].Elapsed);
        }
        const std::string expected = delay == 3 ? "000011100" : "001111100";
        EXPECT_EQ(outputs, expected);
        EXPECT_EQ(elapsed, "012345600");
        // The output's line reaches the memory within the same step.
        EXPECT_EQ(b.Doc->Memories[1].MemoryState, 2);
    }
}

// Rises of the count port are counted one step after they come; the output opens once the
// count reaches the preset and stays shut while the reset is under pressure; the reset empties
// the count at the end of the step.
TEST(Counter, CountsRisesUpToItsPresetAndOpensUntilReset) {
    Bench b;
    using C = CounterRecord;
    AddCounter(*b.Doc, 2, 100, 0);
    Join(*b.Doc, At(ElementKind::SignalDevice, 1, 3), At(ElementKind::Counter, 1, C::kCountPort));
    Join(*b.Doc, At(ElementKind::ControlJunction, 1), At(ElementKind::Counter, 1, C::kSupplyPort));
    // A second detent button resets it.
    AddSignalDevice(*b.Doc, SignalKind::PushButtonDetent, 1, 20, 50);
    Join(*b.Doc, At(ElementKind::ControlJunction, 1), At(ElementKind::SignalDevice, 2, 2));
    Join(*b.Doc, At(ElementKind::SignalDevice, 2, 3), At(ElementKind::Counter, 1, C::kResetPort));

    // The count port at steps 1 to 9; the reset held at step 8.
    const std::string presses = "110111000";
    std::string counts, outputs;
    for (int step = 1; step <= 9; ++step) {
        b.Button(presses[std::size_t(step - 1)] == '1');
        b.Doc->SignalDevices[2].Actuated = step == 8 ? 2 : 1;
        b.Step();
        counts += std::to_string(b.Doc->Counters[1].Count);
        outputs += b.Doc->Counters[1].PortStateAt(C::kOutputPort) == PS::Pressure ? '1' : '0';
    }
    EXPECT_EQ(counts, "111222200");
    EXPECT_EQ(outputs, "000011100");
}

// Extension empties port 2: with Throttle 3 on the line to port 2 the rod moves one step in
// three going out, and at every step coming back; the throttle passes the pressure both ways as
// a junction does.
TEST(FlowControl, SlowsTheStrokeThatEmptiesItsChamberOnly) {
    for (const int throttle : {1, 3}) {
        SCOPED_TRACE(throttle);
        auto doc = EmptyDocument();
        AddCylinder(*doc, CylinderKind::DoubleActing, 100, 100);
        AddValve(*doc, ValveType::V52, ActuatorKind::PushButton, ActuatorKind::Spring, 1, 100, 300);
        AddPowerSupply(*doc, 150, 400);
        AddFlowControl(*doc, throttle, 250, 200);
        Pipe(*doc, At(ElementKind::PowerSupply, 1), At(ElementKind::Valve, 1, 1));
        // Switched, the valve feeds port 1 (through its port 4); at rest, port 2 (through 3).
        Pipe(*doc, At(ElementKind::Valve, 1, 4), At(ElementKind::Cylinder, 1, 1));
        Pipe(*doc, At(ElementKind::Valve, 1, 3), At(ElementKind::FlowControl, 1, 1));
        Pipe(*doc, At(ElementKind::FlowControl, 1, 2), At(ElementKind::Cylinder, 1, 2));
        NoObserver quiet;
        CompiledCircuit wiring;
        std::string rods;
        for (int step = 1; step <= 24; ++step) {
            doc->Valves[1].SpoolPosition = step <= 14 ? 2 : 1;  // out, then back
            ClockStep(*doc, wiring, quiet);
            rods += std::to_string(doc->Cylinders[1].RodPosition);
        }
        const std::string expected =
            throttle == 1 ? "345678999999998765432222" : "223334445556665432222222";
        EXPECT_EQ(rods, expected);
    }
}

}  // namespace
}  // namespace zarn
