// Saving, undo and the wheel in the real window: "Enregistrer", "Annuler" and "Rétablir" in
// "Fichier" with their shortcuts, the editing commands as undo steps, and the mouse wheel over the
// drawing.
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWheelEvent>
#include <filesystem>
#include <optional>

#include "document/constructors.h"
#include "document/diagram_file.h"
#include "drawing/primitives.h"
#include "fixtures.h"
#include "session/commands.h"
#include "test_main_window_helpers.h"

namespace zarn::test {
namespace {

using SaveUndoAndWheel = MainWindowTest;

// The captions are compared as a whole list, so a new, renamed or moved item has to be entered
// here too. Separators are written as "--" to keep the groups visible in the comparison.
TEST_F(SaveUndoAndWheel, FichierHoldsSavingUndoAndPrintingAmongTheFileItems) {
    StartWindow();
    QStringList captions;
    for (QAction* item : window->Menu().Fichier1->actions())
        captions << (item->isSeparator() ? QStringLiteral("--") : item->text());
    EXPECT_EQ(captions, QStringList({"Nouveau", "Ouvrir...", "Enregistrer", "Enregistrer sous...",
                                     "--", "Annuler", "Rétablir", "--", "Noir et blanc", "Couleur",
                                     "Presse papier", "Sauver l'écran (.Jpg)",
                                     "Sauver l'écran (.EMF)", "Sauver l'écran (.SVG)",
                                     "Mspaint (.Bmp) (Pour imprimer)", "Imprimer...", "Quitter"}));
    const MainMenu& m = window->Menu();
    EXPECT_EQ(m.Enregistrer1->shortcuts(), QList<QKeySequence>({QKeySequence("Ctrl+S")}));
    EXPECT_EQ(m.Annuler1->shortcuts(), QList<QKeySequence>({QKeySequence("Ctrl+Z")}));
    // Redo answers to two shortcuts, and their order counts in the comparison.
    EXPECT_EQ(m.Retablir1->shortcuts(),
              QList<QKeySequence>({QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}));
}

// Follows one edit through the history: placed, undone, redone, then forgotten by "Nouveau". At
// each stage the enabled state of the two items must agree with what the history can do.
TEST_F(SaveUndoAndWheel, AnnulerAndRetablirFollowTheHistoryAndTheLock) {
    StartWindow();
    Session& s = window->State();
    const MainMenu& m = window->Menu();
    EXPECT_FALSE(m.Annuler1->isEnabled());
    EXPECT_FALSE(m.Retablir1->isEnabled());
    EXPECT_TRUE(m.Enregistrer1->isEnabled());

    // The palette's power junction, placed at (200, 150) from the menu item, makes a step.
    const auto click = [this](int x, int y) {
        SendMouse(QEvent::MouseButtonPress, Qt::LeftButton, x, y);
        SendMouse(QEvent::MouseButtonRelease, Qt::LeftButton, x, y);
    };
    bool undoLocked = false;
    // Triggering "Composant" below does not return until the command ends, so the clicks that
    // finish it are scheduled beforehand and run inside its wait.
    QTimer::singleShot(50, window.get(), [&] {
        // While the palette is shown, neither way of the history can be taken.
        undoLocked = !m.Annuler1->isEnabled() && !m.Retablir1->isEnabled();
        // Triggering a disabled action does nothing, so this must neither undo nor disturb the
        // palette.
        m.Annuler1->trigger();
        // The palette is aimed at in drawing coordinates: 680 and 460 times the zoom 1.1 give 748
        // and 506.
        click(ToPixel(680, 1.1f), ToPixel(460, 1.1f));
        // A second delay lets the command take the palette choice and wait again before the
        // pointer moves to the place and clicks there.
        QTimer::singleShot(50, window.get(), [&] {
            SendMouse(QEvent::MouseMove, Qt::NoButton, 200, 150);
            click(200, 150);
        });
    });
    window->Menu().Composant1->trigger();
    EXPECT_TRUE(undoLocked);
    // The rest of the test undoes and redoes this one junction, so it stops here if the placing
    // failed.
    ASSERT_EQ(s.Doc.PowerJunctions.Count, 1);
    EXPECT_TRUE(m.Annuler1->isEnabled());
    EXPECT_FALSE(m.Retablir1->isEnabled());

    // Cleared so that the check below shows the undo itself marking the document as changed.
    s.Modified = false;
    window->Menu().Annuler1->trigger();
    EXPECT_EQ(s.Doc.PowerJunctions.Count, 0);
    EXPECT_TRUE(s.Modified);
    EXPECT_FALSE(m.Annuler1->isEnabled());
    EXPECT_TRUE(m.Retablir1->isEnabled());

    window->Menu().Retablir1->trigger();
    EXPECT_EQ(s.Doc.PowerJunctions.Count, 1);
    EXPECT_TRUE(m.Annuler1->isEnabled());
    EXPECT_FALSE(m.Retablir1->isEnabled());

    {
        // Their shortcuts would reach them inside the locked menu, so they are off themselves.
        CommandScope command(s, window->Host());
        EXPECT_FALSE(m.Annuler1->isEnabled());
        EXPECT_FALSE(m.Retablir1->isEnabled());
        EXPECT_FALSE(m.Enregistrer1->isEnabled());
    }
    EXPECT_TRUE(m.Annuler1->isEnabled());

    // With unsaved work "Nouveau" would ask first, and no script is here to answer.
    s.Modified = false;
    window->Menu().Nouveau1->trigger();
    EXPECT_FALSE(m.Annuler1->isEnabled());
    EXPECT_FALSE(s.Edits.CanUndo());
}

TEST_F(SaveUndoAndWheel, EveryEditingItemOfTheMenuMakesAStepOfWhatItChanged) {
    // Pointers to members name the items without a window, so the same table serves each round of
    // the loop.
    QAction* MainMenu::*const items[] = {&MainMenu::Composant1, &MainMenu::Texte1,
                                         &MainMenu::Efface1,    &MainMenu::Dplacer1,
                                         &MainMenu::Puissance1, &MainMenu::Commande1};
    for (QAction* MainMenu::*item : items) {
        StartWindow();
        Session& s = window->State();
        SCOPED_TRACE((window->Menu().*item)->text().toStdString());
        auto doc = EmptyDocument();
        // Each diagram has a power supply to change and a control supply beside it, so the
        // commands do not start on an empty drawing.
        AddPowerSupply(*doc, 100, 100);
        AddControlSupply(*doc, 300, 100);
        ShowDocument(*doc);
        // Whatever the command changed while it waited, then a cancel.
        QTimer::singleShot(50, window.get(), [&] {
            // The supply goes from X 100 to 115 behind the command's back. The step must come from
            // comparing the document before and after the command, since Escape cancels the
            // command's own work, and the undo must bring back 100.
            s.Doc.PowerSupplies[1].X += 15;
            SendKey(Qt::Key_Escape, Qt::NoModifier);
        });
        (window->Menu().*item)->trigger();
        ASSERT_EQ(s.Input.Busy, 0);
        // Each round takes its step back at the end, so the count is 1 again in the next round and
        // does not build up.
        EXPECT_EQ(s.Edits.UndoLevels(), 1u);
        EXPECT_TRUE(window->Menu().Annuler1->isEnabled());
        window->Menu().Annuler1->trigger();
        EXPECT_EQ(s.Doc.PowerSupplies[1].X, 100);
    }
}

// "Enregistrer" writes without asking only when start-up really read a file. A name that could not
// be read is not kept as the target, so that case asks just as a start without a file does. The
// argument "schema" has no extension, yet the file read and written is schema.zrw.
TEST_F(SaveUndoAndWheel, EnregistrerWritesTheFileGivenAtStartUpOrAsks) {
    TempDir dir;
    auto doc = EmptyDocument();
    AddPowerSupply(*doc, 50, 60);
    WriteAll(dir.File("schema.zrw"), EncodeDiagram(*doc));
    const struct {
        const char* Name;
        QStringList Arguments;
        bool Asks;
        std::string Written;
    } cases[] = {
        {"given at start-up",
         {"zarn", QString::fromStdString(dir.File("schema"))},
         false,
         dir.File("schema.zrw")},
        {"start-up file missing",
         {"zarn", QString::fromStdString(dir.File("absent"))},
         true,
         dir.File("choisi.zrw")},
        {"no file", {"zarn"}, true, dir.File("choisi.zrw")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        {
            // A start-up file that cannot be read is reported.
            const bool missing = c.Arguments.size() > 1 && c.Asks;
            DialogScript startup(missing ? std::vector<DialogScript::Answer>{Dismiss()}
                                         : std::vector<DialogScript::Answer>{});
            StartWindow(c.Arguments);
        }
        Session& s = window->State();
        // The added supply makes the document differ from the file on disk, so equal bytes
        // afterwards prove that the save took place.
        AddControlSupply(s.Doc, 70, 80);
        s.Modified = true;
        {
            // An empty script is a check too: if the first case opened a dialog, it would be
            // rejected and reported.
            DialogScript script(c.Asks ? std::vector<DialogScript::Answer>{ChooseFile(c.Written)}
                                       : std::vector<DialogScript::Answer>{});
            window->Menu().Enregistrer1->trigger();
        }
        EXPECT_EQ(ReadAll(c.Written), EncodeDiagram(s.Doc));
        EXPECT_FALSE(s.Modified);
        const QString caption =
            QStringLiteral("ZARN ") +
            QString::fromStdString(std::filesystem::path(c.Written).filename().string());
#ifdef _WIN32
        // Windows finds the file given at start-up under the first name tried ("schema.ZRW"),
        // whatever the case of the letters it was written with.
        EXPECT_EQ(window->windowTitle().compare(caption, Qt::CaseInsensitive), 0)
            << window->windowTitle().toStdString();
#else
        EXPECT_EQ(window->windowTitle(), caption);
#endif
        // The next case chooses the same name. A file left behind could bring up a question about
        // replacing it, or pass for the new save. Removing a file that does not exist is no error.
        std::filesystem::remove(dir.File("choisi.zrw"));
    }
}

// A start-up file with bytes after its last table: a warning box says so, and "Enregistrer" asks
// with "Oui" and "Non" before writing the file without them; once written, it warns no more.
TEST_F(SaveUndoAndWheel, AFileWithMoreThanItsDiagramWarnsAndAsksBeforeEnregistrer) {
    TempDir dir;
    auto doc = EmptyDocument();
    AddPowerSupply(*doc, 50, 60);
    auto bytes = EncodeDiagram(*doc);
    // These three bytes follow a complete diagram, so it still loads, and the warning must count
    // exactly 3.
    bytes.insert(bytes.end(), {1, 2, 3});
    WriteAll(dir.File("schema.zrw"), bytes);
    const QStringList arguments = {"zarn", QString::fromStdString(dir.File("schema.zrw"))};
    {
        // Each script lives in its own block, so its answers are used up and checked before the
        // next action begins.
        DialogScript startup({Dismiss()});
        StartWindow(arguments);
        ASSERT_EQ(startup.Seen().size(), 1);
        EXPECT_TRUE(startup.Seen()[0].contains("3 octets après la dernière table"))
            << startup.Seen()[0].toStdString();
    }
    {
        DialogScript script({Click("&Non")});
        window->Menu().Enregistrer1->trigger();
        ASSERT_EQ(script.Seen().size(), 1);
        EXPECT_TRUE(script.Seen()[0].startsWith("Confirmation | Ce fichier contient"))
            << script.Seen()[0].toStdString();
    }
    // "Non" leaves the file as it was, extra bytes included.
    EXPECT_EQ(ReadAll(dir.File("schema.zrw")), bytes);
    {
        DialogScript script({Click("&Oui")});
        window->Menu().Enregistrer1->trigger();
        EXPECT_EQ(script.Seen().size(), 1);
    }
    // The document was never edited, so the file must now equal the encoding made without the
    // extra bytes.
    EXPECT_EQ(ReadAll(dir.File("schema.zrw")), EncodeDiagram(*doc));
    {
        // With no answers in the script, any dialog fails the test. It covers a second save in the
        // same window and then a fresh window that reads the rewritten file.
        DialogScript none({});
        window->Menu().Enregistrer1->trigger();
        window = std::make_unique<MainWindow>();
        window->show();
        StartWindow(arguments);
        EXPECT_TRUE(none.Seen().empty());
    }
}

// Sends one wheel event at a fixed point of the surface. Qt gives the angle in eighths of a
// degree, and a usual notch is 120; the pixel delta stays empty, as with a plain mouse wheel.
void Wheel(QWidget& surface, QPoint angle, Qt::KeyboardModifiers modifiers) {
    const QPointF at(100, 100);
    QWheelEvent event(at, surface.mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&surface, &event);
}

// A full notch of 120 moves the drawing by 15, so -240 gives -30. With Ctrl a notch multiplies or
// divides the zoom by 1.1: 1.1 becomes 1.21 or 1.0. Three turns of 60 make 180, which is one step
// with 60 left over. In the last case the 60 is dropped when the direction changes, so -120 counts
// as a whole notch; added together they would give -60 and no step.
TEST_F(SaveUndoAndWheel, TheWheelPansAndZoomsByTheMenuStepsWhenTheMenuWould) {
    const struct {
        const char* Name;
        std::vector<QPoint> Turns;
        Qt::KeyboardModifiers Modifiers;
        float DX, DY, Zoom;  // zoom from 1.1
    } cases[] = {
        {"away", {{0, 120}}, Qt::NoModifier, 0, 15, 1.1f},
        {"towards, two notches", {{0, -240}}, Qt::NoModifier, 0, -30, 1.1f},
        {"Shift, away", {{0, 120}}, Qt::ShiftModifier, 15, 0, 1.1f},
        {"Shift, turned into a horizontal wheel", {{-120, 0}}, Qt::ShiftModifier, -15, 0, 1.1f},
        {"tilted wheel", {{120, 0}}, Qt::NoModifier, 15, 0, 1.1f},
        {"Ctrl, away", {{0, 120}}, Qt::ControlModifier, 0, 0, 1.21f},
        {"Ctrl, towards", {{0, -120}}, Qt::ControlModifier, 0, 0, 1.0f},
        {"half notches add up", {{0, 60}, {0, 60}, {0, 60}}, Qt::NoModifier, 0, 15, 1.1f},
        {"a turn back starts afresh", {{0, 60}, {0, -120}}, Qt::NoModifier, 0, -15, 1.1f},
    };
    StartWindow();
    Session& s = window->State();
    // The second round repeats the cases with a command running, when the wheel must change
    // nothing.
    for (const bool busy : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (busy ? ", busy" : ""));
            auto doc = EmptyDocument();
            // Panning moves the elements themselves, so one label at (200, 200) is enough to
            // measure it: a turn away puts it at (200, 215).
            AddTextLabel(*doc, 200, 200, "x", 1);
            ShowDocument(*doc);
            // The zoom belongs to the session and not to the document, so a new document would not
            // undo the previous case's change.
            s.Draw.ZoomFactor = 1.1f;
            // The optional lets the scope exist in the busy round alone and still end with each
            // case.
            std::optional<CommandScope> command;
            if (busy) command.emplace(s, window->Host());
            for (const QPoint& turn : c.Turns)
                Wheel(window->Surface(), turn, c.Modifiers);
            EXPECT_EQ(s.Doc.TextLabels[1].X, busy ? 200 : 200 + c.DX);
            EXPECT_EQ(s.Doc.TextLabels[1].Y, busy ? 200 : 200 + c.DY);
            // The zoom is a product or quotient of floats, so it is compared with a small
            // tolerance.
            EXPECT_FLOAT_EQ(s.Draw.ZoomFactor, busy ? 1.1f : c.Zoom);
            // What is left of a notch does not carry into the next case: a turn for another step
            // starts afresh.
            Wheel(window->Surface(), {0, 0}, Qt::ControlModifier);
        }
    }
}

}  // namespace
}  // namespace zarn::test
