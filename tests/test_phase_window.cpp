// "Diagramme des phases" in the real window: the item last in "Exécuter" opens
// one tool window above the main one, which a run redraws at each step while it
// waits for the clock, and which follows the document.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMenuBar>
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
#include "document/coordinates.h"
#include "document/diagram_file.h"
#include "document/json_codec.h"
#include "drawing/primitives.h"
#include "editing/pick_element.h"
#include "fixtures.h"
#include "simulation/phase_history.h"
#include "test_main_window_helpers.h"

namespace zarn::test {
namespace {

class PhaseWindowTest : public MainWindowTest {
  protected:
    // A fresh window filling the screen, showing the cycle example at half size, shifted by
    // (dx, dy) diagram units; the screen's room.
    QRect FullScreenCycle(float dx, float dy) {
        window = std::make_unique<MainWindow>();
        window->show();
        StartWindow();
        const QRect room = window->screen()->availableGeometry();
        window->setGeometry(room);
        QCoreApplication::processEvents();
        window->State().Draw.ZoomFactor = 0.5f;
        auto doc = ExampleDiagram("cycle-aller-retour.json");
        ShiftDocument(*doc, Axis::X, dx);
        ShiftDocument(*doc, Axis::Y, dy);
        ShowDocument(*doc);
        return room;
    }
};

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

// The elements the surface shows, on the screen, as the phase window has to keep clear of them.
std::vector<QRect> BodiesOnScreen(MainWindow& window) {
    const QRect surface(window.Surface().mapToGlobal(QPoint(0, 0)), window.Surface().size());
    std::vector<QRect> bodies;
    for (const QRect& body : ElementBodies(window.State())) {
        const QRect shown = body.translated(surface.topLeft()).intersected(surface);
        if (!shown.isEmpty()) bodies.push_back(shown);
    }
    return bodies;
}

// Over a main window that fills the screen, it opens where it hides no element, the menu or the
// prompt, whichever part of the screen the drawing leaves free; a click on "Départ cycle" reaches
// the run. The cycle example, at half size, is shifted into a corner of the surface.
TEST_F(PhaseWindowTest, ItOpensWhereItHidesNoElementOfTheDiagram) {
    const struct {
        const char* name;
        float dx, dy;
    } cases[] = {
        {"the drawing at the top left", 0, 0},
        {"the drawing at the top right", 900, 0},
        {"the drawing at the bottom right", 900, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect room = FullScreenCycle(c.dx, c.dy);
        PhaseWindow& phases = OpenPhases(*window);
        QCoreApplication::processEvents();
        const QRect frame = phases.frameGeometry();
        EXPECT_TRUE(room.contains(frame));
        const std::vector<QRect> bodies = BodiesOnScreen(*window);
        ASSERT_GE(bodies.size(), 10u);
        for (const QRect& body : bodies)
            EXPECT_FALSE(frame.intersects(body)) << "hides " << body.x() << ", " << body.y() << " ("
                                                 << body.width() << " x " << body.height() << ")";
        for (const QWidget* bar :
             {static_cast<QWidget*>(window->menuBar()), static_cast<QWidget*>(&window->Prompt())})
            EXPECT_FALSE(frame.intersects(QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size())));
        // "Départ cycle", the first device, where a click in the run aims at it.
        const SignalDeviceRecord& start = window->State().Doc.SignalDevices[1];
        const float zoom = window->State().Draw.ZoomFactor;
        const QPoint aim(int(start.X * zoom), int(start.Y * zoom));
        EXPECT_EQ(
            HitTest(window->State(), PickMode::Execution, float(aim.x()), float(aim.y())).Kind,
            ElementKind::SignalDevice);
        EXPECT_EQ(QApplication::widgetAt(window->Surface().mapToGlobal(aim)), &window->Surface());
    }
}

// Another diagram opened moves the window clear of it, unless the user put it somewhere.
TEST_F(PhaseWindowTest, AnotherDiagramOpenedMovesItClearUnlessTheUserPutIt) {
    TempDir dir;
    DocumentState small;
    small.Doc = *ExtendingCylinder();
    // Low on the surface, where the window stands for the first diagram.
    ShiftDocument(small.Doc, Axis::Y, 300);
    ASSERT_TRUE(SaveDiagram(small, dir.File("petit.zrw")));
    for (const bool userPut : {false, true}) {
        SCOPED_TRACE(userPut ? "put by the user" : "placed");
        // First a diagram over the bottom right, which sends the window to the left.
        const QRect room = FullScreenCycle(900, 500);
        PhaseWindow& phases = OpenPhases(*window);
        QCoreApplication::processEvents();
        const QRect put(room.left() + 10, room.top() + 60, 300, 200);
        if (userPut) {
            phases.move(put.topLeft());
            phases.resize(put.size());
            QCoreApplication::processEvents();
        }
        {
            DialogScript script({ChooseFile(dir.File("petit.zrw"))});
            window->Menu().Ouvrir1->trigger();
        }
        QCoreApplication::processEvents();
        ASSERT_EQ(window->State().DiagramFile, dir.File("petit.zrw"));
        const QRect frame = phases.frameGeometry();
        if (userPut) {
            EXPECT_EQ(QRect(frame.topLeft(), phases.size()), put);
        } else {
            for (const QRect& body : BodiesOnScreen(*window))
                EXPECT_FALSE(frame.intersects(body));
        }
    }
}

// A run that goes on widens the diagram: the window keeps its width and shows the last step,
// unless the user scrolled back; where the user puts it and sizes it, it stays, and so does the
// next one opened.
TEST_F(PhaseWindowTest, ItKeepsItsSizeFollowsTheLastStepAndStaysWhereTheUserPutsIt) {
    StartWindow();
    const QRect room = window->screen()->availableGeometry();
    window->setGeometry(room);
    auto doc = ExtendingCylinder();
    ShowDocument(*doc);
    auto run = std::make_shared<RunHistory>();
    run->Start(*doc);
    window->State().LastRun = run;
    PhaseWindow* phases = &OpenPhases(*window);
    QCoreApplication::processEvents();
    const QRect before = phases->frameGeometry();
    const QScrollBar* across = phases->findChild<QScrollArea*>()->horizontalScrollBar();
    const auto steps = [&](int count) {
        for (int i = 0; i < count; ++i)
            run->Record(*doc);
        window->State().RunHistoryChanged();
        QCoreApplication::processEvents();
    };
    steps(40);
    EXPECT_EQ(phases->frameGeometry(), before);
    EXPECT_GT(phases->Diagram().Width, phases->width());
    EXPECT_GT(across->maximum(), 0);
    EXPECT_EQ(across->value(), across->maximum()) << "the last step in sight";
    // Scrolled across, the view keeps the header and the rows' captions as the diagram has them.
    const PhaseDiagram& shown = phases->Diagram();
    const QImage view = phases->findChild<QScrollArea*>()->viewport()->grab().toImage();
    const QImage whole = PhaseDiagramImage(shown).convertToFormat(view.format());
    const QRect header(0, 0, view.width(), shown.GridTop);
    const QRect captions(0, shown.GridTop, shown.GridLeft - 8, view.height() - shown.GridTop);
    for (const QRect& kept : {header, captions})
        EXPECT_EQ(view.copy(kept), whole.copy(kept));

    phases->findChild<QScrollArea*>()->horizontalScrollBar()->setValue(0);
    steps(1);
    EXPECT_EQ(across->value(), 0) << "where the user scrolled";

    const QRect put(room.left() + 30, room.top() + 40, 320, 220);
    phases->move(put.topLeft());
    phases->resize(put.size());
    QCoreApplication::processEvents();
    steps(3);
    EXPECT_EQ(QRect(phases->frameGeometry().topLeft(), phases->size()), put);

    phases->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    phases = &OpenPhases(*window);
    QCoreApplication::processEvents();
    EXPECT_EQ(QRect(phases->frameGeometry().topLeft(), phases->size()), put)
        << "the next one where the user put the last";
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
        QString title;
    } cases[] = {
        {"Nouveau", &MainMenu::Nouveau1, {}, true, "Diagramme des phases"},
        {"Ouvrir...",
         &MainMenu::Ouvrir1,
         {ChooseFile(dir.File("autre.zrw"))},
         true,
         "Diagramme des phases \u2014 autre.zrw"},
        {"Ouvrir... a damaged file",
         &MainMenu::Ouvrir1,
         {ChooseFile(dir.File("abime.zrw")), Dismiss()},
         false,
         "Diagramme des phases \u2014 autre.zrw"},
        {"Ouvrir... cancelled",
         &MainMenu::Ouvrir1,
         {Dismiss()},
         false,
         "Diagramme des phases \u2014 autre.zrw"},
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
        EXPECT_EQ(phases.windowTitle(), c.title);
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

// A sequence written on the diagram is shown under the title as soon as the window opens, before
// any run, and while the run goes on; only a run recorded can be saved.
TEST_F(PhaseWindowTest, ItShowsTheSequenceWrittenOnTheDiagramBeforeAndDuringARun) {
    StartWindow();
    auto doc = ExtendingCylinder();
    AddTextLabel(*doc, 600, 500, "A+ A-", 1);
    ShowDocument(*doc);
    PhaseWindow& phases = OpenPhases(*window);
    QCoreApplication::processEvents();
    const auto texts = [&phases] {
        std::vector<std::string> shown;
        for (const PhaseShape& s : phases.Diagram().Shapes)
            if (s.Kind == PhaseShapeKind::Text) shown.push_back(s.Text);
        return shown;
    };
    const std::vector<std::string> before = texts();
    const bool savableBefore = phases.SaveButton().isEnabled();
    std::vector<std::string> during;
    bool savableDuring = false;
    RunOneStepThen(*window, [&] {
        QCoreApplication::processEvents();
        during = texts();
        savableDuring = phases.SaveButton().isEnabled();
        return true;
    });
    for (const auto& shown : {before, during}) {
        ASSERT_GE(shown.size(), 3u);
        EXPECT_EQ(shown[1], "Séquence attendue : A+ A\u2212");
        EXPECT_EQ(shown[2], "En attente du premier mouvement (2 attendus).");
    }
    EXPECT_FALSE(savableBefore);
    EXPECT_TRUE(savableDuring);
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
// diagram has none, and proposes a name after the diagram's; the title names its file.
TEST_F(PhaseWindowTest, ItsSaveDialogOpensInTheDiagramsFolderWithANameAfterIt) {
    TempDir dir;
    const QString folder = QFile::decodeName(dir.Path().string().c_str());
    const struct {
        const char* name;
        std::string diagramFile;
        QString opensIn, proposed, title;
    } cases[] = {
        {"a diagram with a file", dir.File("cycle-aller-retour.zrw"), QDir(folder).absolutePath(),
         "cycle-aller-retour-phases.svg", "Diagramme des phases \u2014 cycle-aller-retour.zrw"},
        {"a diagram without one", "", QDir::currentPath(), "phases.svg", "Diagramme des phases"},
    };
    StartWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session& s = window->State();
        s.DiagramFile = c.diagramFile;
        s.DocumentPath = dir.File("ailleurs/Temporaire.bmp");
        s.LastRun = std::make_shared<RunHistory>();
        s.LastRun->Start(s.Doc);
        PhaseWindow& phases = OpenPhases(*window);
        phases.Refresh();
        EXPECT_EQ(phases.windowTitle(), c.title);
        QString shown, name;
        {
            DialogScript script({[&](QDialog& dialog) {
                if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
                    shown = files->directory().absolutePath();
                    name = QFileInfo(files->selectedFiles().value(0)).fileName();
                }
                dialog.reject();
            }});
            phases.SaveButton().click();
        }
        EXPECT_EQ(shown, c.opensIn);
        EXPECT_EQ(name, c.proposed);
    }
}

// The title and the proposed name as the diagram's file gives them.
TEST(PhaseWindowNames, TheTitleAndTheProposedNameComeFromTheDiagramsFile) {
    const struct {
        std::string diagramFile;
        QString title, proposed;
    } cases[] = {
        {"", "Diagramme des phases", "phases.svg"},
        {"classe/eleve-1/cycle.zrw", "Diagramme des phases \u2014 cycle.zrw", "cycle-phases.svg"},
        {"tp.2.zrw", "Diagramme des phases \u2014 tp.2.zrw", "tp.2-phases.svg"},
        {"sans-extension", "Diagramme des phases \u2014 sans-extension",
         "sans-extension-phases.svg"},
        {".zrw", "Diagramme des phases \u2014 .zrw", "phases.svg"},
        // Qt would take "[*]" for the place of its modified mark; a terminal's escape is shown.
        {"a[*]\x1b.zrw", "Diagramme des phases \u2014 a[*][*]\\u001B.zrw", "a[*]\x1b-phases.svg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.diagramFile);
        EXPECT_EQ(PhaseWindowTitle(c.diagramFile), c.title);
        EXPECT_EQ(PhaseFileName(c.diagramFile), c.proposed);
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
