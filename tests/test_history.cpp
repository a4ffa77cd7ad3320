// Undo and redo of the editing commands, "Enregistrer" and the mouse wheel, through the scripted
// host.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "document/constructors.h"
#include "document/diagram_file.h"
#include "drawing/primitives.h"
#include "editing/erase_tool.h"
#include "editing/line_tool.h"
#include "editing/move_tool.h"
#include "editing/palette.h"
#include "editing/text_tool.h"
#include "fixtures.h"
#include "scripted_session.h"
#include "session/commands.h"
#include "session/history.h"

namespace zarn {
namespace {

using test::ScriptedSession;
using test::TempDir;
using Command = void (*)(Session&, Host&);

// A label and one supply of each circuit with a junction for its lines to reach.
void Bench(Document& d) {
    // The clicks in EditCases() depend on these places: the lines run between the supplies and
    // junctions, and the label at (200, 200) is what "Effacer" and "Déplacer" click. Moving a
    // symbol here means changing the scripts that aim at it.
    AddPowerSupply(d, 100, 100);
    AddPowerJunction(d, 300, 300);
    AddControlSupply(d, 700, 100);
    AddControlJunction(d, 700, 300);
    AddTextLabel(d, 200, 200, "Texte", 1);
}

// One editing command with two ways through it. Each script only queues clicks and answers on the
// host, so it has to be called before Run, which then consumes them.
struct EditCase {
    const char* Name;
    Command Run;
    std::function<void(ScriptedHost&)> Script;  // one change
    std::function<void(ScriptedHost&)> GiveUp;  // the command ends having changed nothing
};

// The palette shows at zoom 1.1: where a palette point shows on the surface.
int PalettePixel(float v) {
    // A sample at 640 on the palette is clicked near pixel 704, since 640 × 1.1 = 704. A click at
    // the plain palette coordinates would land beside the sample.
    return ToPixel(v, 1.1f);
}

// Built on the first call and shared by the tests that walk it. The scripts capture nothing, so no
// state passes from one case or test to the next.
const std::vector<EditCase>& EditCases() {
    static const std::vector<EditCase> cases = {
        {"Nouveau Composant", NewComponent,
         [](ScriptedHost& h) {
             // The power supply's sample.
             h.Click(PalettePixel(640), PalettePixel(460)).Move(400, 450).Click(400, 450);
         },
         [](ScriptedHost& h) { h.RightClickAt(5, 5); }},
        {"Circuit de Puissance", DrawPowerCircuit,
         [](ScriptedHost& h) { h.Click(100, 100).Click(300, 300).RightClickAt(0, 0); },
         [](ScriptedHost& h) { h.Click(100, 100).RightClickAt(0, 0); }},
        {"Circuit de Commande", DrawControlCircuit,
         [](ScriptedHost& h) { h.Click(700, 100).Click(700, 300).RightClickAt(0, 0); },
         [](ScriptedHost& h) { h.Escape(); }},
        {"Texte", PlaceText,
         [](ScriptedHost& h) {
             // The answers are queued in the order the command asks: the place, the text, then a
             // yes/no question. When the text is refused, as in the script below, that question
             // never comes, so no answer is queued for it.
             h.Click(123, 45).AnswerText("Vanne 1").AnswerYesNoCancel(SaveAnswer::No);
         },
         [](ScriptedHost& h) { h.Click(123, 45).AnswerText(std::nullopt); }},
        {"Effacer", EraseCommand, [](ScriptedHost& h) { h.Click(200, 200).Escape(); },
         [](ScriptedHost& h) { h.Escape(); }},
        {"Déplacer", MoveCommand,
         [](ScriptedHost& h) { h.Click(200, 200).Click(350, 260).RightClickAt(0, 0); },
         [](ScriptedHost& h) { h.Click(200, 200).RightClickAt(0, 0); }},
    };
    return cases;
}

// Runs each command to a real change, then undoes and redoes it, comparing the records with copies
// taken before and after. A command made of several clicks must still count as one step.
TEST(History, EachEditingCommandIsUndoneAndRedoneWhole) {
    for (const EditCase& c : EditCases()) {
        SCOPED_TRACE(c.Name);
        ScriptedSession t;
        Bench(t.Doc());
        // A copy is needed because the command edits the session's document in place.
        const auto before = std::make_unique<Document>(t.Doc());
        c.Script(t.Host);
        RunEditingCommand(*t.S, t.Host, c.Run);
        // A leftover answer would mean that the command ended earlier than the script supposes.
        EXPECT_TRUE(t.Host.AnswersUsed());
        const auto after = std::make_unique<Document>(t.Doc());
        // Without a real change, the comparisons after undo and redo would hold even if neither
        // did anything.
        ASSERT_FALSE(SameRecords(*before, *after)) << "the script changed nothing";
        EXPECT_EQ(t.S->Edits.UndoLevels(), 1u);

        // Cleared so that the check after the undo shows that UndoEdit itself marks the diagram as
        // modified. The same is done before the redo.
        t.S->Modified = false;
        // The count runs on from the command's own repaints, so only an increase from here tells
        // of the undo.
        const int repaints = t.Host.Repaints;
        UndoEdit(*t.S, t.Host);
        EXPECT_TRUE(SameRecords(t.Doc(), *before));
        EXPECT_TRUE(t.S->Modified);
        EXPECT_GT(t.Host.Repaints, repaints) << "the diagram is drawn again";
        EXPECT_FALSE(t.S->Edits.CanUndo());
        EXPECT_TRUE(t.S->Edits.CanRedo());

        t.S->Modified = false;
        RedoEdit(*t.S, t.Host);
        EXPECT_TRUE(SameRecords(t.Doc(), *after));
        EXPECT_TRUE(t.S->Modified);
        EXPECT_TRUE(t.S->Edits.CanUndo());
        EXPECT_FALSE(t.S->Edits.CanRedo());
    }
}

// Each command is given up midway or at once. History must compare the outcome rather than count
// runs, or the user would meet undo steps that do nothing.
TEST(History, ACommandThatChangesNothingMakesNoStep) {
    for (const EditCase& c : EditCases()) {
        SCOPED_TRACE(c.Name);
        ScriptedSession t;
        Bench(t.Doc());
        const auto before = std::make_unique<Document>(t.Doc());
        c.GiveUp(t.Host);
        RunEditingCommand(*t.S, t.Host, c.Run);
        EXPECT_TRUE(t.Host.AnswersUsed());
        // The palette leaves its samples above the counts; they are not part of the diagram.
        EXPECT_TRUE(SameRecords(t.Doc(), *before));
        EXPECT_FALSE(t.S->Edits.CanUndo());
    }
}

// An edit of the test's own: label 1 one unit to the right.
void NudgeLabel(Session& s, Host&) {
    // Goes straight to the record and needs label 1 to exist. In the tests that start the label at
    // X = 0, X then tells how many nudges are in force.
    s.Doc.TextLabels[1].X += 1;
}

// Checks each level on the way back, once within the limit and once 30 steps beyond it, where the
// oldest 30 steps are lost and X can go no lower than 30.
TEST(History, EveryLevelComesBackInTurnUpToTheLimit) {
    const struct {
        int Steps;
        int Undone;  // what can be undone of them
    } cases[] = {
        {150, 150},
        {static_cast<int>(EditHistory::kLevels) + 30, static_cast<int>(EditHistory::kLevels)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Steps);
        ScriptedSession t;
        AddTextLabel(t.Doc(), 0, 0, "x", 1);
        for (int k = 0; k < c.Steps; ++k)
            RunEditingCommand(*t.S, t.Host, NudgeLabel);
        for (int k = 0; k < c.Undone; ++k) {
            ASSERT_TRUE(t.S->Edits.CanUndo()) << k;
            UndoEdit(*t.S, t.Host);
            // After k + 1 undos, that many nudges are gone: of 150 steps, the first undo leaves
            // 149 and the last leaves 0.
            ASSERT_EQ(t.Doc().TextLabels[1].X, static_cast<float>(c.Steps - k - 1));
        }
        EXPECT_FALSE(t.S->Edits.CanUndo());
        // An undo with nothing left must be harmless: X stays where the last real undo put it.
        UndoEdit(*t.S, t.Host);
        EXPECT_EQ(t.Doc().TextLabels[1].X, static_cast<float>(c.Steps - c.Undone));
        // The steps lost at the limit do not matter here: redoing as many as were undone leads
        // back to the full count.
        for (int k = 0; k < c.Undone; ++k)
            RedoEdit(*t.S, t.Host);
        EXPECT_EQ(t.Doc().TextLabels[1].X, static_cast<float>(c.Steps));
        EXPECT_FALSE(t.S->Edits.CanRedo());
    }
}

// Three nudges give X = 3 and two undos bring it to 1. The new nudge makes it 2, leaving two steps
// to undo, the first nudge and the new one, and nothing to redo.
TEST(History, ANewStepDropsWhatCouldBeRedone) {
    ScriptedSession t;
    AddTextLabel(t.Doc(), 0, 0, "x", 1);
    for (int k = 0; k < 3; ++k)
        RunEditingCommand(*t.S, t.Host, NudgeLabel);
    UndoEdit(*t.S, t.Host);
    UndoEdit(*t.S, t.Host);
    RunEditingCommand(*t.S, t.Host, NudgeLabel);
    EXPECT_FALSE(t.S->Edits.CanRedo());
    EXPECT_EQ(t.S->Edits.UndoLevels(), 2u);
    EXPECT_EQ(t.Doc().TextLabels[1].X, 2);
}

// Panning shifts the coordinates of the records themselves, so undo and redo cannot simply put old
// coordinates back: they have to allow for the panning done since the step was recorded.
TEST(History, PanningIsNoStepAndUndoingKeepsTheView) {
    ScriptedSession t;
    AddTextLabel(t.Doc(), 100, 100, "a", 1);
    t.Host.Click(123, 45).AnswerText("b").AnswerYesNoCancel(SaveAnswer::No);
    RunEditingCommand(*t.S, t.Host, PlaceText);
    ASSERT_EQ(t.Doc().TextLabels.Count, 2);
    // Read from the record, so that the test does not depend on how the command turns the click
    // into a position.
    const float placedY = t.Doc().TextLabels[2].Y;
    PanDown(*t.S, t.Host);
    PanDown(*t.S, t.Host);
    PanLeft(*t.S, t.Host);
    EXPECT_EQ(t.S->Edits.UndoLevels(), 1u);

    // Only the placed label goes. Label 1 keeps the panning: two steps down take Y from 100 to
    // 130, and one to the left takes X from 100 to 85.
    UndoEdit(*t.S, t.Host);
    ASSERT_EQ(t.Doc().TextLabels.Count, 1);
    EXPECT_EQ(t.Doc().TextLabels[1].X, 85);
    EXPECT_EQ(t.Doc().TextLabels[1].Y, 130);
    PanUp(*t.S, t.Host);
    RedoEdit(*t.S, t.Host);
    ASSERT_EQ(t.Doc().TextLabels.Count, 2);
    // PanUp took 15 off 130. The label that comes back was absent during that pan, yet it must
    // show the net shift of all three vertical pans: 30 down less 15 up.
    EXPECT_EQ(t.Doc().TextLabels[1].Y, 115);
    EXPECT_EQ(t.Doc().TextLabels[2].Y, placedY + 15);
}

TEST(History, NothingIsUndoneOrRecordedWhileACommandRuns) {
    ScriptedSession t;
    AddTextLabel(t.Doc(), 0, 0, "x", 1);
    RunEditingCommand(*t.S, t.Host, NudgeLabel);
    UndoEdit(*t.S, t.Host);
    // Makes sure that a redo is there to take, so that the next line brings X back to 1 with one
    // step on record.
    ASSERT_TRUE(t.S->Edits.CanRedo());
    RedoEdit(*t.S, t.Host);
    {
        // Holds the session busy until the end of the block, as a running command would.
        CommandScope busy(*t.S, t.Host);
        t.S->Modified = false;
        UndoEdit(*t.S, t.Host);
        EXPECT_EQ(t.Doc().TextLabels[1].X, 1);
        // A command run from within another belongs to the outer one's step.
        RunEditingCommand(*t.S, t.Host, NudgeLabel);
        // The nested nudge has moved the label to 2, but neither a step nor the modified mark
        // comes from it while the outer scope is open.
        EXPECT_EQ(t.S->Edits.UndoLevels(), 1u);
        EXPECT_FALSE(t.S->Modified);
    }
    // The palette being shown counts as busy too.
    t.S->PaletteShown = true;
    UndoEdit(*t.S, t.Host);
    EXPECT_EQ(t.Doc().TextLabels[1].X, 2);
    t.S->PaletteShown = false;
    UndoEdit(*t.S, t.Host);
    // One undo takes X from 2 to 0: the step on record leads back to before the first nudge, and
    // the nested nudge goes with it.
    EXPECT_EQ(t.Doc().TextLabels[1].X, 0);
}

// ---- New and open clear the history ----

struct FileScene {
    // Declared before Other, whose initializer asks it for a path; members are initialized in
    // order of declaration.
    TempDir Dir;
    ScriptedSession T;
    std::string Other = Dir.File("autre.zrw");
    FileScene() {
        AddTextLabel(T.Doc(), 0, 0, "x", 1);
        auto other = test::EmptyDocument();
        AddCylinder(*other, CylinderKind::SpringReturn, 10, 20);
        test::WriteAll(Other, EncodeDiagram(*other));
        for (int k = 0; k < 3; ++k)
            RunEditingCommand(*T.S, T.Host, NudgeLabel);
        // Leaves two steps to undo and one to redo, with X at 2. It also leaves the diagram
        // modified, so New or Open from this scene first asks about saving.
        UndoEdit(*T.S, T.Host);  // steps both ways
    }
};

// The history may be cleared only once the new diagram is really in place. A refusal at the save
// question, a cancelled path or an unreadable file must leave both directions as they were.
TEST(History, ANewOrOpenedDiagramHasNoPastButAGivenUpCommandKeepsIt) {
    const struct {
        const char* Name;
        std::function<void(FileScene&)> Run;
        bool Cleared;
    } cases[] = {
        {"Nouveau",
         [](FileScene& sc) {
             sc.T.Host.AnswerSaveChanges(SaveAnswer::No);
             NewDocument(*sc.T.S, sc.T.Host);
         },
         true},
        {"Nouveau given up",
         [](FileScene& sc) {
             sc.T.Host.AnswerSaveChanges(SaveAnswer::Cancel);
             NewDocument(*sc.T.S, sc.T.Host);
         },
         false},
        {"Ouvrir",
         [](FileScene& sc) {
             sc.T.Host.AnswerSaveChanges(SaveAnswer::No).AnswerOpenPath(sc.Other);
             EXPECT_TRUE(OpenDocument(*sc.T.S, sc.T.Host));
         },
         true},
        {"Ouvrir cancelled",
         [](FileScene& sc) {
             sc.T.Host.AnswerSaveChanges(SaveAnswer::No).AnswerOpenPath(std::nullopt);
             EXPECT_FALSE(OpenDocument(*sc.T.S, sc.T.Host));
         },
         false},
        {"Ouvrir of a bad file",
         [](FileScene& sc) {
             // The save question and the path are both answered here, so the failure comes from
             // reading the file, the last point at which the command can still give up.
             test::WriteText(sc.Dir.File("bad.zrw"), "pas un schéma");
             sc.T.Host.AnswerSaveChanges(SaveAnswer::No).AnswerOpenPath(sc.Dir.File("bad.zrw"));
             EXPECT_FALSE(OpenDocument(*sc.T.S, sc.T.Host));
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        FileScene sc;
        // Each case queues an answer to the save question, which is asked only of a modified
        // diagram.
        sc.T.S->Modified = true;
        c.Run(sc);
        EXPECT_TRUE(sc.T.Host.AnswersUsed());
        // The scene has steps both ways, so each direction can show that it was kept or cleared.
        EXPECT_EQ(sc.T.S->Edits.CanUndo(), !c.Cleared);
        EXPECT_EQ(sc.T.S->Edits.CanRedo(), !c.Cleared);
    }
}

// ---- "Enregistrer" ----

enum class Before { Nothing, Opened, SavedAs, OpenedThenExported, OpenedThenNew };

// Saving goes by DiagramFile, the file the diagram belongs to, and not by DocumentPath, which an
// export also changes. The cases bring the session to each combination of the two before saving.
TEST(SaveDocument, WritesTheDiagramsOwnFileOrAsksForOne) {
    const struct {
        const char* Name;
        Before History;
        bool Asks;
        const char* Written;   // the file in the scene's folder that gets the diagram
        const char* Proposed;  // what the dialog proposes, when it asks
    } cases[] = {
        {"a new diagram", Before::Nothing, true, "choisi.zrw", ""},
        {"an opened diagram", Before::Opened, false, "autre.zrw", nullptr},
        {"a diagram saved under a name", Before::SavedAs, false, "premier.zrw", nullptr},
        {"an export names a picture, not the diagram", Before::OpenedThenExported, false,
         "autre.zrw", nullptr},
        {"Nouveau leaves no file of its own", Before::OpenedThenNew, true, "choisi.zrw",
         "autre.zrw"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        FileScene sc;
        Session& s = *sc.T.S;
        ScriptedHost& h = sc.T.Host;
        switch (c.History) {
            case Before::Nothing:
                break;
            case Before::Opened:
                h.AnswerSaveChanges(SaveAnswer::No).AnswerOpenPath(sc.Other);
                ASSERT_TRUE(OpenDocument(s, h));
                break;
            case Before::SavedAs:
                h.AnswerSavePath(sc.Dir.File("premier.zrw"));
                ASSERT_TRUE(SaveDocumentAs(s, h));
                break;
            case Before::OpenedThenExported:
                h.AnswerSaveChanges(SaveAnswer::No).AnswerOpenPath(sc.Other);
                ASSERT_TRUE(OpenDocument(s, h));
                h.AnswerSavePath(sc.Dir.File("image.svg"));
                SaveScreenSvg(s, h);
                // The export has moved DocumentPath to the picture. A save that followed it would
                // write the diagram over the image.
                ASSERT_EQ(s.DocumentPath, sc.Dir.File("image.svg"));
                break;
            case Before::OpenedThenNew:
                h.AnswerSaveChanges(SaveAnswer::No).AnswerOpenPath(sc.Other);
                ASSERT_TRUE(OpenDocument(s, h));
                // No answer is queued for this call: the diagram has just been opened and has no
                // changes to ask about.
                NewDocument(s, h);
                break;
        }
        // Makes the diagram differ from what its file already holds. Otherwise the byte comparison
        // below could pass without anything being written.
        AddPowerSupply(s.Doc, 40, 50);
        s.Modified = true;
        // Opening and saving under a name have already added dialogs, so only the difference tells
        // whether this save asked.
        const std::size_t dialogs = h.Dialogs.size();
        if (c.Asks) h.AnswerSavePath(sc.Dir.File("choisi.zrw"));
        EXPECT_TRUE(SaveDocument(s, h));
        EXPECT_TRUE(h.AnswersUsed());
        ASSERT_EQ(h.Dialogs.size(), dialogs + (c.Asks ? 1 : 0));
        if (c.Asks) {
            EXPECT_EQ(h.Dialogs.back().Kind, "save");
            // Reads the first character of Proposed, so a case that asks must give a string there,
            // not a null pointer.
            EXPECT_EQ(h.Dialogs.back().Proposed,
                      *c.Proposed ? sc.Dir.File(c.Proposed) : std::string());
        }
        const std::string written = sc.Dir.File(c.Written);
        EXPECT_EQ(test::ReadAll(written), EncodeDiagram(s.Doc));
        // Both paths must end on the written file; after an export this brings DocumentPath back
        // from the picture.
        EXPECT_EQ(s.DocumentPath, written);
        EXPECT_EQ(s.DiagramFile, written);
        EXPECT_FALSE(s.Modified);
        EXPECT_TRUE(h.Messages.empty());
    }
}

TEST(SaveDocument, AFailedWriteSaysWhyAndKeepsTheChanges) {
    FileScene sc;
    Session& s = *sc.T.S;
    // A folder in the place of the file makes the write fail. Setting DiagramFile directly keeps
    // the save from asking for another path.
    std::filesystem::create_directory(sc.Dir.File("dossier.zrw"));
    s.DiagramFile = sc.Dir.File("dossier.zrw");
    s.Modified = true;
    EXPECT_FALSE(SaveDocument(s, sc.T.Host));
    EXPECT_TRUE(sc.T.Host.Dialogs.empty());
    ASSERT_EQ(sc.T.Host.Messages.size(), 1u);
    // Compares only the start of the message, leaving the reason that follows free to vary.
    EXPECT_EQ(sc.T.Host.Messages[0].Text.rfind("Impossible d'enregistrer le fichier", 0), 0u);
    // The mark must outlast the failure, or the user could later close the diagram without being
    // asked about the unsaved changes.
    EXPECT_TRUE(s.Modified);
}

// ---- The wheel ----

TEST(Wheel, PansAndZoomsByTheMenuStepsOnlyWhenIdle) {
    // A notch pans by 15 units or zooms by a factor of 1.1, and its sign gives the direction: -2
    // notches move the drawing by -30, and 2 notches zoom by 1.1 × 1.1 = 1.21.
    const struct {
        const char* Name;
        WheelAction Action;
        int Notches;
        float DX, DY, Zoom;
    } cases[] = {
        {"away: the drawing comes down", WheelAction::Pan, 1, 0, 15, 1.0f},
        {"towards: it goes up", WheelAction::Pan, -2, 0, -30, 1.0f},
        {"sideways away: right", WheelAction::PanSideways, 1, 15, 0, 1.0f},
        {"sideways towards: left", WheelAction::PanSideways, -1, -15, 0, 1.0f},
        {"Ctrl away: zoom in", WheelAction::Zoom, 2, 0, 0, 1.21f},
        {"Ctrl towards: zoom out", WheelAction::Zoom, -1, 0, 0, 1.0f / 1.1f},
        {"no notch", WheelAction::Pan, 0, 0, 0, 1.0f},
    };
    for (const bool busy : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (busy ? ", busy" : ""));
            ScriptedSession t;
            AddTextLabel(t.Doc(), 200, 200, "x", 1);
            // Starting from 1 makes the expected zoom equal to the factor applied.
            t.S->Draw.ZoomFactor = 1.0f;
            t.Input().Busy = busy ? 1 : 0;
            TurnWheel(*t.S, t.Host, c.Action, c.Notches);
            EXPECT_EQ(t.Doc().TextLabels[1].X, busy ? 200 : 200 + c.DX);
            EXPECT_EQ(t.Doc().TextLabels[1].Y, busy ? 200 : 200 + c.DY);
            // Compared with a tolerance, because repeated multiplication by 1.1 in floating point
            // need not give exactly 1.21.
            EXPECT_FLOAT_EQ(t.S->Draw.ZoomFactor, busy ? 1.0f : c.Zoom);
            // A turn of no notches must not repaint even when idle, and a busy session must ignore
            // the wheel altogether.
            EXPECT_EQ(t.Host.Repaints > 0, !busy && c.Notches != 0);
        }
    }
}

}  // namespace
}  // namespace zarn
