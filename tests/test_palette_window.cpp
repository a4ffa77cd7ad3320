// "Nouveau Composant" from the real window's menu: the lock, the prompts, the palette on the
// bitmap, and the mouse through the window's own handlers.
#include <QTimer>

#include "drawing/primitives.h"
#include "test_main_window_helpers.h"

namespace zarn::test {
namespace {

using PaletteWindow = MainWindowTest;

// The palette is drawn at zoom 1.1.
int P(float v) {
    return ToPixel(v, 1.1f);
}

TEST_F(PaletteWindow, TheMenuItemShowsThePaletteAndPlacesTheComponentPicked) {
    StartWindow();
    Session& s = window->State();
    s.Modified = false;
    QString choosing, placing;
    bool lockedWhileChoosing = false;
    int bluePixels = 0;
    // Each step runs while the command waits, from the window's event loop.
    QTimer::singleShot(50, window.get(), [&] {
        choosing = window->Prompt().text();
        lockedWhileChoosing = !window->Menu().Composant1->isEnabled();
        bluePixels = CountPixels(QColor(0, 0, 255));
        SendMouse(QEvent::MouseButtonPress, Qt::LeftButton, P(680), P(460));  // power junction
        SendMouse(QEvent::MouseButtonRelease, Qt::LeftButton, P(680), P(460));
        QTimer::singleShot(50, window.get(), [&] {
            placing = window->Prompt().text();
            SendMouse(QEvent::MouseMove, Qt::NoButton, 200, 150);
            SendMouse(QEvent::MouseButtonPress, Qt::LeftButton, 200, 150);
            SendMouse(QEvent::MouseButtonRelease, Qt::LeftButton, 200, 150);
        });
    });
    window->Menu().Composant1->trigger();

    EXPECT_EQ(choosing, "<Nouveau Composant>   Pointez un composant");
    EXPECT_TRUE(lockedWhileChoosing);
    EXPECT_GT(bluePixels, 0);
    EXPECT_EQ(placing, "<Nouveau Composant>   Position du composant ?");
    ASSERT_EQ(s.Doc.PowerJunctions.Count, 1);
    EXPECT_EQ(s.Doc.PowerJunctions[1].X, 200);
    EXPECT_EQ(s.Doc.PowerJunctions[1].Y, 150);
    EXPECT_TRUE(s.Modified);
    EXPECT_EQ(window->Prompt().text(), "Zarn");
    EXPECT_TRUE(window->Menu().Composant1->isEnabled());
    EXPECT_EQ(s.Input.Busy, 0);
}

TEST_F(PaletteWindow, EscapeOnThePaletteCreatesNothingButMarksTheDocumentModified) {
    StartWindow();
    Session& s = window->State();
    s.Modified = false;
    QTimer::singleShot(50, window.get(), [&] { SendKey(Qt::Key_Escape, Qt::NoModifier); });
    window->Menu().Composant1->trigger();
    EXPECT_EQ(s.Doc.PowerJunctions.Count, 0);
    EXPECT_EQ(s.Doc.Cylinders.Count, 0);
    EXPECT_TRUE(s.Modified);
    EXPECT_EQ(s.Draw.ZoomFactor, 1.1f);
    EXPECT_EQ(window->Prompt().text(), "Zarn");
    EXPECT_TRUE(window->Menu().Composant1->isEnabled());
}

}  // namespace
}  // namespace zarn::test
