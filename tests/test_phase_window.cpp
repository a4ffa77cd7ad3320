// "Diagramme des phases" in the real window: the item last in "Exécuter" opens
// one window beside the main one, which a run redraws at each step while it
// waits for the clock.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <filesystem>

#include "app/phase_window.h"
#include "document/json_codec.h"
#include "fixtures.h"
#include "test_main_window_helpers.h"

namespace zarn::test {
namespace {

using PhaseWindowTest = MainWindowTest;

long RodSegments(const PhaseDiagram& d) {
    return std::count_if(d.Shapes.begin(), d.Shapes.end(), [](const PhaseShape& s) {
        return s.Kind == PhaseShapeKind::Line && s.Width > 2;
    });
}

TEST_F(PhaseWindowTest, TheItemFollowsTheGivenOnesAndOpensOneWindowBeside) {
    StartWindow();
    QStringList items;
    for (QAction* item : window->Menu().Excuter1->actions())
        items << item->text();
    EXPECT_EQ(items, (QStringList{"Pas à pas", "Continu", "Manoeuvrer", "Diagramme des phases"}));

    window->Menu().Diagrammedesphases1->trigger();
    window->Menu().Diagrammedesphases1->trigger();
    const QList<PhaseWindow*> opened = window->findChildren<PhaseWindow*>();
    ASSERT_EQ(opened.size(), 1);
    PhaseWindow& phases = *opened.front();
    EXPECT_TRUE(phases.isVisible());
    EXPECT_TRUE(phases.isWindow());
    EXPECT_FALSE(phases.isModal());
    EXPECT_EQ(phases.windowTitle(), "Diagramme des phases");
    // Beside the main window where the screen has room, else over it: on the screen either way.
    EXPECT_TRUE(window->screen()->availableGeometry().contains(phases.frameGeometry()));
    EXPECT_EQ(phases.SaveButton().text(), "Enregistrer...");
    EXPECT_EQ(RodSegments(phases.Diagram()), 0);  // no run yet
    EXPECT_TRUE(window->State().RunRecorded);

    // Closed, it is gone and no longer listens; the next one opens afresh.
    phases.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window->findChildren<PhaseWindow*>().isEmpty());
    EXPECT_FALSE(window->State().RunRecorded);
    window->Menu().Diagrammedesphases1->trigger();
    EXPECT_EQ(window->findChildren<PhaseWindow*>().size(), 1);
}

// With the main window filling the screen, as it starts, the diagram still opens on the screen.
TEST_F(PhaseWindowTest, OpensOnTheScreenWhenTheMainWindowFillsIt) {
    StartWindow();
    const QRect room = window->screen()->availableGeometry();
    window->setGeometry(room);
    window->Menu().Diagrammedesphases1->trigger();
    const QList<PhaseWindow*> opened = window->findChildren<PhaseWindow*>();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(room.contains(opened.front()->frameGeometry()));
}

TEST_F(PhaseWindowTest, ARunRedrawsItAtEachStepAndItSavesWhatItShows) {
    StartWindow();
    auto doc = EmptyDocument();
    const auto path = std::filesystem::path(ZARN_EXAMPLES_DIR) / "verin-simple-effet.json";
    ASSERT_TRUE(ReadDiagramJson(ReadText(path.string()), *doc));
    doc->Valves[1].SpoolPosition = 2;  // every clock step extends the rod
    ShowDocument(*doc);
    window->Menu().Diagrammedesphases1->trigger();
    PhaseWindow& phases = *window->findChild<PhaseWindow*>();

    // The clock at (20, 30) is pixel (22, 33) at the start-up zoom 1.1.
    const auto clickClock = [this] {
        SendMouse(QEvent::MouseButtonPress, Qt::LeftButton, 22, 33);
        SendMouse(QEvent::MouseButtonRelease, Qt::LeftButton, 22, 33);
    };
    QTimer::singleShot(50, window.get(), clickClock);
    QTimer::singleShot(600, window.get(), clickClock);
    std::vector<long> seenWhileRunning;
    QElapsedTimer clock;
    QTimer watch;
    watch.callOnTimeout(window.get(), [&] {
        if (window->State().Input.Busy) seenWhileRunning.push_back(RodSegments(phases.Diagram()));
        if (window->State().Doc.Cylinders[1].RodPosition >= 4 || clock.elapsed() > 10000)
            window->Menu().sortir1->trigger();
    });
    watch.start(100);
    clock.start();
    window->Menu().Anime1->trigger();

    EXPECT_EQ(window->State().Doc.Cylinders[1].RodPosition, 4);
    ASSERT_FALSE(seenWhileRunning.empty());
    EXPECT_NE(std::find(seenWhileRunning.begin(), seenWhileRunning.end(), 1),
              seenWhileRunning.end())
        << "drawn after the first step, while the run waited for the second";
    EXPECT_EQ(RodSegments(phases.Diagram()), 2);
    EXPECT_TRUE(phases.isVisible());

    TempDir dir;
    ASSERT_TRUE(phases.SaveTo(QString::fromStdString(dir.File("phases.svg"))));
    EXPECT_EQ(ReadText(dir.File("phases.svg")), PhaseDiagramSvg(phases.Diagram()));
    ASSERT_TRUE(phases.SaveTo(QString::fromStdString(dir.File("phases.png"))));
    EXPECT_EQ(QImage(QString::fromStdString(dir.File("phases.png"))).size(),
              QSize(phases.Diagram().Width, phases.Diagram().Height));
}

}  // namespace
}  // namespace zarn::test
