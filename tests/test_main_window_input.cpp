// The window's input path: surface mouse events, the wait of modal commands in the event queue,
// the close request, the surface bitmap and the pointer.
#include <QApplication>
#include <QMouseEvent>

#include "app/input_router.h"
#include "drawing/primitives.h"
#include "session/commands.h"
#include "test_main_window_helpers.h"

namespace zarn::test {
namespace {

using MainWindowInput = MainWindowTest;

// Made on the heap for postEvent, which takes ownership and deletes the event after delivery.
// SendMouse keeps its event on the stack instead, because it is handled at once.
QMouseEvent* NewMouseEvent(QWidget& surface, QEvent::Type type, Qt::MouseButton button, int x,
                           int y) {
    const QPointF local(x, y);
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::MouseButtons();
    return new QMouseEvent(type, local, surface.mapToGlobal(local), button, held, Qt::NoModifier);
}

// One mouse event with the input state set before it and the two click flags expected after it.
struct MouseCase {
    const char* name;
    QEvent::Type type;
    Qt::MouseButton button;
    InputState before;
    int leftClick, rightClick;
};

// A press leaves just its own button's flag set, and the middle button has none, so a middle press
// on {1, 1} gives {0, 0}. A left release on {1, 1} clears the left flag alone and gives {0, 1}, a
// right release gives {1, 0}, and a middle release acts like a left one. Press and release both
// restart the hold count, which the prepared state sets to 7 to make that visible.
TEST_F(MainWindowInput, SurfaceMouseEventsFeedTheSharedState) {
    InputState pressed;
    pressed.LeftClick = 1;
    pressed.RightClick = 1;
    pressed.HoldTicks = 7;
    const MouseCase cases[] = {
        {"left press", QEvent::MouseButtonPress, Qt::LeftButton, {}, 1, 0},
        {"right press", QEvent::MouseButtonPress, Qt::RightButton, {}, 0, 1},
        {"middle press", QEvent::MouseButtonPress, Qt::MiddleButton, pressed, 0, 0},
        {"left release", QEvent::MouseButtonRelease, Qt::LeftButton, pressed, 0, 1},
        {"right release", QEvent::MouseButtonRelease, Qt::RightButton, pressed, 1, 0},
        {"middle release", QEvent::MouseButtonRelease, Qt::MiddleButton, pressed, 0, 1},
    };
    StartWindow();
    InputState& in = window->State().Input;
    for (const MouseCase& c : cases) {
        SCOPED_TRACE(c.name);
        in = c.before;
        SendMouse(c.type, c.button, 40, 55);
        EXPECT_EQ(in.LeftClick, c.leftClick);
        EXPECT_EQ(in.RightClick, c.rightClick);
        EXPECT_EQ(in.HoldTicks, 0);
        // The position is checked for presses alone; the table makes no demand on it for releases.
        if (c.type == QEvent::MouseButtonPress) {
            EXPECT_EQ(in.MouseX, 40);
            EXPECT_EQ(in.MouseY, 55);
        }
    }
    in.HoldTicks = 7;
    SendMouse(QEvent::MouseMove, Qt::NoButton, 123, 234);
    EXPECT_EQ(in.MouseX, 123);
    EXPECT_EQ(in.MouseY, 234);
    EXPECT_EQ(in.HoldTicks, 7) << "moving does not restart the hold count";
}

// The press is posted and not sent, so it is still in the queue when the wait begins and must be
// delivered by the wait itself. Sent directly, it would be handled before WaitForInput was called.
TEST_F(MainWindowInput, WaitEndsWithTheFirstMouseEvent) {
    StartWindow();
    InputState& in = window->State().Input;
    QApplication::postEvent(
        &window->Surface(),
        NewMouseEvent(window->Surface(), QEvent::MouseButtonPress, Qt::LeftButton, 70, 80));
    window->Host().WaitForInput();
    EXPECT_EQ(in.LeftClick, 1);
    EXPECT_EQ(in.MouseX, 70);
    EXPECT_EQ(in.MouseY, 80);
}

// Press and release are both queued before the wait starts. The wait has to return between them:
// if one pass handled both, the release would set LeftClick back to 0 before the waiting command
// could read the 1.
TEST_F(MainWindowInput, QuickClickInOnePassOfTheQueueIsNotLost) {
    StartWindow();
    InputState& in = window->State().Input;
    DrawingSurface& surface = window->Surface();
    QApplication::postEvent(
        &surface, NewMouseEvent(surface, QEvent::MouseButtonPress, Qt::LeftButton, 30, 40));
    QApplication::postEvent(
        &surface, NewMouseEvent(surface, QEvent::MouseButtonRelease, Qt::LeftButton, 30, 40));
    window->Host().WaitForInput();
    EXPECT_EQ(in.LeftClick, 1) << "the command must see the press";
    // The release follows as soon as the queue runs again.
    QCoreApplication::processEvents();
    EXPECT_EQ(in.LeftClick, 0);
}

TEST_F(MainWindowInput, WaitSleepsThroughEventsThatAreNotInput) {
    StartWindow();
    InputState& in = window->State().Input;
    bool otherEventHandled = false;
    // The first shot runs inside the wait and causes a paint request, neither of which is input.
    // Only the mouse move of the second shot may end the wait, so a wait that returned too early
    // would leave MouseX without its 5.
    QTimer::singleShot(0, window.get(), [&] {
        otherEventHandled = true;
        window->Surface().update();
        QTimer::singleShot(0, window.get(),
                           [&] { SendMouse(QEvent::MouseMove, Qt::NoButton, 5, 6); });
    });
    window->Host().WaitForInput();
    EXPECT_TRUE(otherEventHandled);
    EXPECT_EQ(in.MouseX, 5);
}

// Outside a run a tick that only counts leaves the wait alone (it would otherwise poll); while a
// run waits every tick ends it, so that the pick loop can move the clock's hands.
TEST(InputRouter, TicksEndTheWaitOnlyWhileARunWaits) {
    // With no run armed, ticks 1 and 2 are ignored and the cancel at tick 3 ends the wait, hence
    // {0, 3}. With a run armed the first tick ends it, hence {1, 1}.
    struct Case {
        std::uint8_t armed;
        int ticksToEnd;
    };
    for (const Case c : {Case{0, 3}, Case{1, 1}}) {
        SCOPED_TRACE(c.armed ? "run waiting" : "no run");
        InputState in;
        in.ClockArmed = c.armed;
        InputRouter router(in);
        int ticks = 0;
        QTimer timer;
        // An interval of 0 fires on each pass of the event loop, so the test takes no real time.
        timer.setInterval(0);
        // The button is not held: no tick raises a click. Without a run the third one cancels.
        timer.callOnTimeout([&] {
            ++ticks;
            router.Timer1Tick(false);
            if (ticks == 3) router.Cancel();
        });
        timer.start();
        router.WaitForInput();
        EXPECT_EQ(ticks, c.ticksToEnd);
        EXPECT_EQ(in.LeftClick, 0);
    }
}

// A button held after a press on the drawing surface raises the click from the fifth tick after
// the press; a button held anywhere else (a dialog, the phase diagram's window) never does, even
// with the last press of the surface on the clock.
TEST(InputRouter, OnlyAButtonHeldSinceAPressOnTheSurfaceClicks) {
    // What the surface saw before the button was found held. Just the first history leaves a press
    // that is still open: a release closes it, and so does a tick that finds the button up.
    enum class Before { PressOnSurface, Nothing, ClickOnSurface, PressWhoseReleaseWasLost };
    const struct {
        const char* name;
        Before before;
        std::vector<int> clicks;
    } cases[] = {
        {"held on the surface", Before::PressOnSurface, {0, 0, 0, 0, 1, 1, 1}},
        {"held elsewhere", Before::Nothing, {0, 0, 0, 0, 0, 0, 0}},
        {"held elsewhere after a click on the surface",
         Before::ClickOnSurface,
         {0, 0, 0, 0, 0, 0, 0}},
        {"held elsewhere after a release that a dialog took",
         Before::PressWhoseReleaseWasLost,
         {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InputState in;
        in.ClockArmed = 1;
        InputRouter router(in);
        if (c.before != Before::Nothing) router.MouseDown(MouseButton::Left, 22, 33);
        if (c.before == Before::ClickOnSurface) router.MouseUp(MouseButton::Left);
        // The button was up at a tick, though the surface never heard of its release.
        if (c.before == Before::PressWhoseReleaseWasLost) router.Timer1Tick(false);
        // MouseDown has already raised the click, and the lost-release case has already had a
        // tick. Clearing both fields lets the loop below record what its own seven ticks do.
        in.LeftClick = 0;
        in.HoldTicks = 0;
        std::vector<int> clicks;
        for (int tick = 1; tick <= 7; ++tick) {
            router.Timer1Tick(true);
            clicks.push_back(in.LeftClick);
            in.LeftClick = 0;  // as the waiting loop clears it
        }
        EXPECT_EQ(clicks, c.clicks);
        // The count goes up at each held tick whether or not a click is allowed, so it reaches 7
        // in all four cases. The count alone therefore cannot decide the click.
        EXPECT_EQ(in.HoldTicks, 7);
    }
}

// The answers are for the question about unsaved work, so an unmodified document has none, and any
// dialog would then fail the test.
struct CloseWhileWaitingCase {
    const char* name;
    bool modified;
    std::vector<DialogScript::Answer> answers;
    bool staysOpen;
};

// A waiting command sees the close request as a right click, its cancel, and returns even when the
// user chooses to keep the window open. Without that, a command would go on waiting in a window
// that has been closed.
TEST_F(MainWindowInput, CloseRequestEndsTheWaitingCommandEvenWhenRefused) {
    const CloseWhileWaitingCase cases[] = {
        {"nothing to save", false, {}, false},
        {"answered Annuler", true, {Click("Annuler")}, true},
        {"answered Non", true, {Click("&Non")}, false},
    };
    for (const CloseWhileWaitingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a window of its own, since the case before may have closed the last one.
        window = std::make_unique<MainWindow>();
        window->show();
        StartWindow();
        Session& s = window->State();
        s.Modified = c.modified;
        // The scope refers to this window's session and host. It ends with the loop body, before
        // the next case replaces the window.
        CommandScope command(s, window->Host());
        {
            // The inner block ends the script right after the wait, so an unanswered dialog is
            // reported under this case's name.
            DialogScript script(c.answers);
            QTimer::singleShot(0, window.get(), [&] { window->close(); });
            window->Host().WaitForInput();
        }
        EXPECT_EQ(s.Input.RightClick, 1);
        EXPECT_EQ(window->isVisible(), c.staysOpen);
    }
}

TEST_F(MainWindowInput, SurfaceShowsItsBitmap) {
    StartWindow();
    Session& s = window->State();
    SetInk(s.Draw, Color{255, 0, 0});
    DrawLine(s.Draw, 20, 20, 120, 20);
    // The line is so far only in the bitmap. The repaint and one pass of the queue bring the
    // widget up to date before it is grabbed.
    window->Host().Repaint();
    QCoreApplication::processEvents();
    const QImage shown = window->Surface().grab().toImage();
    EXPECT_EQ(shown.pixelColor(44, 22), QColor(255, 0, 0));  // (40, 20) times the zoom 1.1
    EXPECT_EQ(shown.pixelColor(44, 40), QColor(255, 255, 255));
}

TEST_F(MainWindowInput, BitmapGrowsWithTheWindowAndNeverShrinks) {
    StartWindow();
    DrawingSurface& surface = window->Surface();
    Session& s = window->State();
    ImageCanvas& bitmap = s.Surface;
    // The size is copied because the bitmap object itself is resized in place later on.
    const QSize start(bitmap.Width(), bitmap.Height());
    EXPECT_GE(start.width(), surface.width());
    EXPECT_GE(start.height(), surface.height());

    // Grown while idle: drawn again whole (the stray line goes with the redraw).
    Scribble();
    window->resize(window->width() + 200, window->height() + 100);
    QCoreApplication::processEvents();
    // Growth goes exactly to the surface's size, with no spare margin.
    EXPECT_EQ(bitmap.Width(), surface.width());
    EXPECT_EQ(bitmap.Height(), surface.height());
    EXPECT_EQ(CountPixels(Qt::black), 0);

    // Grown while a command runs: its drawing stays until it ends.
    {
        CommandScope command(s, window->Host());
        // The first line went with the idle redraw, so a new one is needed to show that growth
        // under a command keeps the pixels.
        Scribble();
        window->resize(window->width() + 50, window->height() + 50);
        QCoreApplication::processEvents();
        EXPECT_GT(CountPixels(Qt::black), 0);
    }

    const QSize grown(bitmap.Width(), bitmap.Height());
    window->resize(400, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(QSize(bitmap.Width(), bitmap.Height()), grown);
    // The drawing context must still point to the window's bitmap after the resizes, or later
    // drawing would go elsewhere.
    EXPECT_EQ(s.Draw.ActiveCanvas, &bitmap);
}

TEST_F(MainWindowInput, CursorShapesAndHiddenPointer) {
    StartWindow();
    QtHost& host = window->Host();
    DrawingSurface& surface = window->Surface();
    const std::pair<CursorShape, Qt::CursorShape> shapes[] = {
        {CursorShape::Cross, Qt::CrossCursor},
        {CursorShape::HandPoint, Qt::PointingHandCursor},
        {CursorShape::Arrow, Qt::ArrowCursor},
    };
    for (const auto& [shape, qtShape] : shapes) {
        host.SetCursor(shape);
        EXPECT_EQ(surface.cursor().shape(), qtShape);
    }
    // A shape set while the pointer is hidden is remembered but not shown: the cursor stays blank
    // after HandPoint is set, and ShowPointer(true) then brings up the hand and not the earlier
    // cross.
    host.SetCursor(CursorShape::Cross);
    host.ShowPointer(false);
    EXPECT_EQ(surface.cursor().shape(), Qt::BlankCursor);
    host.SetCursor(CursorShape::HandPoint);
    EXPECT_EQ(surface.cursor().shape(), Qt::BlankCursor);
    host.ShowPointer(true);
    EXPECT_EQ(surface.cursor().shape(), Qt::PointingHandCursor);
}

// The interval is set from the start, but the timer stays idle until a continuous run needs its
// half-second clicks.
TEST_F(MainWindowInput, Timer2WaitsDisabledForTheContinuousRun) {
    StartWindow();
    EXPECT_EQ(window->Timer2().interval(), 500);
    EXPECT_FALSE(window->Timer2().isActive());
}

}  // namespace
}  // namespace zarn::test
