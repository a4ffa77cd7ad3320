// A run in the window records its history: a new one at each start, a step
// after each clock click, each told to whoever listens (the phase diagram's
// window).
#include <gtest/gtest.h>

#include <filesystem>

#include "document/json_codec.h"
#include "editing/run_command.h"
#include "fixtures.h"
#include "scripted_session.h"
#include "simulation/phase_history.h"

namespace zarn {
namespace {

constexpr int kClockX = 20, kClockY = 30;

TEST(RunPhases, EachRunStartsAHistoryAndRecordsEveryClockStep) {
    test::ScriptedSession t;
    const std::string path =
        (std::filesystem::path(ZARN_EXAMPLES_DIR) / "verin-double-effet.json").string();
    ASSERT_TRUE(ReadDiagramJson(test::ReadText(path), t.Doc()));
    std::vector<int> told;
    t.S->RunHistoryChanged = [&] { told.push_back(t.S->LastRun->LastStep()); };

    // Two steps, "Sortie" pressed, five more: the rod goes from 2 to 7.
    t.Host.Click(kClockX, kClockY).Click(kClockX, kClockY).Click(150, 420);
    for (int i = 0; i < 5; ++i)
        t.Host.Click(kClockX, kClockY);
    t.Host.Escape();
    RunStepByStep(*t.S, t.Host);
    ASSERT_NE(t.S->LastRun, nullptr);
    const std::shared_ptr<RunHistory> first = t.S->LastRun;
    EXPECT_EQ(first->LastStep(), 7);
    EXPECT_EQ(told, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(first->Rod(0, 1), 2);
    EXPECT_EQ(first->Rod(7, 1), t.Doc().Cylinders[1].RodPosition);
    EXPECT_EQ(first->Actuated(3, 1), 2);

    // The next run starts from where the last one left the circuit, in a history
    // of its own.
    told.clear();
    t.Host.Click(kClockX, kClockY).Escape();
    RunStepByStep(*t.S, t.Host);
    EXPECT_NE(t.S->LastRun, first);
    EXPECT_EQ(t.S->LastRun->LastStep(), 1);
    EXPECT_EQ(t.S->LastRun->Rod(0, 1), first->Rod(7, 1));
    EXPECT_EQ(told, (std::vector<int>{0, 1}));
    EXPECT_EQ(first->LastStep(), 7);
}

}  // namespace
}  // namespace zarn
