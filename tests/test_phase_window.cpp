// "Diagramme des phases" in the real window: the item last in "Exécuter" opens
// one tool window above the main one, which a run redraws at each step while it
// waits for the clock, and which follows the document.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/phase_window.h"
#include "document/constructors.h"
#include "document/diagram_file.h"
#include "document/json_codec.h"
#include "drawing/primitives.h"
#include "fixtures.h"
#include "simulation/phase_history.h"
#include "test_main_window_helpers.h"

namespace zarn::test {
namespace {

using PhaseWindowTest = MainWindowTest;

long RodSegments(const PhaseDiagram& d) {
    return std::count_if(d.Shapes.begin(), d.Shapes.end(), [](const PhaseShape& s) {
        return s.Kind == PhaseShapeKind::Line && s.Width > 2;
    });
}

bool ShowsNoRun(const PhaseDiagram& d) {
    return std::any_of(d.Shapes.begin(), d.Shapes.end(), [](const PhaseShape& s) {
        return s.Text == "Aucune exécution enregistrée";
    });
}

PhaseWindow& OpenPhases(MainWindow& window) {
    window.Menu().Diagrammedesphases1->trigger();
    PhaseWindow* phases = window.findChild<PhaseWindow*>();
    EXPECT_NE(phases, nullptr);
    return *phases;
}

// Runs "Pas à pas" on the shown document. Once the first click on the clock has made one step
// and the run waits for the next, `each` is called every 100 ms, the run going on in between,
// until it returns true; then "Retour" ends the run.
void RunOneStepThen(MainWindow& window, const std::function<bool()>& each) {
    // The clock at (20, 30) is pixel (22, 33) at the start-up zoom 1.1.
    QTimer::singleShot(50, &window, [&window] {
        DrawingSurface& surface = window.Surface();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const QPointF at(22, 33);
            QMouseEvent event(type, at, surface.mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(&surface, &event);
        }
    });
    bool stepped = false, done = false;
    QElapsedTimer clock;
    QTimer watch;
    watch.callOnTimeout(&window, [&] {
        const Session& s = window.State();
        if (!stepped) stepped = s.LastRun && s.LastRun->LastStep() >= 1;
        if (stepped && !done) done = each();
        if (done || clock.elapsed() > 15000) window.Menu().sortir1->trigger();
    });
    watch.start(100);
    clock.start();
    window.Menu().Anime1->trigger();
    EXPECT_TRUE(done) << "the run never made its first step";
}

TEST_F(PhaseWindowTest, TheItemFollowsTheGivenOnesAndOpensOneToolWindowAboveTheMainOne) {
    StartWindow();
    QStringList items;
    for (QAction* item : window->Menu().Excuter1->actions())
        items << item->text();
    EXPECT_EQ(items, (QStringList{"Pas à pas", "Continu", "Manoeuvrer", "Remise à zéro",
                                  "Diagramme des phases"}));

    window->Menu().Diagrammedesphases1->trigger();
    window->Menu().Diagrammedesphases1->trigger();
    const QList<PhaseWindow*> opened = window->findChildren<PhaseWindow*>();
    ASSERT_EQ(opened.size(), 1);
    PhaseWindow& phases = *opened.front();
    EXPECT_TRUE(phases.isVisible());
    EXPECT_FALSE(phases.isModal());
    // A tool window of the main one: the window manager keeps it above it.
    EXPECT_EQ(phases.windowType(), Qt::Tool);
    ASSERT_NE(phases.windowHandle(), nullptr);
    EXPECT_EQ(phases.windowHandle()->transientParent(), window->windowHandle());
    EXPECT_EQ(phases.windowTitle(), "Diagramme des phases");
    EXPECT_TRUE(window->screen()->availableGeometry().contains(phases.frameGeometry()));
    EXPECT_EQ(phases.SaveButton().text(), "Enregistrer...");
    EXPECT_EQ(RodSegments(phases.Diagram()), 0);  // no run yet
    EXPECT_TRUE(window->State().RunHistoryChanged);

    // Closed, it is gone and no longer listens; the next one opens afresh.
    phases.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window->findChildren<PhaseWindow*>().isEmpty());
    EXPECT_FALSE(window->State().RunHistoryChanged);
    window->Menu().Diagrammedesphases1->trigger();
    EXPECT_EQ(window->findChildren<PhaseWindow*>().size(), 1);
}

// With the main window filling the screen, as it starts, the diagram goes along the bottom of the
// screen, as large as what it shows and no larger, and never over more than half the screen.
TEST_F(PhaseWindowTest, OverAFullScreenWindowItCoversOnlyWhatItNeedsAtTheBottom) {
    const struct {
        const char* name;
        int runSteps;
    } cases[] = {{"before any run", 0}, {"after a run of three steps", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window = std::make_unique<MainWindow>();
        window->show();
        StartWindow();
        const QRect room = window->screen()->availableGeometry();
        window->setGeometry(room);
        auto doc = ExtendingCylinder();
        ShowDocument(*doc);
        if (c.runSteps > 0) {
            auto run = std::make_shared<RunHistory>();
            run->Start(*doc);
            for (int i = 0; i < c.runSteps; ++i)
                run->Record(*doc);
            window->State().LastRun = run;
        }
        PhaseWindow& phases = OpenPhases(*window);
        QCoreApplication::processEvents();
        const QRect frame = phases.frameGeometry();
        EXPECT_TRUE(room.contains(frame));
        EXPECT_LE(frame.height(), room.height() / 2);
        EXPECT_LE(room.bottom() - frame.bottom(), 40) << "along the bottom of the screen";
        // The whole diagram shows, without scroll bars and without room to spare.
        const QScrollArea* scroll = phases.findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        EXPECT_EQ(scroll->viewport()->size(),
                  QSize(phases.Diagram().Width, phases.Diagram().Height));
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    }
}

// Along the bottom it takes the side where the drawing leaves room.
TEST_F(PhaseWindowTest, AlongTheBottomItKeepsClearOfTheDrawing) {
    for (const bool inkOnTheLeft : {true, false}) {
        SCOPED_TRACE(inkOnTheLeft ? "drawing on the left" : "drawing on the right");
        window = std::make_unique<MainWindow>();
        window->show();
        StartWindow();
        const QRect room = window->screen()->availableGeometry();
        window->setGeometry(room);
        QCoreApplication::processEvents();
        Session& s = window->State();
        s.Draw.ZoomFactor = 1.0f;
        // The lower half of the drawing surface, on one side, inked line by line.
        const QWidget& surface = window->Surface();
        const int half = surface.width() / 2;
        const QRect ink(inkOnTheLeft ? 0 : half, surface.height() / 2, half, surface.height() / 2);
        SetInk(s.Draw, kBlack);
        for (int y = ink.top(); y <= ink.bottom(); ++y)
            DrawLine(s.Draw, float(ink.left()), float(y), float(ink.right()), float(y));
        PhaseWindow& phases = OpenPhases(*window);
        QCoreApplication::processEvents();
        const QRect inkOnScreen(surface.mapToGlobal(ink.topLeft()), ink.size());
        EXPECT_FALSE(phases.frameGeometry().intersects(inkOnScreen))
            << "phases at " << phases.frameGeometry().x() << ", ink from " << inkOnScreen.x();
        EXPECT_LE(room.bottom() - phases.frameGeometry().bottom(), 40);
    }
}

// A run that goes on widens the diagram: the window follows it along the bottom, unless the user
// has sized it.
TEST_F(PhaseWindowTest, ItGrowsWithTheRunUntilTheUserSizesIt) {
    StartWindow();
    const QRect room = window->screen()->availableGeometry();
    window->setGeometry(room);
    auto doc = ExtendingCylinder();
    ShowDocument(*doc);
    auto run = std::make_shared<RunHistory>();
    run->Start(*doc);
    window->State().LastRun = run;
    PhaseWindow& phases = OpenPhases(*window);
    const QRect before = phases.frameGeometry();
    for (int i = 0; i < 4; ++i)
        run->Record(*doc);
    window->State().RunHistoryChanged();
    QCoreApplication::processEvents();
    const QRect after = phases.frameGeometry();
    EXPECT_GT(after.width(), before.width());
    EXPECT_EQ(after.left(), before.left());
    EXPECT_EQ(after.bottom(), before.bottom());
    const QScrollArea* scroll = phases.findChild<QScrollArea*>();
    EXPECT_EQ(scroll->viewport()->size(), QSize(phases.Diagram().Width, phases.Diagram().Height));

    phases.resize(300, 200);
    run->Record(*doc);
    window->State().RunHistoryChanged();
    QCoreApplication::processEvents();
    EXPECT_EQ(phases.size(), QSize(300, 200)) << "the size the user gave stays";
}

// "Nouveau" and "Ouvrir..." replace the diagram, and with it the run it showed; an open that
// fails keeps both.
TEST_F(PhaseWindowTest, ANewOrOpenedDiagramClearsItAndAFailedOpenKeepsIt) {
    TempDir dir;
    DocumentState other;
    other.Doc = *SampleDiagram();
    ASSERT_TRUE(SaveDiagram(other, dir.File("autre.zrw")));
    WriteAll(dir.File("abime.zrw"), {1, 0, 2});
    const struct {
        const char* name;
        QAction* MainMenu::*item;
        std::vector<DialogScript::Answer> answers;
        bool cleared;
    } cases[] = {
        {"Nouveau", &MainMenu::Nouveau1, {}, true},
        {"Ouvrir...", &MainMenu::Ouvrir1, {ChooseFile(dir.File("autre.zrw"))}, true},
        {"Ouvrir... a damaged file",
         &MainMenu::Ouvrir1,
         {ChooseFile(dir.File("abime.zrw")), Dismiss()},
         false},
        {"Ouvrir... cancelled", &MainMenu::Ouvrir1, {Dismiss()}, false},
    };
    StartWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session& s = window->State();
        s.Modified = false;
        ShowDocument(*ExtendingCylinder());
        auto run = std::make_shared<RunHistory>();
        run->Start(s.Doc);
        run->Record(s.Doc);
        s.LastRun = run;
        PhaseWindow& phases = OpenPhases(*window);
        phases.Refresh();
        ASSERT_FALSE(ShowsNoRun(phases.Diagram()));
        const int shownHeight = phases.Diagram().Height;
        {
            DialogScript script(c.answers);
            (window->Menu().*c.item)->trigger();
        }
        EXPECT_EQ(s.LastRun == nullptr, c.cleared);
        EXPECT_EQ(ShowsNoRun(phases.Diagram()), c.cleared);
        if (!c.cleared) {
            EXPECT_EQ(phases.Diagram().Height, shownHeight);
        }
    }
}

// While "Pas à pas" waits for the clock, "Exécuter" still offers the item; opening the window
// shows the run as it stands and changes nothing in it.
TEST_F(PhaseWindowTest, ItOpensWhileARunWaitsAndChangesNothing) {
    StartWindow();
    ShowDocument(*ExtendingCylinder());
    const MainMenu& menu = window->Menu();
    bool reachable = false, othersLocked = false, unchanged = false;
    long segments = -1;
    RunOneStepThen(*window, [&] {
        reachable =
            menu.Excuter1->menuAction()->isEnabled() && menu.Diagrammedesphases1->isEnabled();
        othersLocked =
            !menu.Anime1->isEnabled() && !menu.Continu1->isEnabled() && !menu.RAZ1->isEnabled();
        const Session& s = window->State();
        const std::vector<std::uint8_t> before = EncodeDiagram(s.Doc);
        const std::shared_ptr<RunHistory> run = s.LastRun;
        menu.Diagrammedesphases1->trigger();
        QCoreApplication::processEvents();
        unchanged = EncodeDiagram(s.Doc) == before && s.LastRun == run &&
                    s.LastRun->LastStep() == 1 && s.Input.Busy == 1 && !s.Modified;
        if (auto* phases = window->findChild<PhaseWindow*>())
            segments = RodSegments(phases->Diagram());
        return true;
    });
    EXPECT_TRUE(reachable);
    EXPECT_TRUE(othersLocked);
    EXPECT_TRUE(unchanged);
    EXPECT_EQ(segments, 1) << "the run's first step";
}

// A sequence written on the diagram is shown under the title while the run goes on, in a window
// sized to the diagram that holds it.
TEST_F(PhaseWindowTest, ARunShowsTheSequenceWrittenOnTheDiagramAsItGoes) {
    StartWindow();
    const QRect room = window->screen()->availableGeometry();
    window->setGeometry(room);
    auto doc = ExtendingCylinder();
    AddTextLabel(*doc, 600, 500, "A+ A-", 1);
    ShowDocument(*doc);
    PhaseWindow& phases = OpenPhases(*window);
    QCoreApplication::processEvents();
    std::vector<std::string> texts;
    QSize viewport, shown;
    RunOneStepThen(*window, [&] {
        QCoreApplication::processEvents();
        for (const PhaseShape& s : phases.Diagram().Shapes)
            if (s.Kind == PhaseShapeKind::Text) texts.push_back(s.Text);
        viewport = phases.findChild<QScrollArea*>()->viewport()->size();
        shown = QSize(phases.Diagram().Width, phases.Diagram().Height);
        return true;
    });
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[1], "Séquence attendue : A+ A\u2212");
    EXPECT_EQ(texts[2], "En attente du premier mouvement (2 attendus).");
    EXPECT_EQ(viewport, shown);
}

// Presses on the phase window's scroll bar and its "Enregistrer..." button, each held long enough
// for the held click of the clock, while the run waits with its clock last clicked: the run stays
// where it was.
TEST_F(PhaseWindowTest, PressesInItNeverReachTheRun) {
    StartWindow();
    ShowDocument(*ExtendingCylinder());
    PhaseWindow& phases = OpenPhases(*window);
    // Small enough for scroll bars.
    phases.resize(200, 160);
    QCoreApplication::processEvents();
    QScrollBar* bar = phases.findChild<QScrollArea*>()->horizontalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    QWindow* handle = phases.windowHandle();
    // Sent as the window system sends them, so that the application sees the button held.
    const auto pointOf = [&phases](QWidget& widget) {
        return widget.mapTo(&phases, widget.rect().center());
    };
    // Each press is held for a second, the run waiting meanwhile: long enough for the held click.
    enum class Stage { First, OnBar, OnButton, Released } stage = Stage::First;
    QElapsedTimer held;
    int rodBefore = -1, rodAfter = -1, stepsAfter = -1;
    RunOneStepThen(*window, [&] {
        Session& s = window->State();
        switch (stage) {
            case Stage::First:
                rodBefore = s.Doc.Cylinders[1].RodPosition;
                QTest::mousePress(handle, Qt::LeftButton, {}, pointOf(*bar));
                stage = Stage::OnBar;
                held.start();
                return false;
            case Stage::OnBar:
                if (held.elapsed() < 1000) return false;
                QTest::mouseRelease(handle, Qt::LeftButton, {}, pointOf(*bar));
                QTest::mousePress(handle, Qt::LeftButton, {}, pointOf(phases.SaveButton()));
                stage = Stage::OnButton;
                held.start();
                return false;
            case Stage::OnButton: {
                if (held.elapsed() < 1000) return false;
                DialogScript script({Dismiss()});
                QTest::mouseRelease(handle, Qt::LeftButton, {}, pointOf(phases.SaveButton()));
                stage = Stage::Released;
                held.start();
                return false;
            }
            case Stage::Released:
                if (held.elapsed() < 300) return false;
                break;
        }
        rodAfter = s.Doc.Cylinders[1].RodPosition;
        stepsAfter = s.LastRun->LastStep();
        return true;
    });
    EXPECT_GE(rodBefore, 0);
    EXPECT_EQ(rodAfter, rodBefore);
    EXPECT_EQ(stepsAfter, 1);
}

// "Enregistrer..." opens beside the diagram's file, or where the dialog would anyway while the
// diagram has none.
TEST_F(PhaseWindowTest, ItsSaveDialogOpensInTheDiagramsFolder) {
    TempDir dir;
    const QString folder = QFile::decodeName(dir.Path().string().c_str());
    const struct {
        const char* name;
        std::string diagramFile;
        QString opensIn;
    } cases[] = {
        {"a diagram with a file", dir.File("circuit.zrw"), QDir(folder).absolutePath()},
        {"a diagram without one", "", QDir::currentPath()},
    };
    StartWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window->State().DiagramFile = c.diagramFile;
        window->State().DocumentPath = dir.File("ailleurs/Temporaire.bmp");
        PhaseWindow& phases = OpenPhases(*window);
        QString shown;
        {
            DialogScript script({[&shown](QDialog& dialog) {
                if (auto* files = qobject_cast<QFileDialog*>(&dialog))
                    shown = files->directory().absolutePath();
                dialog.reject();
            }});
            phases.SaveButton().click();
        }
        EXPECT_EQ(shown, c.opensIn);
    }
}

TEST_F(PhaseWindowTest, ARunRedrawsItAtEachStepAndItSavesWhatItShows) {
    StartWindow();
    ShowDocument(*ExtendingCylinder());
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
