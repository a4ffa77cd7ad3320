#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <QImage>

#include "document/json_codec.h"
#include "drawing/redraw.h"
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
    const std::pair<std::string, std::string> run{kLime.Hex(), ExecutionPrompt(false)};
    const std::pair<std::string, std::string> idle{kWhite.Hex(), "Zarn"};
    EXPECT_EQ(PromptsOf(t.Host), (Prompts{run, run, run, run, idle, idle}));
    EXPECT_EQ(t.Host.PendingEvents(), 0u);
}

// The blue lines drawn within ten pixels of (x, y): the ring of a held control.
std::size_t BlueLinesNear(const RecordingCanvas& canvas, int x, int y) {
    std::size_t count = 0;
    for (const std::string& line : canvas.Lines()) {
        std::istringstream in(line);
        int x1, y1, x2, y2;
        std::string colour;
        in >> x1 >> y1 >> x2 >> y2 >> colour;
        if (colour == kBlue.Hex() && std::abs(x1 - x) <= 10 && std::abs(y1 - y) <= 10) ++count;
    }
    return count;
}

// The two-hand control: Shift+click holds a push button down across steps, drawn with a blue
// ring, until a second Shift+click lets it go; a plain click on a held button lets it spring
// back for that step only, without its ring until the next step presses it again.
TEST(RunStepByStep, ShiftClickHoldsAPushButtonAcrossStepsUntilTheNextShiftClick) {
    ScriptedSession t;
    Load(t.Doc(), Examples("commande-bimanuelle.json"));
    constexpr int kLeftX = 60, kRightX = 220, kButtonY = 420;
    std::vector<int> rods;
    // Actuated of the two buttons as the wait after each step begins: a held button is pressed
    // again by then.
    std::vector<std::pair<int, int>> pressed;
    std::vector<std::pair<std::size_t, std::size_t>> rings;
    auto step = [&] {
        t.Host.Click(kClockX, kClockY).Then([&](Session& s) {
            rods.push_back(s.Doc.Cylinders[1].RodPosition);
            pressed.emplace_back(s.Doc.SignalDevices[1].Actuated, s.Doc.SignalDevices[2].Actuated);
        });
    };
    auto look = [&] {
        t.Host.Then([&](Session&) {
            rings.emplace_back(BlueLinesNear(t.Recording, kLeftX, kButtonY),
                               BlueLinesNear(t.Recording, kRightX, kButtonY));
            t.Recording.Clear();
        });
    };
    t.Host.ShiftClick(kLeftX, kButtonY);
    step();  // one hand: nothing
    look();
    t.Host.ShiftClick(kRightX, kButtonY);
    for (int k = 0; k < 7; ++k)
        step();  // both hands: out to 9
    look();
    t.Host.ShiftClick(kLeftX, kButtonY);  // let go
    step();
    look();
    t.Host.ShiftClick(kLeftX, kButtonY);  // held again
    look();
    t.Host.Click(kRightX, kButtonY);  // a plain click lets the held right button spring back
    look();
    step();
    look();
    step();
    t.Host.Escape();
    RunStepByStep(*t.S, t.Host);

    EXPECT_EQ(rods, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 8, 7, 8}));
    EXPECT_EQ(pressed, (std::vector<std::pair<int, int>>{{2, 1},
                                                         {2, 2},
                                                         {2, 2},
                                                         {2, 2},
                                                         {2, 2},
                                                         {2, 2},
                                                         {2, 2},
                                                         {2, 2},
                                                         {1, 2},
                                                         {2, 2},
                                                         {2, 2}}));
    using Rings = std::pair<bool, bool>;  // left, right
    std::vector<Rings> ringed;
    for (const auto& [left, right] : rings)
        ringed.emplace_back(left > 0, right > 0);
    EXPECT_EQ(ringed, (std::vector<Rings>{{true, false},
                                          {true, true},
                                          {false, true},
                                          {true, true},
                                          {true, false},
                                          {true, true}}));
}

// While something is held, the prompt says how to let it go; once nothing is, how to hold.
TEST(RunStepByStep, ThePromptSaysHowToLetGoWhileAButtonIsHeld) {
    ScriptedSession t;
    Load(t.Doc(), Examples("commande-bimanuelle.json"));
    std::vector<std::string> ends;
    const auto look = [&] {
        t.Host.Then([&](Session&) {
            const std::string& text = t.Host.Prompts.back().Text;
            ends.push_back(text.substr(text.rfind("Maj+clic")));
        });
    };
    look();
    t.Host.ShiftClick(60, 420);
    look();
    t.Host.Click(kClockX, kClockY);
    look();
    t.Host.ShiftClick(60, 420);
    look();
    t.Host.Escape();
    RunStepByStep(*t.S, t.Host);
    EXPECT_EQ(ends, (std::vector<std::string>{"Maj+clic : tenir", "Maj+clic : lâcher",
                                              "Maj+clic : lâcher", "Maj+clic : tenir"}));
}

// Shift+click on what cannot be held (a push button that stays put, a valve with a detent) is a
// plain click.
TEST(RunStepByStep, ShiftClickOnWhatCannotBeHeldIsAPlainClick) {
    ScriptedSession t;
    Load(t.Doc(), Examples("verin-simple-effet.json"));
    t.Host.ShiftClick(280, 300).Click(kClockX, kClockY).Click(kClockX, kClockY).Escape();
    RunStepByStep(*t.S, t.Host);
    EXPECT_EQ(t.Doc().Valves[1].SpoolPosition, 2);
    EXPECT_EQ(t.Doc().Cylinders[1].RodPosition, 4);
}

// Where the diagram drawn afresh has ink and the screen shows white: what a symbol erased and
// drawn again leaves of the lines under it. The screen's own marks (anchors, rings) only add ink.
int WhiteGaps(Session& s, ScriptedHost& host) {
    constexpr QRgb kWhiteRgb = 0xFFFFFFFFu;
    const QImage shown = s.Surface.Image().copy();
    Redraw(s.Draw, s.Doc, false);
    DrawClock(s.Draw, true, kClockX, kClockY, host.TimeOfDay());
    const QImage& fresh = s.Surface.Image();
    int gaps = 0;
    for (int y = 0; y < fresh.height(); ++y)
        for (int x = 0; x < fresh.width(); ++x)
            if (fresh.pixel(x, y) != kWhiteRgb && shown.pixel(x, y) == kWhiteRgb) ++gaps;
    return gaps;
}

// One click on the 3/2 push-button valve with a spring, then the clock: while the run waits
// after that step the valve is still drawn in position 2, as the step ran with it, beside the
// line under pressure and the rod one position out; the next clock click springs it back and the
// rod comes in.
TEST(RunStepByStep, WhileTheRunWaitsTheValveShowsThePositionTheLastStepRanWith) {
    ScriptedSession t(ScriptedSession::Surface::Image);
    Load(t.Doc(), Examples("commande-directe.json"));
    struct Seen {
        int Spool, Rod;
        PressureState ToCylinder;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    auto look = [&] {
        t.Host.Then([&](Session& s) {
            seen.push_back({s.Doc.Valves[1].SpoolPosition, s.Doc.Cylinders[1].RodPosition,
                            s.Doc.PowerLines[2].LineState});
        });
    };
    look();
    t.Host.Click(280, 300);
    look();
    t.Host.Click(kClockX, kClockY);
    look();
    t.Host.Click(kClockX, kClockY);
    look();
    t.Host.Escape();
    RunStepByStep(*t.S, t.Host);

    using PS = PressureState;
    EXPECT_EQ(
        seen,
        (std::vector<Seen>{
            {1, 2, PS::Vented}, {2, 2, PS::Vented}, {2, 3, PS::Pressure}, {1, 2, PS::Vented}}));
}

// Whatever a wait follows (the run's start, a click, a Shift+click, a plain click on a held
// button, a step), the screen has ink wherever the diagram drawn afresh has.
TEST(RunStepByStep, NoWaitLeavesWhiteWhereTheDiagramHasInk) {
    struct Click {
        int X, Y;
        bool Shift = false;
    };
    const struct {
        const char* example;
        std::vector<Click> clicks;
    } cases[] = {
        {"commande-directe.json",
         {{280, 300}, {kClockX, kClockY}, {280, 300, true}, {kClockX, kClockY}, {280, 300}}},
        {"commande-bimanuelle.json",
         {{60, 420, true}, {60, 420}, {kClockX, kClockY}, {220, 420}, {kClockX, kClockY}}},
    };
    for (const auto& c : cases) {
        ScriptedSession t(ScriptedSession::Surface::Image);
        Load(t.Doc(), Examples(c.example));
        std::vector<int> gaps;
        auto look = [&] { t.Host.Then([&](Session& s) { gaps.push_back(WhiteGaps(s, t.Host)); }); };
        look();
        for (const Click& click : c.clicks) {
            click.Shift ? t.Host.ShiftClick(click.X, click.Y) : t.Host.Click(click.X, click.Y);
            look();
        }
        t.Host.Escape();
        RunStepByStep(*t.S, t.Host);
        EXPECT_EQ(gaps, std::vector<int>(c.clicks.size() + 1, 0)) << c.example;
    }
}

TEST(RunStepByStep, PromptTextKeepsItsRunsOfBlanks) {
    EXPECT_EQ(ExecutionPrompt(false),
              "<Exécuter>   Clic ou appui prolongé sur l'horloge pour faire écouler le temps" +
                  std::string(16, ' ') + "Bouton Gauche  :  Action" + std::string(11, ' ') +
                  "Bouton Droit : Retour " + "   Maj+clic : tenir");
}

TEST(RunStepByStep, EachWarningHoldsTheRedPromptForASecond) {
    ScriptedSession t;
    Load(t.Doc(), std::string(ZARN_TEST_DATA) + "/run/warnings/circuit.json");
    t.Host.Click(kClockX, kClockY).RightClickAt(0, 0);
    RunStepByStep(*t.S, t.Host);

    const std::pair<std::string, std::string> run{kLime.Hex(), ExecutionPrompt(false)};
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
