// "Pas à pas" and "Continu" in the real window: the menu item runs the circuit in the event queue
// until "Retour".
#include <QElapsedTimer>
#include <QTimer>
#include <filesystem>

#include "document/json_codec.h"
#include "fixtures.h"
#include "test_main_window_helpers.h"

namespace zarn::test {
namespace {

using MainWindowRun = MainWindowTest;

TEST_F(MainWindowRun, PasAPasStepsAtEachClickOnTheClock) {
    StartWindow();
    ShowDocument(*ExtendingCylinder());
    // The clock at (20, 30) is pixel (22, 33) at the start-up zoom 1.1.
    QTimer::singleShot(50, window.get(), [this] {
        SendMouse(QEvent::MouseButtonPress, Qt::LeftButton, 22, 33);
        SendMouse(QEvent::MouseButtonRelease, Qt::LeftButton, 22, 33);
    });
    QElapsedTimer clock;
    QTimer watch;
    watch.callOnTimeout(window.get(), [this, &clock] {
        if (window->State().Doc.Cylinders[1].RodPosition >= 3 || clock.elapsed() > 10000)
            window->Menu().sortir1->trigger();
    });
    watch.start(200);
    clock.start();
    window->Menu().Anime1->trigger();

    const Session& s = window->State();
    EXPECT_EQ(s.Doc.Cylinders[1].RodPosition, 3);
    EXPECT_EQ(s.Input.StepByStep, 1);
    EXPECT_EQ(s.Input.Busy, 0);
    EXPECT_EQ(s.Input.ClockArmed, 0);
    EXPECT_TRUE(window->Menu().Anime1->isEnabled());
    EXPECT_FALSE(window->Timer2().isActive());
}

TEST_F(MainWindowRun, ContinuClicksTheClockEveryHalfSecondUntilRetour) {
    StartWindow();
    ShowDocument(*ExtendingCylinder());
    // "Retour" once the rod has made two steps (or after ten seconds, so as never to hang).
    QElapsedTimer clock;
    QTimer watch;
    watch.callOnTimeout(window.get(), [this, &clock] {
        if (window->State().Doc.Cylinders[1].RodPosition >= 4 || clock.elapsed() > 10000)
            window->Menu().sortir1->trigger();
    });
    watch.start(10);
    clock.start();
    window->Menu().Continu1->trigger();

    const Session& s = window->State();
    EXPECT_EQ(s.Doc.Cylinders[1].RodPosition, 4);
    // Two waits of 500 ms, less the 5 % a coarse timer may fire early.
    EXPECT_GE(clock.elapsed(), 950) << "a step every 500 ms, never sooner";
    EXPECT_EQ(s.Input.StepByStep, 0);
    EXPECT_EQ(s.Input.Busy, 0);
    EXPECT_FALSE(window->Timer2().isActive());
}

TEST_F(MainWindowRun, ManoeuvrerStepsTheRodAtEachClickAndLocksTheMenu) {
    StartWindow();
    auto doc = ExtendingCylinder();
    const float x = doc->Cylinders[1].X, y = doc->Cylinders[1].Y;
    ShowDocument(*doc);
    bool lockedMeanwhile = false;
    // Two clicks on the cylinder's anchor at the start-up zoom 1.1, 100 ms apart, then "Retour".
    const auto click = [&] {
        SendMouse(QEvent::MouseButtonPress, Qt::LeftButton, int(x * 1.1f), int(y * 1.1f));
        SendMouse(QEvent::MouseButtonRelease, Qt::LeftButton, int(x * 1.1f), int(y * 1.1f));
    };
    QTimer::singleShot(50, window.get(), [&] {
        lockedMeanwhile =
            !window->Menu().Composant1->isEnabled() && window->Menu().sortir1->isEnabled();
        click();
    });
    QTimer::singleShot(150, window.get(), click);
    QTimer::singleShot(250, window.get(), [this] { window->Menu().sortir1->trigger(); });
    window->Menu().RAZ1->trigger();

    const Session& s = window->State();
    EXPECT_TRUE(lockedMeanwhile);
    EXPECT_EQ(s.Doc.Cylinders[1].RodPosition, 4);
    EXPECT_TRUE(s.Modified);
    EXPECT_EQ(s.Input.Busy, 0);
    EXPECT_TRUE(window->Menu().Composant1->isEnabled());
}

// "Remise à zéro" after a run: the rod home and the valve at rest, as one step that "Annuler"
// takes back to where the run stopped and "Rétablir" brings again.
TEST_F(MainWindowRun, RemiseAZeroIsOneStepThatAnnulerTakesBack) {
    StartWindow();
    auto stopped = ExtendingCylinder();
    stopped->Cylinders[1].RodPosition = 6;
    ShowDocument(*stopped);
    Session& s = window->State();
    s.Modified = false;
    MainMenu& menu = window->Menu();
    EXPECT_FALSE(menu.Annuler1->isEnabled());

    menu.Remiseazero1->trigger();
    EXPECT_EQ(s.Doc.Cylinders[1].RodPosition, 2);
    EXPECT_EQ(s.Doc.Valves[1].SpoolPosition, 1);
    EXPECT_TRUE(s.Modified);
    EXPECT_TRUE(menu.Annuler1->isEnabled());

    menu.Annuler1->trigger();
    EXPECT_EQ(s.Doc.Cylinders[1].RodPosition, 6);
    EXPECT_EQ(s.Doc.Valves[1].SpoolPosition, 2);
    EXPECT_FALSE(menu.Annuler1->isEnabled());
    EXPECT_TRUE(menu.Retablir1->isEnabled());

    menu.Retablir1->trigger();
    EXPECT_EQ(s.Doc.Cylinders[1].RodPosition, 2);
    // At rest already: a second reset changes nothing and makes no step.
    menu.Remiseazero1->trigger();
    menu.Annuler1->trigger();
    EXPECT_EQ(s.Doc.Cylinders[1].RodPosition, 6);
}

}  // namespace
}  // namespace zarn::test
