#include <gtest/gtest.h>

#include "drawing/primitives.h"
#include "scripted_session.h"
#include "session/commands.h"

namespace zarn {
namespace {

using test::ScriptedSession;

TEST(CommandLock, LocksTheMenusAndHandsBackTheIdleState) {
    ScriptedSession t;
    BeginCommand(*t.S, t.Host);
    EXPECT_EQ(t.Input().Busy, 1);
    SetInk(t.S->Draw, kRed);
    EndCommand(*t.S, t.Host);
    EXPECT_EQ(t.Input().Busy, 0);
    EXPECT_EQ(t.Host.MenuLocks, (std::vector<bool>{true, false}));
    ASSERT_EQ(t.Host.Prompts.size(), 1u);
    EXPECT_EQ(t.Host.Prompts[0].Colour, kWhite);
    EXPECT_EQ(t.Host.Prompts[0].Text, "Zarn");
    EXPECT_EQ(t.Host.Cursors, std::vector<CursorShape>{CursorShape::Arrow});
    EXPECT_EQ(t.Recording.PenColor(), kBlack);
    EXPECT_EQ(t.Host.Repaints, 1) << "the closing redraw";
}

}  // namespace
}  // namespace zarn
