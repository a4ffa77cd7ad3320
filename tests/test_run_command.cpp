#include <gtest/gtest.h>

#include <filesystem>

#include "document/json_codec.h"
#include "editing/run_command.h"
#include "fixtures.h"
#include "platform/input_handlers.h"
#include "scripted_session.h"

namespace zarn {
namespace {

using test::ScriptedSession;

constexpr int kClockX = 20, kClockY = 30;

void Load(Document& doc, const std::string& path) {
    const Status s = ReadDiagramJson(test::ReadText(path), doc);
    ASSERT_TRUE(s) << s.Message();
}

std::string Examples(const std::string& name) {
    return (std::filesystem::path(ZARN_EXAMPLES_DIR) / name).string();
}

using Prompts = std::vector<std::pair<std::string, std::string>>;  // colour, text
Prompts PromptsOf(const ScriptedHost& host) {
    Prompts shown;
    for (const auto& p : host.Prompts)
        shown.emplace_back(p.Colour.Hex(), p.Text);
    return shown;
}

TEST(RunStepByStep, ClockClicksRunStepsAndClicksOperateDevicesUntilCancelled) {
    ScriptedSession t;
    Load(t.Doc(), Examples("verin-double-effet.json"));
    // A step with nothing pressed, "Sortie" pressed, a step, a click on a valve that no hand
    // operates, a step, then "Retour".
    t.Host.Click(kClockX, kClockY).Click(150, 420).Click(kClockX, kClockY);
    t.Host.Click(320, 300).Click(kClockX, kClockY).Escape();
    RunStepByStep(*t.S, t.Host);

    EXPECT_EQ(t.Doc().Cylinders[1].RodPosition, 4);
    EXPECT_EQ(t.Doc().Valves[1].SpoolPosition, 2);
    EXPECT_EQ(t.Doc().SignalDevices[1].Actuated, 1);
    EXPECT_EQ(t.Input().StepByStep, 1);
    EXPECT_EQ(t.Input().ClockArmed, 0);
    EXPECT_EQ(t.Input().Busy, 0);
    EXPECT_EQ(t.Host.MenuLocks, (std::vector<bool>{true, false}));
    EXPECT_EQ(t.Host.Pauses, 0);
    const std::pair<std::string, std::string> run{kLime.Hex(), kExecutionPrompt};
    const std::pair<std::string, std::string> idle{kWhite.Hex(), "Zarn"};
    EXPECT_EQ(PromptsOf(t.Host), (Prompts{run, run, run, run, idle, idle}));
    EXPECT_EQ(t.Host.PendingEvents(), 0u);
}

TEST(RunStepByStep, PromptTextKeepsItsRunsOfBlanks) {
    EXPECT_EQ(std::string(kExecutionPrompt),
              "<Exécuter>   Clic ou appui prolongé sur l'horloge pour faire écouler le temps" +
                  std::string(16, ' ') + "Bouton Gauche  :  Action" + std::string(11, ' ') +
                  "Bouton Droit : Retour ");
}

TEST(RunStepByStep, EachWarningHoldsTheRedPromptForASecond) {
    ScriptedSession t;
    Load(t.Doc(), std::string(ZARN_TEST_DATA) + "/run/warnings/circuit.json");
    t.Host.Click(kClockX, kClockY).RightClickAt(0, 0);
    RunStepByStep(*t.S, t.Host);

    const std::pair<std::string, std::string> run{kLime.Hex(), kExecutionPrompt};
    const std::pair<std::string, std::string> none{kRed.Hex(), "Aucune chambre n'est alimentée !"};
    const std::pair<std::string, std::string> both{kRed.Hex(),
                                                   "Les deux chambres du vérin sont alimentées !"};
    const std::pair<std::string, std::string> idle{kWhite.Hex(), "Zarn"};
    EXPECT_EQ(PromptsOf(t.Host), (Prompts{run, none, both, none, run, idle, idle}));
    EXPECT_EQ(t.Host.Pauses, 3);
}

TEST(RunStepByStep, RunEndsAtOnceWhenCancelledBeforeAnyStep) {
    ScriptedSession t;
    Load(t.Doc(), Examples("verin-double-effet.json"));
    const Document before = t.Doc();
    t.Host.RightClickAt(400, 400);
    RunStepByStep(*t.S, t.Host);
    EXPECT_EQ(t.Doc().Cylinders[1].RodPosition, before.Cylinders[1].RodPosition);
    EXPECT_EQ(t.Doc().ControlLines[4].LineState, before.ControlLines[4].LineState);
}

// Records Timer2's enabling around every wait.
class TimerHost final : public ScriptedHost {
  public:
    using ScriptedHost::ScriptedHost;
    void EnableClockTimer(bool enabled) override { Timer2.push_back(enabled); }
    std::vector<bool> Timer2;
};

TEST(RunContinuous, Timer2ClicksTheClockOnlyWhileTheRunWaits) {
    auto s = std::make_unique<Session>(800, 600);
    ClearDocument(s->Doc);
    RecordingCanvas canvas;
    s->Draw.ActiveCanvas = &canvas;
    s->Draw.ZoomFactor = 1.1f;
    Load(s->Doc, Examples("verin-simple-effet.json"));
    TimerHost host(*s);
    // The valve clicked (its anchor at 280, 300 is pixel 308, 330), then two ticks of Timer2.
    const auto tick = [](Session& session) {
        HandleTimer2(session.Input, session.Draw.ZoomFactor);
    };
    host.Click(308, 330).Then(tick).Then(tick).Escape();
    RunContinuous(*s, host);

    EXPECT_EQ(s->Doc.Cylinders[1].RodPosition, 4);
    EXPECT_EQ(s->Input.StepByStep, 0);
    EXPECT_EQ(host.Timer2, (std::vector<bool>{true, false, true, false, true, false, true, false}));
}

TEST(RunStepByStep, NeverStartsTimer2) {
    auto s = std::make_unique<Session>(800, 600);
    ClearDocument(s->Doc);
    RecordingCanvas canvas;
    s->Draw.ActiveCanvas = &canvas;
    TimerHost host(*s);
    host.Click(kClockX, kClockY).Escape();
    RunStepByStep(*s, host);
    EXPECT_EQ(host.Timer2, (std::vector<bool>{false, false}));
}

TEST(HandleTimer2, ClicksTheClockCentreAtTheZoom) {
    InputState in;
    HandleTimer2(in, 1.1f);
    EXPECT_EQ(in.MouseX, 22);
    EXPECT_EQ(in.MouseY, 33);
    EXPECT_EQ(in.LeftClick, 1);
    HandleTimer2(in, 1.25f);  // 25 and 37.5: the half goes to the even neighbour
    EXPECT_EQ(in.MouseX, 25);
    EXPECT_EQ(in.MouseY, 38);
    HandleTimer2(in, 0.75f);  // 15 and 22.5
    EXPECT_EQ(in.MouseY, 22);
}

// The clock follows the time while the run waits for a click: when the minute changes the hands
// are redrawn before any click comes.
TEST(RunStepByStep, TheClockFollowsTheTimeWhileTheRunWaits) {
    ScriptedSession t;
    Load(t.Doc(), Examples("verin-double-effet.json"));
    t.Host.Time = 10.0 / 24;
    int minuteShownAtTheTick = -1;
    t.Host.Then([&](Session&) { t.Host.Time = (10.0 + 1.0 / 60) / 24; })
        .Tick()
        .Then([&](Session& s) { minuteShownAtTheTick = s.Draw.ClockMinute; })
        .Escape();
    RunStepByStep(*t.S, t.Host);
    EXPECT_EQ(minuteShownAtTheTick, 1);
    EXPECT_EQ(t.Doc().Cylinders[1].RodPosition, 2);
}

}  // namespace
}  // namespace zarn
