// The clock step as data: every folder under data/run holds a circuit and a script of steps, the
// clicks given during each and the states expected after it, worked out by hand from the rules.
// A new case is a new folder.
//
// script.txt, one instruction a line ('#' starts a comment):
//   circuit FILE.json          the circuit of the folder (default circuit.json)
//   example FILE.json          or one of the shipped examples
//   step                       a new clock step: its start, the clicks below it, the clock
//   click valve N | click device N
//   expect WHAT INDEX [PORT] VALUE, WHAT one of: rod spool actuated memory step power control
//          pjunction cjunction valveport cylport deviceport memport seqport
//   warn N both|none           the warnings of the step, exactly these, in this order
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "cli/cli.h"
#include "cli_run.h"
#include "document/constructors.h"
#include "document/file_io.h"
#include "document/json_codec.h"
#include "document/json_tree_line.h"
#include "drawing/recording_canvas.h"
#include "drawing/redrawing_observer.h"
#include "fixtures.h"
#include "session/history.h"
#include "simulation/execution.h"

namespace zarn {
namespace {

namespace fs = std::filesystem;

const fs::path kCases = fs::path(ZARN_TEST_DATA) / "run";

struct Expectation {
    std::string What;
    int Index = 0, Port = 0, Value = 0;
    int Line = 0;
};

struct ScriptStep {
    std::vector<std::pair<bool, int>> Clicks;  // valve?, index
    // Held down from this step on, and let go from this step on.
    std::vector<HeldControl> Hold, LetGo;
    std::vector<Expectation> Expectations;
    std::vector<StepWarning> Warnings;
};

struct Script {
    fs::path Circuit;
    std::vector<ScriptStep> Steps;
};

bool WithPort(const std::string& what) {
    return what == "valveport" || what == "cylport" || what == "deviceport" || what == "memport" ||
           what == "seqport" || what == "delayport" || what == "counterport";
}

Script ReadScript(const fs::path& folder) {
    Script script;
    script.Circuit = folder / "circuit.json";
    std::ifstream in(folder / "script.txt");
    if (!in) throw std::runtime_error("no script.txt");
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string head;
        if (!(words >> head)) continue;
        auto fail = [&] {
            throw std::runtime_error("script.txt:" + std::to_string(number) + ": " + line);
        };
        if (head == "circuit" || head == "example") {
            std::string name;
            if (!(words >> name)) fail();
            script.Circuit = (head == "circuit" ? folder : fs::path(ZARN_EXAMPLES_DIR)) / name;
        } else if (head == "step") {
            script.Steps.emplace_back();
        } else if (script.Steps.empty()) {
            fail();
        } else if (head == "click") {
            std::string what;
            int index = 0;
            if (!(words >> what >> index) || (what != "valve" && what != "device")) fail();
            script.Steps.back().Clicks.emplace_back(what == "valve", index);
        } else if (head == "hold" || head == "letgo") {
            std::string what;
            int index = 0;
            if (!(words >> what >> index) || (what != "valve" && what != "device")) fail();
            const HeldControl control{
                what == "valve" ? ElementKind::Valve : ElementKind::SignalDevice, index};
            (head == "hold" ? script.Steps.back().Hold : script.Steps.back().LetGo)
                .push_back(control);
        } else if (head == "expect") {
            Expectation e;
            e.Line = number;
            if (!(words >> e.What >> e.Index)) fail();
            if (WithPort(e.What) && !(words >> e.Port)) fail();
            if (!(words >> e.Value)) fail();
            script.Steps.back().Expectations.push_back(e);
        } else if (head == "warn") {
            std::string which;
            StepWarning w;
            if (!(words >> w.Cylinder >> which) || (which != "both" && which != "none")) fail();
            w.Warning =
                which == "both" ? CylinderWarning::BothChambers : CylinderWarning::NoChamber;
            script.Steps.back().Warnings.push_back(w);
        } else {
            fail();
        }
    }
    return script;
}

// The value an expectation names, or -1000 when the record or the key does not exist.
int Actual(const Document& d, const Expectation& e) {
    const int i = e.Index, p = e.Port;
    auto state = [](PressureState s) { return int(s); };
    const std::string& w = e.What;
    if (w == "rod" && d.Cylinders.Has(i)) return d.Cylinders[i].RodPosition;
    if (w == "spool" && d.Valves.Has(i)) return d.Valves[i].SpoolPosition;
    if (w == "actuated" && d.SignalDevices.Has(i)) return d.SignalDevices[i].Actuated;
    if (w == "memory" && d.Memories.Has(i)) return d.Memories[i].MemoryState;
    if (w == "step" && d.Sequencers.Has(i)) return d.Sequencers[i].CurrentStep;
    if (w == "power" && d.PowerLines.Has(i)) return state(d.PowerLines[i].LineState);
    if (w == "control" && d.ControlLines.Has(i)) return state(d.ControlLines[i].LineState);
    if (w == "pjunction" && d.PowerJunctions.Has(i))
        return state(d.PowerJunctions[i].JunctionState);
    if (w == "cjunction" && d.ControlJunctions.Has(i))
        return state(d.ControlJunctions[i].JunctionState);
    if (w == "valveport" && d.Valves.Has(i) && ValveRecord::HasPort(p))
        return state(d.Valves[i].PortStateAt(p));
    if (w == "cylport" && d.Cylinders.Has(i) && CylinderRecord::HasPort(p))
        return state(d.Cylinders[i].PortStateAt(p));
    if (w == "deviceport" && d.SignalDevices.Has(i) && SignalDeviceRecord::HasPort(p))
        return state(d.SignalDevices[i].PortStateAt(p));
    if (w == "memport" && d.Memories.Has(i) && MemoryRecord::HasPort(p))
        return state(d.Memories[i].PortStateAt(p));
    if (w == "seqport" && d.Sequencers.Has(i) && SequencerRecord::HasPort(p))
        return state(d.Sequencers[i].PortStateAt(p));
    if (w == "elapsed" && d.TimeDelayValves.Has(i)) return d.TimeDelayValves[i].Elapsed;
    if (w == "delayport" && d.TimeDelayValves.Has(i) && TimeDelayValveRecord::HasPort(p))
        return state(d.TimeDelayValves[i].PortStateAt(p));
    if (w == "count" && d.Counters.Has(i)) return d.Counters[i].Count;
    if (w == "counterport" && d.Counters.Has(i) && CounterRecord::HasPort(p))
        return state(d.Counters[i].PortStateAt(p));
    if (w == "progress" && d.FlowControls.Has(i)) return d.FlowControls[i].Progress;
    return -1000;
}

std::string WarningsText(const std::vector<StepWarning>& warnings) {
    std::string text;
    for (const StepWarning& w : warnings)
        text += std::to_string(w.Cylinder) +
                (w.Warning == CylinderWarning::BothChambers ? " both; " : " none; ");
    return text;
}

std::unique_ptr<Document> ReadCircuit(const fs::path& path) {
    auto doc = test::EmptyDocument();
    const Status s = ReadDiagramJson(test::ReadText(path.string()), *doc);
    if (!s) throw std::runtime_error(path.string() + ": " + s.Message());
    return doc;
}

std::vector<std::string> CaseNames() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(kCases))
        if (e.is_directory()) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class RunCase : public testing::TestWithParam<std::string> {};

// What is held at each step, from the script's hold and letgo lines.
std::vector<HeldControls> HeldAtEachStep(const Script& script) {
    std::vector<HeldControls> steps;
    HeldControls held;
    for (const ScriptStep& step : script.Steps) {
        for (const HeldControl& c : step.LetGo)
            held.erase(std::remove(held.begin(), held.end(), c), held.end());
        held.insert(held.end(), step.Hold.begin(), step.Hold.end());
        steps.push_back(held);
    }
    return steps;
}

// The same holds as zarn-cli options: one --hold for every unbroken run of steps.
std::vector<std::string> HoldOptions(const std::vector<HeldControls>& steps) {
    std::vector<std::string> args;
    std::vector<std::pair<HeldControl, std::size_t>> open;  // control, first step (from 0)
    auto close = [&](const HeldControl& c, std::size_t first, std::size_t last) {
        args.push_back("--hold");
        args.push_back((c.Kind == ElementKind::Valve ? "valve:" : "device:") +
                       std::to_string(c.Index) + "@" + std::to_string(first + 1) + "-" +
                       std::to_string(last + 1));
    };
    for (std::size_t s = 0; s <= steps.size(); ++s) {
        const HeldControls now = s < steps.size() ? steps[s] : HeldControls{};
        for (auto it = open.begin(); it != open.end();) {
            if (std::find(now.begin(), now.end(), it->first) == now.end()) {
                close(it->first, it->second, s - 1);
                it = open.erase(it);
            } else {
                ++it;
            }
        }
        for (const HeldControl& c : now)
            if (std::none_of(open.begin(), open.end(), [&](const auto& o) { return o.first == c; }))
                open.emplace_back(c, s);
    }
    return args;
}

// Plays the script's steps on its circuit, `after` called once each step is clocked.
template <typename After>
void PlayScript(const Script& script, After after) {
    auto doc = ReadCircuit(script.Circuit);
    NoObserver observer;
    const std::vector<HeldControls> held = HeldAtEachStep(script);
    int number = 0;
    for (const ScriptStep& step : script.Steps) {
        ++number;
        SCOPED_TRACE("step " + std::to_string(number));
        StartClockStep(*doc, observer, held[std::size_t(number - 1)]);
        for (const auto& [valve, index] : step.Clicks)
            valve ? ClickValve(*doc, observer, index) : ClickSignalDevice(*doc, observer, index);
        const StepReport report = ClockStep(*doc, observer);
        after(step, report, *doc);
    }
}

TEST_P(RunCase, StatesAfterEveryStep) {
    const Script script = ReadScript(kCases / GetParam());
    ASSERT_FALSE(script.Steps.empty());
    PlayScript(script, [](const ScriptStep& step, const StepReport& report, const Document& doc) {
        for (const Expectation& e : step.Expectations)
            EXPECT_EQ(Actual(doc, e), e.Value)
                << "script.txt:" << e.Line << ": " << e.What << " " << e.Index
                << (WithPort(e.What) ? " port " + std::to_string(e.Port) : "");
        EXPECT_EQ(WarningsText(report.Warnings), WarningsText(step.Warnings));
    });
}

// The diagram of each step's trace line, written straight from the records, is the tree writer's.
TEST_P(RunCase, EveryTraceLineIsTheTreeWritersLine) {
    PlayScript(ReadScript(kCases / GetParam()),
               [](const ScriptStep&, const StepReport&, const Document& doc) {
                   std::string tree, direct;
                   ASSERT_TRUE(test::DiagramJsonLineFromTree(doc, tree));
                   ASSERT_TRUE(AppendDiagramJsonLine(doc, direct));
                   EXPECT_EQ(direct, tree);
               });
}

// zarn-cli runs the very same steps: its --out holds the stepper's diagram.
TEST_P(RunCase, ZarnCliEndsInTheSameDiagram) {
    const Script script = ReadScript(kCases / GetParam());
    auto doc = ReadCircuit(script.Circuit);
    NoObserver observer;
    std::vector<std::string> args = {"run", script.Circuit.string(), "--steps",
                                     std::to_string(script.Steps.size())};
    const std::vector<HeldControls> held = HeldAtEachStep(script);
    for (const std::string& option : HoldOptions(held))
        args.push_back(option);
    for (std::size_t s = 0; s < script.Steps.size(); ++s) {
        StartClockStep(*doc, observer, held[s]);
        for (const auto& [valve, index] : script.Steps[s].Clicks) {
            valve ? ClickValve(*doc, observer, index) : ClickSignalDevice(*doc, observer, index);
            args.push_back("--act");
            args.push_back((valve ? "valve:" : "device:") + std::to_string(index) + "@" +
                           std::to_string(s + 1));
        }
        ClockStep(*doc, observer);
    }
    test::TempDir dir;
    args.push_back("--out");
    args.push_back(dir.File("after.json"));
    std::ostringstream out, err;
    ASSERT_EQ(RunCli(args, out, err), 0) << err.str();
    std::string expected;
    ASSERT_TRUE(WriteDiagramJson(*doc, expected));
    EXPECT_EQ(test::ReadText(dir.File("after.json")), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RunCase, testing::ValuesIn(CaseNames()),
                         [](const testing::TestParamInfo<std::string>& param) {
                             std::string name = param.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
}  // namespace zarn

namespace zarn {
namespace {

TEST(ClockStep, TellsValvesThenLinesThenCylindersInTableOrder) {
    auto doc = ReadCircuit(kCases / "warnings" / "circuit.json");
    test::EventLog listener;
    ClockStep(*doc, listener);
    // The 4/3 valve is set to its centre again (told unchanged, drawn over); the closed 2/2 valve
    // keeps its position untold.
    EXPECT_EQ(listener.Events,
              (std::vector<std::string>{"unchanged valve 1", "lines", "warn 1 none", "warn 2 both",
                                        "warn 3 none"}));

    auto stroke = ReadCircuit(kCases / "detent-valve-stroke" / "circuit.json");
    ClickValve(*stroke, listener, 1);
    listener.Events.clear();
    const StepReport report = ClockStep(*stroke, listener);
    EXPECT_EQ(listener.Events,
              (std::vector<std::string>{"lines", "before cylinder 1", "after cylinder 1"}));
    ASSERT_EQ(report.Moves.size(), 1u);
    EXPECT_EQ(report.Moves[0].From, 2);
    EXPECT_EQ(report.Moves[0].To, 3);
}

TEST(ClockStep, MemoriesAndSequencersAreToldOnceAfterTheControlPasses) {
    auto doc = ReadCircuit(kCases / "memory" / "circuit.json");
    const int seq = AddSequencer(*doc, 3, 400, 100);
    // A damaged sequencer is not advanced, nor told.
    AddSequencer(*doc, 3, 400, 200);
    doc->Sequencers[seq + 1].CurrentStep = 5;
    NoObserver unseen;
    ClickSignalDevice(*doc, unseen, 1);
    test::EventLog listener;
    ClockStep(*doc, listener);
    // The set button switches the memory, whose output switches the valve: the memory is told
    // with its new state, before the valve.
    EXPECT_EQ(doc->Memories[1].MemoryState, 2);
    const std::vector<std::string> told(listener.Events.begin(), listener.Events.begin() + 4);
    EXPECT_EQ(told, (std::vector<std::string>{"memory 1", "sequencer " + std::to_string(seq),
                                              "before valve 1", "after valve 1"}));
    EXPECT_EQ(std::count(listener.Events.begin(), listener.Events.end(), "memory 1"), 1);
}

// Drawn once a step, a memory or a sequencer covers whatever its drawings in the states it went
// through during the passes would have left, over any background.
TEST(ClockStep, OneDrawingOfAMemoryOrSequencerCoversItsDrawingInAnyOtherState) {
    auto doc = test::EmptyDocument();
    const int memory = AddMemory(*doc, 1, 60, 30);
    const int seq = AddSequencer(*doc, 4, 30, 130);
    for (int from = 0; from <= 4; ++from) {
        for (int to = 0; to <= 4; ++to) {
            SCOPED_TRACE(std::to_string(from) + " then " + std::to_string(to));
            auto passed = test::StripedCanvas(280, 180), once = test::StripedCanvas(280, 180);
            DrawState gPassed = test::DrawOn(*passed), gOnce = test::DrawOn(*once);
            RedrawingObserver onPassed(gPassed, *doc), onOnce(gOnce, *doc);
            const auto set = [&](int state) {
                doc->Memories[memory].MemoryState = static_cast<std::uint8_t>(std::min(state, 2));
                doc->Sequencers[seq].CurrentStep = static_cast<std::uint8_t>(state);
            };
            set(from);
            onPassed.MemoryUpdated(memory);
            onPassed.SequencerUpdated(seq);
            set(to);
            for (CircuitObserver* o : {static_cast<CircuitObserver*>(&onPassed),
                                       static_cast<CircuitObserver*>(&onOnce)}) {
                o->MemoryUpdated(memory);
                o->SequencerUpdated(seq);
            }
            EXPECT_TRUE(passed->Image() == once->Image());
        }
    }
}

TEST(ClockStep, ClicksOnlySwitchManualValvesAndStayWithinTheirPositions) {
    const struct {
        ValveType Type;
        ActuatorKind Left, Right;
        std::uint8_t From, To;
        bool Switched;
    } cases[] = {
        {ValveType::V52, ActuatorKind::PushButton, ActuatorKind::Detent, 1, 2, true},
        {ValveType::V52, ActuatorKind::PushButton, ActuatorKind::Detent, 2, 1, true},
        {ValveType::V22Closed, ActuatorKind::PushButton, ActuatorKind::Spring, 1, 2, true},
        // Three positions, never made by the palette: the outer position 3 goes to the centre.
        {ValveType::V43, ActuatorKind::PushButton, ActuatorKind::Spring, 3, 1, true},
        {ValveType::V43, ActuatorKind::PushButton, ActuatorKind::Spring, 2, 1, true},
        // A damaged position comes back to rest.
        {ValveType::V32, ActuatorKind::PushButton, ActuatorKind::Detent, 7, 1, true},
        {ValveType::V52, ActuatorKind::PilotLeft, ActuatorKind::PilotRight, 1, 1, false},
        {ValveType::V52, ActuatorKind::PilotLeft, ActuatorKind::Spring, 1, 1, false},
        {ValveType::V52, ActuatorKind::PushButton, ActuatorKind::PilotRight, 1, 1, false},
    };
    for (const auto& c : cases) {
        auto doc = test::EmptyDocument();
        const int v = AddValve(*doc, c.Type, c.Left, c.Right, c.From, 100, 100);
        NoObserver none;
        EXPECT_EQ(ClickValve(*doc, none, v), c.Switched);
        EXPECT_EQ(doc->Valves[v].SpoolPosition, c.To) << int(c.Type) << " from " << int(c.From);
        EXPECT_EQ(doc->ValveActuators[doc->Valves[v].LeftActuator].SpoolPosition, c.To);
    }
    auto doc = test::EmptyDocument();
    NoObserver none;
    EXPECT_FALSE(ClickValve(*doc, none, 1));
    EXPECT_FALSE(ClickSignalDevice(*doc, none, 1));
}

TEST(ClockStep, DamagedReferencesAreSkipped) {
    auto doc = test::EmptyDocument();
    Document& d = *doc;
    AddControlSupply(d, 10, 10);
    AddPowerSupply(d, 10, 50);
    const int button = AddSignalDevice(d, SignalKind::PushButtonDetent, 2, 100, 100);
    const int valve =
        AddValve(d, ValveType::V52, ActuatorKind::PilotLeft, ActuatorKind::PilotRight, 1, 200, 200);
    d.Valves[valve].LeftActuator = 99;
    d.Valves[valve].RightActuator = -3;
    const int odd =
        AddValve(d, ValveType::V32, ActuatorKind::PushButton, ActuatorKind::Detent, 1, 300, 300);
    d.Valves[odd].ValveType = static_cast<ValveType>(9);
    const int cylinder = AddCylinder(d, CylinderKind::DoubleActing, 100, 400);
    const int lost = AddSequencer(d, 3, 400, 100);
    d.Sequencers[lost].CurrentStep = 7;
    const int tooLong = AddSequencer(d, 3, 400, 300);
    d.Sequencers[tooLong].StepCount = 12;
    d.Sequencers[tooLong].CurrentStep = 10;

    const LineEnd supply = AttachedTo(ElementKind::ControlSupply, 1, 0);
    const LineEnd power = AttachedTo(ElementKind::PowerSupply, 1, 0);
    auto control = [&](LineEnd a, LineEnd b) { return test::AddLine(d, false, {{0, 0}}, a, b); };
    auto pipe = [&](LineEnd a, LineEnd b) { return test::AddLine(d, true, {{0, 0}}, a, b); };
    control(supply, AttachedTo(ElementKind::SignalDevice, 40, 2));      // no such device
    control(supply, AttachedTo(ElementKind::SignalDevice, button, 7));  // no such port
    control(supply, AttachedTo(ElementKind::SignalDevice, button, 2));  // sound
    control(AttachedTo(ElementKind::ControlJunction, 9, 0),
            AttachedTo(ElementKind::Valve, valve, 0));
    const int onPowerPort = control(supply, AttachedTo(ElementKind::Valve, valve, 3));
    control(supply, AttachedTo(ElementKind::Sequencer, lost, 19));
    control(supply, AttachedTo(ElementKind::Sequencer, tooLong, 20));
    control(supply, AttachedTo(ElementKind::Memory, 3, 1));  // no memory at all
    const int fromDevice = control(AttachedTo(ElementKind::SignalDevice, button, 3),
                                   AttachedTo(ElementKind::Valve, valve, -1));
    pipe(power, AttachedTo(ElementKind::Valve, valve, 1));
    pipe(power, AttachedTo(ElementKind::Cylinder, 4, 1));    // no such cylinder
    pipe(power, AttachedTo(ElementKind::Valve, valve, -1));  // a pilot on a pipe
    pipe(power, AttachedTo(ElementKind::Valve, odd, 1));
    const int toCylinder = pipe(AttachedTo(ElementKind::Valve, valve, 4),
                                AttachedTo(ElementKind::Cylinder, cylinder, 1));
    pipe(AttachedTo(ElementKind::Valve, valve, 3), AttachedTo(ElementKind::Cylinder, cylinder, 9));

    NoObserver none;
    StartClockStep(d, none);
    ClockStep(d, none);
    EXPECT_EQ(d.ControlLines[fromDevice].LineState, PressureState::Pressure);
    EXPECT_EQ(d.Valves[valve].PortStateAt(3), PressureState::Vented);  // not from line onPowerPort
    EXPECT_EQ(d.ControlLines[onPowerPort].LineState, PressureState::Pressure);
    EXPECT_EQ(d.Valves[valve].PortStateAt(-1), PressureState::Pressure);
    EXPECT_EQ(d.Valves[valve].SpoolPosition, 2);
    EXPECT_EQ(d.Sequencers[lost].CurrentStep, 7);
    EXPECT_EQ(d.Sequencers[tooLong].CurrentStep, 10);
    EXPECT_EQ(d.PowerLines[toCylinder].LineState, PressureState::Pressure);
    EXPECT_EQ(d.Valves[odd].PortStateAt(3), PressureState::Vented);
    EXPECT_EQ(d.Cylinders[cylinder].RodPosition, 3);
}

// Every reference and code scrambled, with a fixed seed: steps, clicks and their drawing stay
// inside the tables (a record outside one stops the program; a port outside a record shows in
// the sanitizer build).
TEST(ClockStep, ScrambledDiagramsRunWithoutLeavingTheTables) {
    std::mt19937 random(20261215);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (const char* name : {"sequencer", "logic-cells", "warnings", "roller-sensors", "memory"}) {
        auto original = ReadCircuit(kCases / name / "circuit.json");
        for (int round = 0; round < 40; ++round) {
            auto doc = std::make_unique<Document>(*original);
            Document& d = *doc;
            auto scramble = [&](auto& table) {
                for (LineRecord& l : table)
                    for (LineEnd* e : {&l.Origin, &l.End}) {
                        if (pick(0, 2) == 0) e->EndKind = static_cast<ElementKind>(pick(0, 20));
                        if (pick(0, 2) == 0) e->EndIndex = static_cast<std::int16_t>(pick(-5, 300));
                        if (pick(0, 2) == 0) e->EndPort = static_cast<std::int16_t>(pick(-5, 30));
                    }
            };
            scramble(d.PowerLines);
            scramble(d.ControlLines);
            for (ValveRecord& v : d.Valves) {
                v.LeftActuator = static_cast<std::int16_t>(pick(-5, 100));
                v.RightActuator = static_cast<std::int16_t>(pick(-5, 100));
                v.ValveType = static_cast<ValveType>(pick(0, 10));
                v.SpoolPosition = static_cast<std::uint8_t>(pick(0, 5));
                v.LeftActuatorKind = static_cast<ActuatorKind>(pick(0, 8));
                v.RightActuatorKind = static_cast<ActuatorKind>(pick(0, 8));
            }
            for (SequencerRecord& q : d.Sequencers) {
                q.StepCount = static_cast<std::uint8_t>(pick(0, 20));
                q.CurrentStep = static_cast<std::uint8_t>(pick(0, 25));
            }
            for (SignalDeviceRecord& r : d.SignalDevices) {
                r.SignalKind = static_cast<SignalKind>(pick(0, 12));
                r.Actuated = static_cast<std::uint8_t>(pick(0, 4));
            }
            for (CylinderRecord& c : d.Cylinders) {
                c.CylinderKind = static_cast<CylinderKind>(pick(0, 9));
                c.RodPosition = static_cast<std::int16_t>(pick(-3, 12));
            }
            for (MemoryRecord& m : d.Memories)
                m.MemoryState = static_cast<std::uint8_t>(pick(0, 4));
            RecordingCanvas canvas;
            DrawState g = test::DrawOn(canvas);
            RedrawingObserver observer(g, d);
            const Document scrambled = d;
            for (int step = 1; step <= 3; ++step) {
                StartClockStep(d, observer);
                ClickValve(d, observer, pick(-2, 4));
                ClickSignalDevice(d, observer, pick(-2, 15));
                ClockStep(d, observer);
            }
            // A run changes states, never what the tables hold: the same counts, and every slot
            // above a count (where a reference followed without its check would write) as it was.
            ForEachTableMember([&](auto member, TableId id) {
                const auto& now = d.*member;
                const auto& was = scrambled.*member;
                ASSERT_EQ(now.Count, was.Count) << name << " table " << static_cast<int>(id);
                for (int i = now.Count + 1; i <= now.kCapacity; ++i)
                    ASSERT_EQ(std::memcmp(&now[i], &was[i], sizeof now[i]), 0)
                        << name << " round " << round << " table " << static_cast<int>(id)
                        << " slot " << i;
            });
        }
    }
}

TEST(RodTipAtRoller, RoundsTheDistanceAndWantsTheSensorBesideTheRod) {
    CylinderRecord horizontal;
    horizontal.X = 100, horizontal.Y = 100, horizontal.RodPosition = 2;
    horizontal.CylinderKind = CylinderKind::DoubleActing;  // tip at x 302.8
    CylinderRecord vertical = horizontal;
    vertical.CylinderKind = CylinderKind::Vertical;  // tip at y -102.8
    // At position 4 the reach is 234 exactly, so that halves can be met: 10.5 rounds to 10,
    // 11.5 to 12.
    CylinderRecord reach234;
    reach234.RodPosition = 4;
    reach234.CylinderKind = CylinderKind::DoubleActing;
    CylinderRecord reach234Up = reach234;
    reach234Up.CylinderKind = CylinderKind::Vertical;
    const struct {
        const CylinderRecord& Cylinder;
        float X, Y;
        bool At;
    } cases[] = {
        {horizontal, 302.8f, 120, true},  {horizontal, 313.2f, 120, true},  // 10.4
        {horizontal, 314.0f, 120, false},                                   // 11.2
        {horizontal, 292.6f, 139, true},  {horizontal, 302.8f, 140, false},
        {horizontal, 302.8f, 100, false}, {horizontal, 302.8f, 80, false},
        {vertical, 120, -102.8f, true},   {vertical, 139, -92.6f, true},
        {vertical, 80, -102.8f, false},   {vertical, 100, -102.8f, false},
        {vertical, 140, -102.8f, false},  {vertical, 120, -115, false},
        {reach234, 223.5f, 20, true},     {reach234, 244.5f, 20, true},
        {reach234, 222.5f, 20, false},    {reach234, 245.5f, 20, false},
        {reach234Up, 20, -223.5f, true},  {reach234Up, 20, -245.5f, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RodTipAtRoller(c.Cylinder, c.X, c.Y), c.At) << c.X << ", " << c.Y;
}

// A click of the window's run: a Shift+click holds or lets go what can be held, anything else is
// a plain click.
struct WaitClick {
    HeldControl On;
    bool Shift = false;
};
void Act(Document& d, HeldControls& held, const WaitClick& c) {
    NoObserver none;
    if (c.Shift && CanHold(d, c.On)) {
        const auto it = std::find(held.begin(), held.end(), c.On);
        if (it == held.end()) {
            held.push_back(c.On);
            PressHeld(d, none, c.On);
        } else {
            held.erase(it);
            ReleaseHeld(d, none, c.On);
        }
    } else if (c.On.Kind == ElementKind::Valve) {
        ClickValve(d, none, c.On.Index);
    } else {
        ClickSignalDevice(d, none, c.On.Index);
    }
}

// The window leaves the springs' return until an element is touched or the clock is clicked,
// and sets the sensors and the held controls right after a step: with random clicks, holds and
// mechanical states on every run case, each clock step gets the very states that the start of
// zarn-cli's steps and the same clicks give.
TEST(StepStart, EveryStepStartsFromTheStatesOfStartClockStep) {
    std::mt19937 random(20261218);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (const std::string& name : CaseNames()) {
        const std::string circuit = ReadScript(kCases / name).Circuit.string();
        for (int round = 0; round < 8; ++round) {
            auto eager = ReadCircuit(circuit);
            Document& e = *eager;
            // Past the first round, kinds and states no sound diagram has too.
            for (ValveRecord& v : e.Valves) {
                if (round == 0) break;
                v.SpoolPosition = static_cast<std::uint8_t>(pick(0, 3));
                v.LeftActuatorKind = static_cast<ActuatorKind>(pick(0, 8));
                v.RightActuatorKind = static_cast<ActuatorKind>(pick(0, 8));
            }
            for (SignalDeviceRecord& r : e.SignalDevices) {
                if (round == 0) break;
                r.SignalKind = static_cast<SignalKind>(pick(0, 12));
                r.Actuated = static_cast<std::uint8_t>(pick(0, 3));
            }
            auto lazy = std::make_unique<Document>(e);
            Document& l = *lazy;
            NoObserver none;
            HeldControls heldEager, heldLazy;
            StepStart start;
            start.Begin(l, none, heldLazy);
            for (int step = 1; step <= 12; ++step) {
                std::vector<WaitClick> clicks(static_cast<std::size_t>(pick(0, 3)));
                for (WaitClick& c : clicks) {
                    const bool valve = pick(0, 1) == 0;
                    const int count = valve ? e.Valves.Count : e.SignalDevices.Count;
                    c.On = {valve ? ElementKind::Valve : ElementKind::SignalDevice,
                            pick(0, count + 1)};
                    c.Shift = pick(0, 2) == 0;
                }
                StartClockStep(e, none, heldEager);
                for (const WaitClick& c : clicks)
                    Act(e, heldEager, c);
                ClockStep(e, none);

                for (const WaitClick& c : clicks) {
                    start.Touch(l, none, c.On, heldLazy);
                    Act(l, heldLazy, c);
                }
                start.Finish(l, none);
                ClockStep(l, none);
                ASSERT_TRUE(SameRecords(e, l)) << name << " round " << round << " step " << step;
                ASSERT_EQ(heldEager, heldLazy);
                start.Begin(l, none, heldLazy);
            }
        }
    }
}

// "Remise à zéro" after a run of the two-hand control: the diagram as resetting it before the
// run gave, whatever the run moved.
TEST(PutAtRest, AfterARunTheDiagramIsAsBeforeIt) {
    auto ran = ReadCircuit(fs::path(ZARN_EXAMPLES_DIR) / "commande-bimanuelle.json");
    Document rest = *ran;
    PutAtRest(rest);
    NoObserver none;
    const HeldControls both = {{ElementKind::SignalDevice, 1}, {ElementKind::SignalDevice, 2}};
    for (int step = 0; step < 4; ++step) {
        StartClockStep(*ran, none, both);
        ClockStep(*ran, none);
    }
    ASSERT_EQ(ran->Cylinders[1].RodPosition, 6);
    PutAtRest(*ran);
    EXPECT_TRUE(SameRecords(*ran, rest));
    EXPECT_EQ(ran->Cylinders[1].RodPosition, kPlacedRodPosition);
    EXPECT_EQ(ran->Valves[1].SpoolPosition, kPlacedSpoolPosition);
    EXPECT_EQ(ran->SignalDevices[1].Actuated, kPlacedActuated);
}

}  // namespace
}  // namespace zarn

namespace zarn {
namespace {

using test::Cli;
using test::CliRun;

const std::string kDoubleActing =
    (fs::path(ZARN_EXAMPLES_DIR) / "verin-double-effet.json").string();

TEST(ZarnCliRun, OneFrenchLinePerStepAndTheTraceOfEach) {
    test::TempDir dir;
    const std::string trace = dir.File("t.jsonl");
    const CliRun r = Cli({"run", kDoubleActing, "--act", "device:1@2", "--steps", "3", "--trace",
                          trace, "--out", dir.File("after.zrw")});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out,
              "Pas 1 : aucun vérin ne bouge.\n"
              "Pas 2 : vérin A sort (2 → 3)\n"
              "Pas 3 : vérin A sort (3 → 4)\n"
              "Séquence obtenue : aucune course complète\n");
    EXPECT_TRUE(fs::exists(dir.File("after.zrw")));

    std::istringstream lines(test::ReadText(trace));
    std::string line;
    int step = 0;
    while (std::getline(lines, line)) {
        ++step;
        const std::string head =
            "{\"step\": " + std::to_string(step) + ", \"warnings\": [], \"diagram\": ";
        ASSERT_EQ(line.substr(0, head.size()), head);
        ASSERT_EQ(line.back(), '}');
        auto doc = test::EmptyDocument();
        const std::string diagram = line.substr(head.size(), line.size() - head.size() - 1);
        ASSERT_TRUE(ReadDiagramJson(diagram, *doc)) << diagram;
        EXPECT_EQ(doc->Cylinders[1].RodPosition, step == 1 ? 2 : step + 1);
    }
    EXPECT_EQ(step, 3);
}

TEST(ZarnCliRun, WarningsOnTheStepLineAndInTheTrace) {
    test::TempDir dir;
    const CliRun r = Cli(
        {"run", (kCases / "warnings" / "circuit.json").string(), "--trace", dir.File("t.jsonl")});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out,
              "Pas 1 : vérin A : Aucune chambre n'est alimentée ! ; vérin B : Les deux chambres "
              "du vérin sont alimentées ! ; vérin C : Aucune chambre n'est alimentée !\n"
              "Séquence obtenue : aucune course complète\n");
    EXPECT_EQ(test::ReadText(dir.File("t.jsonl"))
                  .find("\"warnings\": [{\"cylinder\": 1, \"text\": \"Aucune chambre n'est "
                        "alimentée !\"}, {\"cylinder\": 2, "),
              std::string::size_type(12));
}

// --from-rest: before the first step, the diagram as "Remise à zéro" leaves it in the window.
TEST(ZarnCliRun, FromRestPutsEveryStateAsPlacedBeforeTheFirstStep) {
    test::TempDir dir;
    auto stopped = ReadCircuit(kDoubleActing);
    stopped->Cylinders[1].RodPosition = 7;
    stopped->Valves[1].SpoolPosition = 2;
    stopped->SignalDevices[1].Actuated = 2;
    std::string json;
    ASSERT_TRUE(WriteDiagramJson(*stopped, json));
    test::WriteText(dir.File("stopped.json"), json);

    Document expected = *stopped;
    PutAtRest(expected);
    NoObserver none;
    StartClockStep(expected, none);
    ClockStep(expected, none);
    ASSERT_TRUE(WriteDiagramJson(expected, json));
    for (const bool fromRest : {true, false}) {
        std::vector<std::string> args = {"run", dir.File("stopped.json"), "--out",
                                         dir.File("after.json")};
        if (fromRest) args.insert(args.begin() + 2, "--from-rest");
        const CliRun r = Cli(args);
        ASSERT_EQ(r.Status, 0) << r.Err;
        EXPECT_EQ(test::ReadText(dir.File("after.json")) == json, fromRest);
    }
}

TEST(ZarnCliRun, BadOptionsAndUnreadableFilesWriteNothing) {
    test::TempDir dir;
    test::WriteText(dir.File("broken.json"), "{\"cylinders\": [");
    const std::vector<std::vector<std::string>> cases = {
        {"--steps", "0"},
        {"--steps", "deux"},
        {"--steps"},
        {"--act", "valve:1"},
        {"--act", "vanne:1@1"},
        {"--act", "valve:0@1"},
        {"--act", "device:1@0"},
        {"--act", "valve:2@1"},  // the diagram has one valve
        {"--act", "device:1@5", "--steps", "3"},
        {"--hold", "device:1@3"},
        {"--hold", "device:1@3-2"},
        {"--hold", "device:1@0-2"},
        {"--hold", "device:9@1-2"},
        {"--hold", "valve:1@1-2"},  // a piloted valve: no hand holds it
        {"--hold", "device:1@1-5", "--steps", "3"},
        {"--out", dir.File("after.png")},
        {"--vite"},
        {"FILE", dir.File("absent.json")},
        {"FILE", dir.File("broken.json")},
        {"FILE", dir.File("diagram.txt")},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"run", kDoubleActing};
        if (c[0] == "FILE")
            args[1] = c[1];
        else
            args.insert(args.end(), c.begin(), c.end());
        args.insert(args.end(), {"--trace", dir.File("t.jsonl"), "--out", dir.File("out.json")});
        // An option given twice keeps the last: --out of the case comes first.
        if (c[0] == "--out") args.resize(args.size() - 2);
        const CliRun r = Cli(args);
        EXPECT_EQ(r.Status, 2) << c[0] << " " << (c.size() > 1 ? c[1] : "");
        EXPECT_EQ(r.Err.rfind("zarn-cli : ", 0), 0u) << r.Err;
        EXPECT_TRUE(r.Out.empty());
        EXPECT_FALSE(fs::exists(dir.File("t.jsonl")));
        EXPECT_FALSE(fs::exists(dir.File("out.json")));
        EXPECT_FALSE(fs::exists(dir.File("after.png")));
    }
}

// A file the run cannot write is exit status 2 whatever the sequence, known before the first
// step, and no other output of the run appears or changes: a grading loop never takes a full disk
// or a mistyped folder for a student's wrong circuit.
TEST(ZarnCliRun, AnOutputThatCannotBeWrittenStopsTheRunAndLeavesNothing) {
    test::TempDir dir;
    test::WriteText(dir.File("locked.zrw"), "ancien");
    fs::permissions(dir.File("locked.zrw"), fs::perms::owner_read | fs::perms::group_read);
    const std::string missing = dir.File("absent/x");
    struct Case {
        std::vector<std::string> Outputs;
        std::string Message;
    };
    const std::vector<Case> cases = {
        {{"--out", missing + ".zrw", "--trace", dir.File("t.jsonl")}, "Fichier introuvable"},
        {{"--trace", missing + ".jsonl", "--out", dir.File("o.zrw")}, "Fichier introuvable"},
        {{"--out", dir.File("o.zrw"), "--phases", missing + ".svg"}, "Fichier introuvable"},
        {{"--out", dir.File("locked.zrw"), "--phases", dir.File("p.svg")},
         "Accès au fichier refusé"},
        // Some 4,000 steps make a PNG wider than any picture Zarn draws.
        {{"--steps", "5000", "--phases", dir.File("p.png"), "--trace", dir.File("t.jsonl")},
         "diagramme trop grand pour une image PNG : l'écrire en .svg"},
    };
    for (const Case& c : cases) {
        // The same verdict-free failure whether the sequence agrees or differs.
        for (const char* expected : {"A+", "A-"}) {
            std::vector<std::string> args = {"run",        kDoubleActing, "--act",
                                             "device:1@2", "--expect",    expected};
            if (c.Outputs[0] != "--steps") args.insert(args.end(), {"--steps", "20"});
            args.insert(args.end(), c.Outputs.begin(), c.Outputs.end());
            SCOPED_TRACE(c.Outputs[1] + " " + expected);
            const CliRun r = Cli(args);
            EXPECT_EQ(r.Status, 2);
            EXPECT_NE(r.Err.find(c.Message), std::string::npos) << r.Err;
            EXPECT_EQ(r.Out, "");  // refused before the first step
            EXPECT_EQ(test::ReadText(dir.File("locked.zrw")), "ancien");
            std::vector<std::string> left;
            for (const auto& entry : fs::directory_iterator(dir.Path()))
                left.push_back(entry.path().filename().string());
            EXPECT_EQ(left, std::vector<std::string>{"locked.zrw"});
        }
    }
}

// ---- The clock step over a compiled wiring: a line read back from several ends keeps the state
// each end would give it in line order, and a compiled circuit kept over edits of the lines or
// tables is compiled again rather than followed stale.

using PS = PressureState;

int Control(Document& d, LineEnd a, LineEnd b) {
    return test::AddLine(d, false, {{0, 0}}, a, b);
}
int Pipe(Document& d, LineEnd a, LineEnd b) {
    return test::AddLine(d, true, {{0, 0}}, a, b);
}

// A line that a memory's output puts under pressure and a sequencer's idle step output vents,
// the memory first: the line was open when the loop reached it, so the vent, written last, stays.
TEST(CompiledClockStep, ALineReadBackFromAMemoryAndASequencerTakesItsLastEnd) {
    auto doc = test::EmptyDocument();
    Document& d = *doc;
    AddControlSupply(d, 10, 10);
    const int memory = AddMemory(d, 2, 100, 100);
    const int sequencer = AddSequencer(d, 3, 300, 100);
    Control(d, AttachedTo(ElementKind::ControlSupply, 1, 0),
            AttachedTo(ElementKind::Memory, memory, MemoryRecord::kSupplyPort));
    const int both =
        Control(d, AttachedTo(ElementKind::Memory, memory, MemoryRecord::kOutputPort),
                AttachedTo(ElementKind::Sequencer, sequencer, SequencerRecord::StepOutputPort(2)));
    NoObserver none;
    ClockStep(d, none);
    EXPECT_EQ(d.Memories[memory].PortStateAt(MemoryRecord::kOutputPort), PS::Pressure);
    EXPECT_EQ(d.ControlLines[both].LineState, PS::Vented);
}

// A vented pipe that a valve's outlet puts under pressure and a junction then blocks: the
// junction, its last end, decides. The valve's supply comes through a second junction, so that
// the outlet rises only once the blocked junction holds its state.
TEST(CompiledClockStep, APipeReadBackFromAValveAndAJunctionTakesItsLastEnd) {
    auto doc = test::EmptyDocument();
    Document& d = *doc;
    AddPowerSupply(d, 10, 10);
    const int open =
        AddValve(d, ValveType::V32, ActuatorKind::PushButton, ActuatorKind::Detent, 2, 100, 100);
    const int closed = AddValve(d, ValveType::V22Closed, ActuatorKind::PushButton,
                                ActuatorKind::Detent, 1, 300, 100);
    const int feed = AddPowerJunction(d, 50, 50);
    const int blocked = AddPowerJunction(d, 200, 200);
    const LineEnd j = AttachedTo(ElementKind::PowerJunction, blocked, 0);
    Pipe(d, AttachedTo(ElementKind::PowerSupply, 1, 0),
         AttachedTo(ElementKind::PowerJunction, feed, 0));
    Pipe(d, AttachedTo(ElementKind::PowerJunction, feed, 0),
         AttachedTo(ElementKind::Valve, open, 1));
    const int both = Pipe(d, AttachedTo(ElementKind::Valve, open, 4), j);
    Pipe(d, AttachedTo(ElementKind::Valve, closed, 4), j);
    NoObserver none;
    ClockStep(d, none);
    EXPECT_EQ(d.Valves[open].PortStateAt(4), PS::Pressure);
    EXPECT_EQ(d.PowerJunctions[blocked].JunctionState, PS::Blocked);
    EXPECT_EQ(d.PowerLines[both].LineState, PS::Blocked);
}

// A signal crosses one junction a pass, and the control circuit makes its sixteen passes while
// anything still changes: along a chain of twenty junctions the pressure reaches the sixteenth
// and its line, and no further. Passes that would change nothing more are not needed to give the
// same states.
TEST(CompiledClockStep, ASignalCrossesOneJunctionAPassForSixteenPasses) {
    auto doc = test::EmptyDocument();
    Document& d = *doc;
    AddControlSupply(d, 10, 10);
    constexpr int kChain = 20;
    for (int j = 1; j <= kChain; ++j)
        AddControlJunction(d, 10, float(20 * j));
    Control(d, AttachedTo(ElementKind::ControlSupply, 1, 0),
            AttachedTo(ElementKind::ControlJunction, 1, 0));
    for (int j = 1; j < kChain; ++j)
        Control(d, AttachedTo(ElementKind::ControlJunction, j, 0),
                AttachedTo(ElementKind::ControlJunction, j + 1, 0));
    NoObserver none;
    for (int step = 1; step <= 2; ++step) {
        ClockStep(d, none);
        for (int j = 1; j <= kChain; ++j)
            EXPECT_EQ(d.ControlJunctions[j].JunctionState,
                      j <= kControlPasses ? PS::Pressure : PS::Undetermined)
                << "junction " << j << ", step " << step;
        // Line j + 1 leaves junction j.
        EXPECT_EQ(d.ControlLines[kControlPasses + 1].LineState, PS::Pressure);
        EXPECT_EQ(d.ControlLines[kControlPasses + 2].LineState, PS::Undetermined);
    }
}

#ifdef ZARN_SCRATCH_KIND
// A kind added beyond the file's thirteen tables runs as its rule says: the scratch element's port
// takes pressure from a control line under pressure, as a memory's set port does, is left vented by
// a line that never is, and is vented again at the next step's reset once its line is gone.
TEST(CompiledClockStep, AScratchElementsPortTakesPressureFromItsLine) {
    auto doc = test::EmptyDocument();
    Document& d = *doc;
    AddControlSupply(d, 10, 10);
    const int memory = AddMemory(d, 1, 100, 100);  // reset: its output stays vented
    d.Scratches.Count = 2;
    const int fed = Control(d, AttachedTo(ElementKind::ControlSupply, 1, 0),
                            AttachedTo(ElementKind::Scratch, 1, 1));
    Control(d, AttachedTo(ElementKind::Memory, memory, MemoryRecord::kOutputPort),
            AttachedTo(ElementKind::Scratch, 2, 1));
    NoObserver none;
    CompiledCircuit wiring;
    ClockStep(d, wiring, none);
    EXPECT_EQ(d.ControlLines[fed].LineState, PS::Pressure);
    EXPECT_EQ(d.Scratches[1].PortStateAt(1), PS::Pressure);
    EXPECT_EQ(d.Scratches[2].PortStateAt(1), PS::Vented);

    d.ControlLines[fed].End = AttachedTo(ElementKind::Nothing, 0, 0);
    ClockStep(d, wiring, none);
    EXPECT_EQ(d.Scratches[1].PortStateAt(1), PS::Vented);
}
#endif

bool SameDocument(const Document& a, const Document& b) {
    bool same = true;
    ForEachTableMember([&](auto member, TableId) {
        same = same && std::memcmp(&(a.*member), &(b.*member), sizeof(a.*member)) == 0;
    });
    return same;
}

// Every edit that changes what the passes follow: a kept compiled circuit no longer matches,
// and its step is the one a freshly compiled wiring gives.
TEST(CompiledCircuit, AnEditOfTheWiringIsCompiledAgain) {
    const auto original = ReadCircuit(fs::path(ZARN_EXAMPLES_DIR) / "cycle-aller-retour.json");
    ASSERT_GE(original->ControlLines.Count, 2);
    ASSERT_GE(original->PowerLines.Count, 1);
    const struct {
        const char* What;
        std::function<void(Document&)> Edit;
    } edits[] = {
        {"end kind", [](Document& d) { d.ControlLines[1].End.EndKind = ElementKind::Valve; }},
        {"end index", [](Document& d) { d.ControlLines[2].Origin.EndIndex = 2; }},
        {"end port", [](Document& d) { d.ControlLines[2].End.EndPort = 4; }},
        {"pipe end", [](Document& d) { d.PowerLines[1].Origin.EndKind = kNotAttached; }},
        {"line removed", [](Document& d) { --d.ControlLines.Count; }},
        {"pipe added",
         [](Document& d) {
             Pipe(d, AttachedTo(ElementKind::PowerSupply, 1, 0),
                  AttachedTo(ElementKind::Cylinder, 1, 2));
         }},
        {"memory removed", [](Document& d) { d.Memories.Count = 0; }},
        {"supply removed", [](Document& d) { d.ControlSupplies.Count = 0; }},
        {"device removed", [](Document& d) { --d.SignalDevices.Count; }},
    };
    NoObserver none;
    for (const auto& e : edits) {
        auto kept = std::make_unique<Document>(*original);
        CompiledCircuit wiring(*kept);
        StartClockStep(*kept, none);
        ClockStep(*kept, wiring, none);
        EXPECT_TRUE(wiring.Matches(*kept)) << e.What;
        e.Edit(*kept);
        EXPECT_FALSE(wiring.Matches(*kept)) << e.What;
        auto fresh = std::make_unique<Document>(*kept);
        for (int step = 0; step < 3; ++step) {
            StartClockStep(*kept, none);
            StartClockStep(*fresh, none);
            ClockStep(*kept, wiring, none);
            ClockStep(*fresh, none);
        }
        EXPECT_TRUE(wiring.Matches(*kept)) << e.What;
        EXPECT_TRUE(SameDocument(*kept, *fresh)) << e.What;
    }
}

// One compiled circuit kept over scrambled diagrams rewired between steps, and over another
// document: every step the same as with its wiring compiled afresh.
TEST(CompiledCircuit, AKeptCircuitStepsAsAFreshOneWhateverTheWiringBecomes) {
    std::mt19937 random(20261218);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    CompiledCircuit wiring;
    NoObserver none;
    for (const char* name : {"sequencer", "logic-cells", "warnings", "control-junctions"}) {
        auto kept = ReadCircuit(kCases / name / "circuit.json");
        auto fresh = std::make_unique<Document>(*kept);
        for (int step = 1; step <= 30; ++step) {
            if (step % 3 == 0) {
                const auto rewire = [&](auto& lines) {
                    if (lines.Count == 0) return;
                    LineRecord& line = lines[pick(1, lines.Count)];
                    LineEnd& e = pick(0, 1) == 0 ? line.Origin : line.End;
                    e.EndKind = static_cast<ElementKind>(pick(0, 12));
                    e.EndIndex = static_cast<std::int16_t>(pick(0, 6));
                    e.EndPort = static_cast<std::int16_t>(pick(-1, 22));
                };
                if (pick(0, 1) == 0)
                    rewire(kept->ControlLines);
                else
                    rewire(kept->PowerLines);
                *fresh = *kept;
            }
            StartClockStep(*kept, none);
            StartClockStep(*fresh, none);
            const StepReport a = ClockStep(*kept, wiring, none);
            const StepReport b = ClockStep(*fresh, none);
            ASSERT_EQ(a.Moves.size(), b.Moves.size()) << name << " step " << step;
            ASSERT_TRUE(SameDocument(*kept, *fresh)) << name << " step " << step;
        }
    }
}

}  // namespace
}  // namespace zarn
