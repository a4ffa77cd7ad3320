// The time-delay valve, the counter with preset and the one-way flow control in the clock step:
// a delay counted in steps, a count of rises, a stroke slowed on the side it empties.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <algorithm>
#include <cstring>
#include <random>
#include <span>

#include "document/constructors.h"
#include "document/diagram_file.h"
#include "document/extension_section.h"
#include "document/json_codec.h"
#include "drawing/primitives.h"
#include "editing/manual_operation.h"
#include "editing/palette.h"
#include "fixtures.h"
#include "scripted_session.h"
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

// Random circuits of the three kinds among supplies, junctions, buttons, valves and cylinders,
// lines joined at random ports (some to ports or records that do not exist), settings and states
// anywhere in their bytes: every step stays in the tables, the states stay what the ports may
// hold, and a run keeping its compiled wiring gives the same documents as one compiling it at
// every step.
TEST(CourseElements, RandomCircuitsRunWithinTheirStates) {
    std::mt19937 random(20261218);
    const auto pick = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    const ElementKind control[] = {ElementKind::ControlSupply, ElementKind::ControlJunction,
                                   ElementKind::SignalDevice,  ElementKind::TimeDelayValve,
                                   ElementKind::Counter,       ElementKind::Memory};
    const ElementKind power[] = {ElementKind::PowerSupply, ElementKind::PowerJunction,
                                 ElementKind::Valve, ElementKind::FlowControl,
                                 ElementKind::Cylinder};
    const auto end = [&](std::span<const ElementKind> kinds) {
        const ElementKind kind = kinds[std::size_t(pick(0, int(kinds.size()) - 1))];
        const PortSlots ports = PortSlotsOf(kind);
        return AttachedTo(kind, pick(0, 4), pick(ports.First - 1, ports.Last + 1));
    };
    for (int round = 0; round < 150; ++round) {
        auto doc = EmptyDocument();
        Document& d = *doc;
        for (int i = 0; i < 3; ++i) {
            AddControlSupply(d, 0, 0);
            AddControlJunction(d, 0, 0);
            AddSignalDevice(d, SignalKind::PushButtonDetent, std::uint8_t(pick(1, 2)), 0, 0);
            AddTimeDelayValve(d, pick(0, 6), 0, 0);
            AddCounter(d, pick(0, 4), 0, 0);
            AddMemory(d, 1, 0, 0);
            AddPowerSupply(d, 0, 0);
            AddPowerJunction(d, 0, 0);
            AddValve(d, ValveType::V52, ActuatorKind::PilotLeft, ActuatorKind::Spring, 1, 0, 0);
            AddFlowControl(d, pick(0, 10), 0, 0);
            AddCylinder(d, pick(0, 1) ? CylinderKind::DoubleActing : CylinderKind::SpringReturn, 0,
                        0);
        }
        for (auto& r : d.TimeDelayValves)
            r.Elapsed = std::uint8_t(pick(0, 255));
        for (auto& r : d.Counters)
            r.Count = std::uint8_t(pick(0, 6)), r.LastInput = std::uint8_t(pick(0, 2));
        for (auto& r : d.FlowControls)
            r.Progress = std::uint8_t(pick(0, 12));
        const LinePoint points[] = {{0, 0}, {10, 10}};
        for (int i = 0; i < 30; ++i)
            AddControlLine(d, points, end(control), end(control));
        for (int i = 0; i < 20; ++i)
            AddPowerLine(d, points, end(power), end(power));

        auto compiled = std::make_unique<Document>(d);
        NoObserver quiet;
        CompiledCircuit wiring;
        for (int step = 1; step <= 12; ++step) {
            for (Document* run : {doc.get(), compiled.get()})
                run->SignalDevices[1].Actuated = step % 3 == 0 ? 2 : 1;
            ClockStep(d, quiet);
            ClockStep(*compiled, wiring, quiet);
            ASSERT_EQ(std::memcmp(&d, compiled.get(), sizeof d), 0) << "round " << round;
            for (const auto& r : d.TimeDelayValves)
                for (PS s : r.PortState)
                    ASSERT_LE(int(s), 1);
            for (const auto& r : d.Counters) {
                for (PS s : r.PortState)
                    ASSERT_LE(int(s), 1);
                ASSERT_LE(r.LastInput, 1);
            }
            for (const auto& r : d.FlowControls)
                ASSERT_LE(int(r.Progress), std::max(int(r.Throttle) - 1, 12));
            for (const auto& c : d.Cylinders) {
                ASSERT_GE(c.RodPosition, kRodRetracted);
                ASSERT_LE(c.RodPosition, kRodExtended);
            }
        }
    }
}

// The three examples keep every byte through a .zrw, and a reader of the thirteen tables alone
// (an older Zarn) opens each as a valid diagram whose lines to the new elements are attached to
// nothing.
TEST(CourseExamples, KeepTheirBytesAndOpenInAReaderOfTheThirteenTables) {
    for (const char* name :
         {"temporisation-retour.json", "compteur-trois-cycles.json", "sortie-freinee.json"}) {
        SCOPED_TRACE(name);
        auto doc = EmptyDocument();
        ASSERT_TRUE(
            ReadDiagramJson(test::ReadText(std::string(ZARN_EXAMPLES_DIR) + "/" + name), *doc));
        const std::vector<std::uint8_t> bytes = EncodeDiagram(*doc);
        auto back = EmptyDocument();
        ASSERT_TRUE(DecodeDiagram(bytes, *back));
        EXPECT_EQ(EncodeDiagram(*back), bytes);

        const auto section =
            std::search(bytes.begin(), bytes.end(), kSectionMagic.begin(), kSectionMagic.end());
        ASSERT_NE(section, bytes.end());
        auto old = EmptyDocument();
        ASSERT_TRUE(DecodeDiagram(
            std::span(bytes.data(), static_cast<std::size_t>(section - bytes.begin())), *old));
        EXPECT_EQ(old->TimeDelayValves.Count + old->Counters.Count + old->FlowControls.Count, 0);
        const auto sameButNew = [](const auto& now, const auto& then) {
            for (int i = 1; i <= now.Count; ++i)
                for (const auto& [a, b] :
                     {std::pair(now[i].Origin, then[i].Origin), std::pair(now[i].End, then[i].End)})
                    EXPECT_EQ(b.EndKind, IsExtensionEnd(a) ? ElementKind::Nothing : a.EndKind);
        };
        sameButNew(doc->PowerLines, old->PowerLines);
        sameButNew(doc->ControlLines, old->ControlLines);
    }
}

// The second page of "Nouveau Composant": turned to by its caption, its time-delay valve placed
// with the delay asked (3 proposed); a setting out of range is refused in French and asked again;
// a cancel places nothing.
TEST(CoursePalette, PlacesATimeDelayValveWithItsDelayAsked) {
    const auto at = [](float v) { return ToPixel(v, 1.1f); };
    struct Case {
        const char* Name;
        std::vector<std::optional<std::string>> Answers;
        int Placed;  // the delay placed, 0 for none
        std::size_t Messages;
    };
    const Case cases[] = {
        {"the proposed delay", {"3"}, 3, 0},
        {"refused, then 12", {"0", "1,5", "12"}, 12, 2},
        {"cancelled", {std::nullopt}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        test::ScriptedSession t;
        t.Host.Click(at(692), at(596)).Click(at(140), at(90)).Click(300, 200);
        for (const auto& answer : c.Answers)
            t.Host.AnswerText(answer);
        NewComponent(*t.S, t.Host);
        ASSERT_EQ(t.Doc().TimeDelayValves.Count, c.Placed ? 1 : 0);
        if (c.Placed) {
            EXPECT_EQ(t.Doc().TimeDelayValves[1].Delay, c.Placed);
            EXPECT_EQ(t.Doc().TimeDelayValves[1].X, 300);
        }
        ASSERT_FALSE(t.Host.Dialogs.empty());
        EXPECT_EQ(t.Host.Dialogs[0].Proposed, "3");
        EXPECT_EQ(t.Host.Messages.size(), c.Messages);
        for (const auto& m : t.Host.Messages)
            EXPECT_EQ(m.Text, "Valeur refusée : entrez un nombre entier de 1 à 99.");
        EXPECT_FALSE(t.S->PaletteShown);
    }
}

// "Manoeuvrer" asks a setting again, proposing the current one; a counter keeps its count within
// its new preset; without a host nothing changes.
TEST(CourseManualOperation, AsksTheSettingAgain) {
    test::ScriptedSession t;
    AddCounter(t.Doc(), 5, 100, 100);
    t.Doc().Counters[1].Count = 4;
    EXPECT_FALSE(OperateOn(t.Doc(), ElementKind::Counter, 1));
    t.Host.AnswerText("2");
    EXPECT_TRUE(OperateOn(t.Doc(), ElementKind::Counter, 1, &t.Host));
    EXPECT_EQ(t.Doc().Counters[1].Preset, 2);
    EXPECT_EQ(t.Doc().Counters[1].Count, 2);
    ASSERT_EQ(t.Host.Dialogs.size(), 1u);
    EXPECT_EQ(t.Host.Dialogs[0].Proposed, "5");
    AddFlowControl(t.Doc(), 4, 200, 100);
    t.Host.AnswerText("4");
    EXPECT_FALSE(OperateOn(t.Doc(), ElementKind::FlowControl, 1, &t.Host));  // the same value
}

}  // namespace
}  // namespace zarn
