/*
 * Runs commands against a scripted session and reads back what its host and drawing recorder
 * logged. Opening a command sets Busy and locks the menus; closing it undoes both, restores the
 * idle prompt, arrow cursor and black pen, and repaints. CommandScope ties that pair to a block's
 * lifetime.
 */
#include <gtest/gtest.h>

#include <stdexcept>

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
    // Leaves the pen red, so the black found at the end must come from EndCommand.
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

// A command body that leaves halfway, the way a cancelled dialog or a failing step does.
void CommandThatLeavesEarly(Session& s, Host& host, bool viaException) {
    // The destructor closes the command on the plain return and during unwinding alike, so neither
    // exit needs its own EndCommand.
    CommandScope command(s, host);
    SetInk(s.Draw, kRed);
    if (!viaException) return;
    throw std::runtime_error("step failed");
}

TEST(CommandLock, ScopeUnlocksOnEveryWayOut) {
    for (const bool viaException : {false, true}) {
        SCOPED_TRACE(viaException ? "exception" : "return");
        ScriptedSession t;
        // EXPECT_THROW catches the exception here, after the scope is destroyed, so the checks
        // below serve both exits.
        if (viaException)
            EXPECT_THROW(CommandThatLeavesEarly(*t.S, t.Host, true), std::runtime_error);
        else
            CommandThatLeavesEarly(*t.S, t.Host, false);
        EXPECT_EQ(t.Input().Busy, 0);
        EXPECT_EQ(t.Host.MenuLocks, (std::vector<bool>{true, false}));
        ASSERT_EQ(t.Host.Prompts.size(), 1u);
        EXPECT_EQ(t.Host.Prompts[0].Text, "Zarn");
        EXPECT_EQ(t.Host.Cursors, std::vector<CursorShape>{CursorShape::Arrow});
        EXPECT_EQ(t.Recording.PenColor(), kBlack);
    }
}

TEST(CommandLock, ScopeHoldsTheLockWhileItLives) {
    ScriptedSession t;
    {
        CommandScope command(*t.S, t.Host);
        EXPECT_EQ(t.Input().Busy, 1);
        EXPECT_EQ(t.Host.MenuLocks, std::vector<bool>{true});
        // The idle prompt belongs to the release, so none may appear yet.
        EXPECT_TRUE(t.Host.Prompts.empty());
    }
    EXPECT_EQ(t.Host.MenuLocks, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace zarn
