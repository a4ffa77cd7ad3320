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

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/cli.h"
#include "document/file_io.h"
#include "document/json_codec.h"
#include "fixtures.h"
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
    std::vector<Expectation> Expectations;
    std::vector<StepWarning> Warnings;
};

struct Script {
    fs::path Circuit;
    std::vector<ScriptStep> Steps;
};

bool WithPort(const std::string& what) {
    return what == "valveport" || what == "cylport" || what == "deviceport" || what == "memport" ||
           what == "seqport";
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

TEST_P(RunCase, StatesAfterEveryStep) {
    const Script script = ReadScript(kCases / GetParam());
    ASSERT_FALSE(script.Steps.empty());
    auto doc = ReadCircuit(script.Circuit);
    NoObserver observer;
    int number = 0;
    for (const ScriptStep& step : script.Steps) {
        ++number;
        SCOPED_TRACE("step " + std::to_string(number));
        StartClockStep(*doc, observer);
        for (const auto& [valve, index] : step.Clicks)
            valve ? ClickValve(*doc, observer, index) : ClickSignalDevice(*doc, observer, index);
        const StepReport report = ClockStep(*doc, observer);
        for (const Expectation& e : step.Expectations)
            EXPECT_EQ(Actual(*doc, e), e.Value)
                << "script.txt:" << e.Line << ": " << e.What << " " << e.Index
                << (WithPort(e.What) ? " port " + std::to_string(e.Port) : "");
        EXPECT_EQ(WarningsText(report.Warnings), WarningsText(step.Warnings));
    }
}

// zarn-cli runs the very same steps: its --out holds the stepper's diagram.
TEST_P(RunCase, ZarnCliEndsInTheSameDiagram) {
    const Script script = ReadScript(kCases / GetParam());
    auto doc = ReadCircuit(script.Circuit);
    NoObserver observer;
    std::vector<std::string> args = {"run", script.Circuit.string(), "--steps",
                                     std::to_string(script.Steps.size())};
    for (std::size_t s = 0; s < script.Steps.size(); ++s) {
        StartClockStep(*doc, observer);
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
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
}  // namespace zarn
