// The real main window, offscreen: its menu, the lock, keys, zoom and pan from the menu, the
// prompt bar and the start-up.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMenuBar>
#include <QTest>
#include <optional>

#include "app/startup_file.h"
#include "document/constructors.h"
#include "document/diagram_file.h"
#include "document/printable_text.h"
#include "drawing/image_canvas.h"
#include "drawing/primitives.h"
#include "drawing/redraw.h"
#include "editing/run_command.h"
#include "fixtures.h"
#include "session/commands.h"
#include "test_main_window_helpers.h"

namespace zarn::test {
namespace {

struct MenuEntry {
    QString caption;
    QStringList items;  // empty for an item that sits on the menu bar
};

// The menus' first items only: saving, undo, printing and the phase diagram, with their
// separators, are checked on their own (test_main_window_save_undo_wheel.cpp, the phase window's
// tests).
std::vector<MenuEntry> MenuBarContents(QMenuBar& bar) {
    // Matched by caption wherever they occur, so an item renamed in the menu reappears in the list
    // and fails the comparison until it is renamed here too.
    const QStringList ownFeatures = {"Enregistrer", "Annuler", "Rétablir", "Imprimer...",
                                     "Diagramme des phases"};
    std::vector<MenuEntry> entries;
    for (QAction* action : bar.actions()) {
        // An entry without a menu of its own keeps an empty list, which tells it apart from a menu
        // in the expected table.
        MenuEntry entry{action->text(), {}};
        if (action->menu())
            for (QAction* item : action->menu()->actions())
                if (!item->isSeparator() && !ownFeatures.contains(item->text()))
                    entry.items << item->text();
        entries.push_back(entry);
    }
    return entries;
}

// Which menu-bar entries and menu items can be chosen, by caption.
std::map<QString, bool> EnabledByCaption(QMenuBar& bar) {
    // Menu-bar entries and menu items share one map, so a caption used twice would keep the state
    // of the last one met.
    std::map<QString, bool> enabled;
    for (QAction* action : bar.actions()) {
        enabled[action->text()] = action->isEnabled();
        if (action->menu())
            for (QAction* item : action->menu()->actions())
                enabled[item->text()] = item->isEnabled();
    }
    return enabled;
}

using MainWindowMenu = MainWindowTest;

// Captions and order both count, down to the trailing space of "Loupe + ".
TEST_F(MainWindowMenu, EveryItemInDisplayOrderWithItsCaption) {
    StartWindow();
    const std::vector<MenuEntry> expected = {
        {"Fichier",
         {"Nouveau", "Ouvrir...", "Enregistrer sous...", "Noir et blanc", "Couleur",
          "Presse papier", "Sauver l'écran (.Jpg)", "Sauver l'écran (.EMF)",
          "Sauver l'écran (.SVG)", "Mspaint (.Bmp) (Pour imprimer)", "Quitter"}},
        {"Nouveau Composant", {}},
        {"Texte", {}},
        {"Effacer", {}},
        {"Déplacer", {}},
        {"Circuit de Puissance", {}},
        {"Circuit de Commande", {}},
        {"Exécuter", {"Pas à pas", "Continu", "Manoeuvrer", "Remise à zéro"}},
        {"Loupe + ", {}},
        {"Loupe -", {}},
        {"Gauche", {}},
        {"Droite", {}},
        {"Dessus", {}},
        {"Dessous", {}},
        {"Retour", {}},
        {"A propos", {}},
    };
    const std::vector<MenuEntry> actual = MenuBarContents(*window->menuBar());
    // Must stop the test on a difference, since the loop below indexes both lists up to the
    // expected size.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].caption, expected[i].caption) << "entry " << i;
        EXPECT_EQ(actual[i].items, expected[i].items) << expected[i].caption.toStdString();
    }
}

TEST_F(MainWindowMenu, OnlyRetourAndThePhaseDiagramCanBeChosenWhileACommandRuns) {
    StartWindow();
    const QStringList lockedOnBar = {"Fichier",
                                     "Nouveau Composant",
                                     "Texte",
                                     "Effacer",
                                     "Déplacer",
                                     "Circuit de Puissance",
                                     "Circuit de Commande",
                                     "Loupe + ",
                                     "Loupe -",
                                     "Gauche",
                                     "Droite",
                                     "Dessus",
                                     "Dessous",
                                     "A propos"};
    // "Imprimer..." too, since its shortcut would reach it inside the locked menu. "Exécuter"
    // stays open for "Diagramme des phases", which only shows what the run records.
    const QStringList lockedInside = {"Pas à pas", "Continu", "Manoeuvrer", "Remise à zéro",
                                      "Imprimer..."};
    const QStringList reachable = {"Exécuter", "Diagramme des phases"};

    // Looking up a caption that is not in the menu adds it as false, so a misspelt or removed one
    // fails the check here instead of passing as locked further down.
    auto idle = EnabledByCaption(*window->menuBar());
    for (const QString& caption : lockedOnBar + lockedInside + reachable)
        EXPECT_TRUE(idle[caption]) << caption.toStdString() << " idle";
    EXPECT_FALSE(idle["Retour"]);

    {
        // The scope is the running command: its constructor locks the menu and its destructor
        // unlocks it, which is why it has a block of its own that closes before the last
        // comparison.
        CommandScope command(window->State(), window->Host());
        auto busy = EnabledByCaption(*window->menuBar());
        for (const QString& caption : lockedOnBar + lockedInside)
            EXPECT_FALSE(busy[caption]) << caption.toStdString() << " busy";
        for (const QString& caption : reachable + QStringList{"Retour"})
            EXPECT_TRUE(busy[caption]) << caption.toStdString() << " busy";
    }
    // Compares the whole map, so items outside the lists above must come back to their idle state
    // too.
    EXPECT_EQ(EnabledByCaption(*window->menuBar()), idle);
}

// Keys pressed as the user presses them: Ctrl+P prints, and reaches nothing while a command runs
// even though its item sits in the locked "Fichier" menu.
TEST_F(MainWindowMenu, CtrlPPrintsOnlyWhenNoCommandRuns) {
#ifdef _WIN32
    GTEST_SKIP() << kSystemPrintDialog;
#endif
    StartWindow();
    // Qt delivers a window's shortcuts only while that window is active, so without this wait the
    // key press could reach nothing and the busy half of the test would pass for the wrong reason.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const auto pressCtrlP = [this](std::vector<DialogScript::Answer> answers) {
        // The answers have to be in place before the key press, which may open a dialog at once.
        DialogScript script(std::move(answers));
        QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier);
        // Leaves time for a dialog that opens late. It matters most in the busy case, where the
        // test has to notice one that should not appear.
        QTest::qWait(300);
        return script.Seen();
    };
    const QStringList idle = pressCtrlP({Dismiss()});
    ASSERT_EQ(idle.size(), 1);
    EXPECT_TRUE(idle.front().startsWith("Imprimer")) << idle.front().toStdString();
    // Lives until the end of the test, so the second key press finds the menu locked. No answer is
    // scripted, as no dialog is expected.
    CommandScope command(window->State(), window->Host());
    EXPECT_EQ(pressCtrlP({}), QStringList());
}

TEST_F(MainWindowMenu, RetourAndEscapeCancelTheRunningCommand) {
    StartWindow();
    InputState& in = window->State().Input;
    CommandScope command(window->State(), window->Host());
    // The menu item and the Escape key both cancel by setting the flag of a right click, the same
    // signal a running command gets from the mouse.
    window->Menu().sortir1->trigger();
    EXPECT_EQ(in.RightClick, 1);
    // Cleared by hand so that Escape has to set it again; otherwise the last check would see the
    // value left by the menu.
    in.RightClick = 0;
    SendKey(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(in.RightClick, 1);
}

struct ZoomKeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool busy;
    float zoomAfter;  // from 1.1
};

// Zooming needs Ctrl and the keypad together, with Shift making no difference, and is refused
// during a command. One step multiplies or divides by 1.1, so 1.1 becomes 1.21 or 1.0.
TEST_F(MainWindowMenu, OnlyCtrlWithTheKeypadPlusAndMinusZoom) {
    const Qt::KeyboardModifiers ctrlKeypad = Qt::ControlModifier | Qt::KeypadModifier;
    const ZoomKeyCase cases[] = {
        {"Ctrl + keypad +", Qt::Key_Plus, ctrlKeypad, false, 1.21f},
        {"Ctrl + keypad -", Qt::Key_Minus, ctrlKeypad, false, 1.0f},
        {"Ctrl + Shift + keypad +", Qt::Key_Plus, ctrlKeypad | Qt::ShiftModifier, false, 1.21f},
        {"Ctrl + main keyboard +", Qt::Key_Plus, Qt::ControlModifier, false, 1.1f},
        {"Ctrl + main keyboard -", Qt::Key_Minus, Qt::ControlModifier, false, 1.1f},
        {"keypad + alone", Qt::Key_Plus, Qt::KeypadModifier, false, 1.1f},
        {"Ctrl + keypad + while busy", Qt::Key_Plus, ctrlKeypad, true, 1.1f},
        {"Ctrl + keypad - while busy", Qt::Key_Minus, ctrlKeypad, true, 1.1f},
    };
    StartWindow();
    Session& s = window->State();
    for (const ZoomKeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each case, so that a zoom made by one does not shift the starting point of
        // the next.
        s.Draw.ZoomFactor = 1.1f;
        // Holds a running command for the busy cases only and ends it with each turn of the loop,
        // so the following case starts unlocked.
        std::optional<CommandScope> command;
        if (c.busy) command.emplace(s, window->Host());
        SendKey(c.key, c.modifiers);
        // An exact comparison: an unchanged zoom must be the same float, not one that has been
        // multiplied and divided back.
        EXPECT_EQ(s.Draw.ZoomFactor, c.zoomAfter);
    }
}

TEST_F(MainWindowMenu, ZoomLadderFromTheMenuStopsOneStepBeyondEachLimit) {
    StartWindow();
    float& zoom = window->State().Draw.ZoomFactor;
    ASSERT_EQ(zoom, 1.1f);
    int steps = 0;
    // Triggers the item until the zoom no longer changes. Starting from 0 lets the loop run at
    // least once, and the last turn, which changes nothing, is counted too, hence steps - 1 below:
    // 13 steps from 1.1 give 1.1 to the power 14, about 3.7975.
    for (float before = 0; before != zoom; ++steps) {
        before = zoom;
        window->Menu().Loupe1->trigger();
    }
    EXPECT_EQ(steps - 1, 13);  // 1.21, 1.331, ..., 3.4523, 3.7975
    EXPECT_NEAR(zoom, 3.7975f, 1e-4);

    // Downwards the steps are 1.0, 0.9091 and 0.8264, and the fourth trigger leaves the zoom
    // alone. The checks allow a small margin because rounding builds up over repeated steps.
    zoom = 1.1f;
    window->Menu().Loupe2->trigger();
    EXPECT_NEAR(zoom, 1.0f, 1e-6);
    window->Menu().Loupe2->trigger();
    EXPECT_NEAR(zoom, 0.9091f, 1e-4);
    window->Menu().Loupe2->trigger();
    EXPECT_NEAR(zoom, 0.8264f, 1e-4);
    window->Menu().Loupe2->trigger();
    EXPECT_NEAR(zoom, 0.8264f, 1e-4);
}

TEST_F(MainWindowMenu, PressePapierCopiesTheScreenAsShown) {
    StartWindow();
    Session& s = window->State();
    s.Doc = *test::SampleDiagram();
    // Switching to black and white first makes the screen differ from the colour drawing of
    // start-up, so a copy made from a fresh colour drawing would not match.
    window->Menu().Noiretblanc1->trigger();
    window->Menu().Pressepapier1->trigger();
    s.Surface.Finish();
    // Both images are brought to one pixel format, because QImage counts images of different
    // formats as unequal even when they look the same.
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
              s.Surface.Image().convertToFormat(QImage::Format_RGB32));
}

TEST_F(MainWindowMenu, PanFromTheMenuStopsAtTheLimits) {
    StartWindow();
    auto doc = EmptyDocument();
    // Chosen so that one step of 15 units is allowed on each axis and a second is not: X goes from
    // 31 to 16 and Y from 299 to 314, then each stays. The way back is open in both cases.
    AddPowerSupply(*doc, 31, 299);
    ShowDocument(*doc);
    // A reference into the session's own document, so each check reads the position the pan has
    // just left.
    const PowerSupplyRecord& supply = window->State().Doc.PowerSupplies[1];

    window->Menu().Gauche1->trigger();
    EXPECT_EQ(supply.X, 16.0f);
    window->Menu().Gauche1->trigger();
    EXPECT_EQ(supply.X, 16.0f);
    window->Menu().Droite1->trigger();
    EXPECT_EQ(supply.X, 31.0f);
    window->Menu().Dessous1->trigger();
    EXPECT_EQ(supply.Y, 314.0f);
    window->Menu().Dessous1->trigger();
    EXPECT_EQ(supply.Y, 314.0f);
    window->Menu().Dessus1->trigger();
    EXPECT_EQ(supply.Y, 299.0f);
    // Panning shifts the stored coordinates themselves, yet it must not count as a change to be
    // saved.
    EXPECT_FALSE(window->State().Modified);
}

TEST_F(MainWindowMenu, PromptBarShowsTheModeColourAndTextAsGiven) {
    StartWindow();
    PromptBar& bar = window->Prompt();
    // Empty, in the window's own colour, until the first command ends.
    EXPECT_EQ(bar.text(), QString());
    EXPECT_EQ(bar.Colour(), window->palette().color(QPalette::Window));
    EXPECT_EQ(bar.height(), 31);

    // The long runs of spaces are there to check that the bar neither trims nor joins them.
    const std::string prompt =
        "<Exécuter>   Clic ou appui prolongé sur l'horloge pour faire écouler le temps          "
        "      Bouton Gauche  :  Action           Bouton Droit : Retour ";
    window->Host().ShowPrompt(Color{0, 255, 0}, prompt);
    EXPECT_EQ(bar.text(), QString::fromStdString(prompt));
    EXPECT_EQ(bar.Colour(), QColor(0, 255, 0));
    // Drawn as it is: what looks like a tag is part of the text.
    EXPECT_EQ(bar.textFormat(), Qt::PlainText);
    // The run's own prompt, with its hint on holding a button, is read whole in a window filling
    // a screen 1024 pixels wide, its frame (8 pixels a side on Windows) taken off.
    const int needed =
        bar.fontMetrics().horizontalAdvance(QString::fromStdString(ExecutionPrompt(true))) +
        2 * bar.margin() + bar.indent() + 2 * bar.frameWidth();
    // The text, its margins, indent and frame together must fit in 1024 - 16 = 1008 pixels; on
    // failure the width needed is printed.
    EXPECT_LE(needed, 1024 - 2 * 8) << needed;

    { CommandScope command(window->State(), window->Host()); }
    // A command that does nothing is enough: the end of its scope puts back the idle prompt,
    // black-on-white bar or not, with the application's name on a white ground.
    EXPECT_EQ(bar.text(), QStringLiteral("Zarn"));
    EXPECT_EQ(bar.Colour(), QColor(255, 255, 255));
}

TEST_F(MainWindowMenu, StartUpSetsTheSharedStateAndDrawsAfresh) {
    TempDir dir;
    DocumentState state;
    state.Doc = *SampleDiagram();
    // Saved with its extension but named without it on the command line, so the opening also goes
    // through the completion of the name.
    ASSERT_TRUE(SaveDiagram(state, dir.File("schema.ZRW")));
    Session& s = window->State();
    // From here the state is spoilt on purpose, each value being different from the one start-up
    // must set, so that a reset left out shows up.
    s.Draw.ZoomFactor = 2.0f;
    s.Modified = true;
    s.Input.StepByStep = 0;
    s.Input.ClockArmed = 1;
    s.Input.HoldTicks = 7;
    s.PreviewVerticalCylinder = true;
    Scribble();
    // Makes sure the scribble did reach the surface; if not, the image comparison at the end would
    // prove nothing about clearing it.
    ASSERT_GT(CountPixels(Qt::black), 0);

    StartWindow({"zarn", QFile::decodeName(dir.File("schema").c_str())});

    EXPECT_EQ(s.Draw.ZoomFactor, 1.1f);
    EXPECT_FALSE(s.Modified);
    EXPECT_EQ(s.Input.StepByStep, 1);
    EXPECT_EQ(s.Input.ClockArmed, 0);
    // Start-up restarts the hold count; Timer1 keeps counting, so a tick may have passed since.
    EXPECT_LE(s.Input.HoldTicks, 2);
    EXPECT_FALSE(s.PreviewVerticalCylinder);
    EXPECT_FALSE(s.Draw.SvgRecording);
    // Drawing must go to the window's own surface again, whatever canvas was active before.
    EXPECT_EQ(s.Draw.ActiveCanvas, &window->State().Surface);
    EXPECT_EQ(s.Doc.Cylinders.Count, 1);
    // The surface holds the opened diagram drawn afresh in colour at zoom 1.1, and nothing else.
    ImageCanvas& surface = window->State().Surface;
    ImageCanvas expected(surface.Width(), surface.Height());
    // A separate drawing state and canvas of the same size, so that making the reference image
    // does not touch the session being checked.
    DrawState g;
    g.ActiveCanvas = &expected;
    g.ZoomFactor = 1.1f;
    Redraw(g, s.Doc, false);
    EXPECT_TRUE(surface.Image() == expected.Image());
    // Two blank images would be equal as well; finding red pixels shows that the diagram was
    // really drawn.
    EXPECT_GT(CountPixels(QColor(255, 0, 0)), 0);
}

struct StartupCase {
    const char* name;
    std::vector<std::string> files;  // diagrams present in the folder
    std::string argument;            // relative to the folder; empty: no argument
    bool opened;
    QString caption;
};

// The caption takes its name from the argument, with the extension replaced by .ZRW in capitals,
// even when the file on disk ends in .zrw or .Zrw.
TEST_F(MainWindowMenu, StartUpArgumentOpensTheZrwFileAndNamesItInTheCaption) {
    const StartupCase cases[] = {
        {"no extension", {"schema.ZRW"}, "schema", true, "ZARN schema.ZRW"},
        {"other extension", {"schema.ZRW"}, "schema.txt", true, "ZARN schema.ZRW"},
        {"saved by the dialogs", {"schema.zrw"}, "schema", true, "ZARN schema.ZRW"},
        {"mixed-case extension", {"schema.Zrw"}, "schema.json", true, "ZARN schema.ZRW"},
        {"dot in the folder", {"v1.2/schema.zrw"}, "v1.2/schema", true, "ZARN schema.ZRW"},
#ifdef _WIN32
        // Windows finds a file whatever the case of the name's letters.
        {"base name in another case", {"Schema.zrw"}, "schema", true, "ZARN schema.ZRW"},
#else
        {"base name in another case", {"Schema.zrw"}, "schema", false, "Zarn"},
#endif
        {"missing file", {}, "absent", false, "Zarn"},
        {"no argument", {"schema.ZRW"}, "", false, "Zarn"},
    };
    for (const StartupCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        DocumentState state;
        state.Doc = *SampleDiagram();
        for (const std::string& file : c.files) {
            // Needed for the case whose file sits in a folder of its own, v1.2, which does not
            // exist yet in the temporary folder.
            std::filesystem::create_directories(
                std::filesystem::path(dir.File(file)).parent_path());
            ASSERT_TRUE(SaveDiagram(state, dir.File(file)));
        }
        // A new window for each case, since the document and the caption of the previous one would
        // otherwise remain.
        window = std::make_unique<MainWindow>();
        window->show();
        QStringList arguments = {"zarn"};
        if (!c.argument.empty()) arguments << QFile::decodeName(dir.File(c.argument).c_str());
        // Starting without an argument opens nothing but is no failure, so no message is expected
        // for it.
        const bool failing = !c.opened && !c.argument.empty();
        {
            // Set up before start-up, as the refusal appears during it and waits to be dismissed.
            // When the file opens, the script holds no answer.
            DialogScript script(failing ? std::vector<DialogScript::Answer>{Dismiss()}
                                        : std::vector<DialogScript::Answer>{});
            StartWindow(arguments);
            if (failing) {
                ASSERT_EQ(script.Seen().size(), 1);
                EXPECT_TRUE(script.Seen()[0].contains("Fichier introuvable"))
                    << script.Seen()[0].toStdString();
            }
        }
        EXPECT_EQ(window->windowTitle(), c.caption);
        // The sample diagram has one cylinder and an empty document has none, so the count tells
        // which of the two the window holds.
        EXPECT_EQ(window->State().Doc.Cylinders.Count, c.opened ? 1 : 0);
        EXPECT_FALSE(window->State().Modified);
    }
}

// A name that is not UTF-8, as an older system wrote it on a USB stick, reaches its file as
// zarn-cli's does; one that reaches nothing is named in the refusal, its bytes escaped.
// An exercise written as JSON, named on the command line, opens when no diagram file answers to
// its name; a diagram file of the same name still comes first.
TEST_F(MainWindowMenu, AStartUpJsonExerciseOpens) {
    TempDir dir;
    const std::string cycle =
        ReadText((std::filesystem::path(ZARN_EXAMPLES_DIR) / "cycle-aller-retour.json").string());
    WriteText(dir.File("exercice.json"), cycle);
    StartWindowWithPaths({"zarn", dir.File("exercice.json")});
    EXPECT_EQ(window->windowTitle(), "ZARN exercice.json");
    EXPECT_EQ(window->State().Doc.SignalDevices.Count, 4);
    // The caption names the exercise, but the session keeps no diagram file for it, so the JSON
    // file is not taken as the file to save to.
    EXPECT_EQ(window->State().DiagramFile, "");
    EXPECT_FALSE(window->State().Modified);

    const std::vector<std::uint8_t> bytes = EncodeDiagram(*SampleDiagram());
    WriteText(dir.File("exercice.ZRW"), std::string(bytes.begin(), bytes.end()));
    window = std::make_unique<MainWindow>();
    window->show();
    // The same argument as before, now with exercice.ZRW beside it: the name with its extension
    // replaced is tried first and wins.
    StartWindowWithPaths({"zarn", dir.File("exercice.json")});
    EXPECT_EQ(window->windowTitle(), "ZARN exercice.ZRW");
    EXPECT_EQ(window->State().Doc.SignalDevices.Count, SampleDiagram()->SignalDevices.Count);
}

TEST_F(MainWindowMenu, AStartUpNameThatIsNotUtf8OpensItsFileOrIsNamedInTheRefusal) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows names are UTF-16: no file name there is anything but text";
#endif
    TempDir dir;
    // Not valid UTF-8: the byte FF never occurs in it, and E9 would have to be followed by
    // continuation bytes, not by the letter t.
    const std::string stem = "\xff\xe9t\xe9";
    // Written by the test's own means: a save refuses such a name.
    const std::vector<std::uint8_t> bytes = EncodeDiagram(*SampleDiagram());
    WriteText(dir.File(stem + ".zrw"), std::string(bytes.begin(), bytes.end()));
    // The literal is cut in two because a hexadecimal escape takes in every hexadecimal digit that
    // follows, and the a and b of "absent" are such digits.
    const std::string absent = dir.File(
        "\xff"
        "absent.ZRW");
    const struct {
        const char* Name;
        std::string Argument;
        bool Opened;
        QString Caption;
    } cases[] = {
        {"as written", stem + ".zrw", true, "ZARN \\xFF\\xE9t\\xE9.ZRW"},
        {"without its extension", stem, true, "ZARN \\xFF\\xE9t\\xE9.ZRW"},
        {"reaching nothing",
         "\xff"
         "absent",
         false, "Zarn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        window = std::make_unique<MainWindow>();
        window->show();
        {
            DialogScript script(c.Opened ? std::vector<DialogScript::Answer>{}
                                         : std::vector<DialogScript::Answer>{Dismiss()});
            StartWindowWithPaths({"zarn", dir.File(c.Argument)});
            if (!c.Opened) {
                ASSERT_EQ(script.Seen().size(), 1);
                EXPECT_EQ(script.Seen()[0].toStdString(),
                          "Zarn | Impossible d'ouvrir le fichier « " + PrintableText(absent) +
                              " ».\nFichier introuvable");
                EXPECT_NE(script.Seen()[0].indexOf("\\xFFabsent.ZRW"), -1);
            }
        }
        EXPECT_EQ(window->windowTitle(), c.Caption);
        EXPECT_EQ(window->State().Doc.Cylinders.Count, c.Opened ? 1 : 0);
        // The session keeps the file's real name, raw bytes and lower-case extension included,
        // whereas the caption shows the escaped form ending in .ZRW.
        EXPECT_EQ(window->State().DiagramFile, c.Opened ? dir.File(stem + ".zrw") : "");
        EXPECT_FALSE(window->State().Modified);
        // The rest concerns a file that was opened; after a refusal there is nothing to save in
        // place.
        if (!c.Opened) continue;
        // A save in place is refused by name, the file left as it was: a name is written only
        // as text, which the dialogs can give back.
        const std::string before = ReadText(dir.File(stem + ".zrw"));
        DialogScript script({Dismiss()});
        window->Menu().Enregistrer1->trigger();
        ASSERT_EQ(script.Seen().size(), 1);
        EXPECT_EQ(script.Seen()[0].toStdString(),
                  "Zarn | Impossible d'enregistrer le fichier « " +
                      PrintableText(dir.File(stem + ".zrw")) +
                      " ».\nNom de fichier qui n'est pas un texte valide");
        // The content is compared with what was read before the attempt, so a save that emptied
        // the file and then failed would be caught.
        EXPECT_EQ(ReadText(dir.File(stem + ".zrw")), before);
    }
}

// Only the last extension is replaced, so a.b.c becomes a.b.ZRW. A dot in a folder's name is not
// an extension, nor is the one that begins .cache, and there .ZRW is appended.
TEST(StartupDiagramName, ExtensionReplacedOrAppended) {
    const std::pair<const char*, const char*> cases[] = {
        {"schema", "schema.ZRW"},
        {"schema.txt", "schema.ZRW"},
        {"schema.zrw", "schema.ZRW"},
        {"a.b.c", "a.b.ZRW"},
        {"dossier.v2/schema", "dossier.v2/schema.ZRW"},
        {"dossier/.cache", "dossier/.cache.ZRW"},
    };
    for (const auto& [argument, name] : cases)
        EXPECT_EQ(StartupDiagramName(argument), name) << argument;
    // A folder keeps its name, to be refused as a folder.
    TempDir dir;
    // The folder has to exist on disk for this case: going by its name alone, it would be
    // completed like any other.
    const std::string folder = dir.Path().string();
    EXPECT_EQ(StartupDiagramName(folder), folder);
}

}  // namespace
}  // namespace zarn::test
