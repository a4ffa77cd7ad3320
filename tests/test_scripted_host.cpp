#include <gtest/gtest.h>

#include "scripted_session.h"

namespace zarn {
namespace {

using test::ScriptedSession;

TEST(ScriptedHost, AWaitPastTheEndOfTheScriptFailsInsteadOfHanging) {
    ScriptedSession t;
    t.Host.Move(10, 10);
    t.Host.WaitForInput();
    EXPECT_THROW(t.Host.WaitForInput(), ScriptExhausted);
    EXPECT_THROW(t.Host.AskSaveChanges(), ScriptExhausted);
    EXPECT_THROW(t.Host.AskOpenPath("fichier Zarn|*.zrw"), ScriptExhausted);
}

TEST(ScriptedHost, EventsGoThroughTheWindowsHandlers) {
    ScriptedSession t;
    t.Input().ClockArmed = 1;
    t.Host.Press(MouseButton::Left, 20, 30);
    for (int i = 0; i < 5; ++i)
        t.Host.Tick();
    t.Host.Release(MouseButton::Left).Tick();

    std::vector<int> left;
    for (int i = 0; i < 8; ++i) {
        t.Host.WaitForInput();
        left.push_back(t.Input().LeftClick);
        t.Input().LeftClick = 0;  // as a waiting loop does
    }
    // The press, four ticks that only count, the fifth that repeats the click, then the release.
    EXPECT_EQ(left, (std::vector<int>{1, 0, 0, 0, 0, 1, 0, 0}));
    EXPECT_FALSE(t.Host.LeftButtonDown());
    EXPECT_EQ(t.Host.Waits, 8);
}

}  // namespace
}  // namespace zarn
