/*
 * Runs the new, open, save and close commands against a scripted host and checks what happens to
 * the document, its path, the modified flag and the files on disk. Scene supplies the starting
 * state: a live session whose encoded bytes are kept for later comparison, and a second diagram
 * file to open. A test queues the answers on the host first, then calls the command, because the
 * command asks its questions while it runs. Afterwards the host's recorded dialogs, messages and
 * repaints show which questions were put and in what order. Most file checks compare whole byte
 * sequences, so a save that drops or adds anything is noticed.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "document/constructors.h"
#include "document/diagram_file.h"
#include "editing/pick_element.h"
#include "fixtures.h"
#include "scripted_session.h"
#include "session/commands.h"

namespace zarn {
namespace {

using test::ScriptedSession;
using test::TempDir;

// A session with unsaved changes on screen, at a zoom of its own, and a second diagram on disk.
struct Scene {
    // Declared before Other, whose initializer calls Dir.File; members are initialized in
    // declaration order, so moving Dir below it would use an unconstructed object.
    TempDir Dir;
    ScriptedSession T;
    // Encoding of the sample diagram as loaded; both "nothing changed" and "the save wrote the
    // right bytes" are judged against it.
    std::vector<std::uint8_t> Before;
    std::string Other = Dir.File("other.zrw");

    // Pass false for a session with nothing to save, where the commands go ahead without the save
    // question.
    explicit Scene(bool modified = true) {
        T.S->Doc = *test::SampleDiagram();
        T.S->Modified = modified;
        T.S->DocumentPath = Dir.File("old.zrw");
        // Differs from the 1.0 expected after a successful New or Open, so a zoom that was reset
        // can be told from one left alone.
        T.S->Draw.ZoomFactor = 2.0f;
        Before = EncodeDiagram(T.Doc());
        auto other = test::EmptyDocument();
        AddCylinder(*other, CylinderKind::SpringReturn, 10, 20);
        test::WriteAll(Other, EncodeDiagram(*other));
    }
    // Requires Modified to be true, so it only makes sense for a Scene built with the default
    // argument.
    bool Unchanged() const {
        return EncodeDiagram(T.S->Doc) == Before && T.S->Modified &&
               T.S->DocumentPath == Dir.File("old.zrw") && T.S->Draw.ZoomFactor == 2.0f;
    }
};

// Collects the floor of each table in ForEachTable order, so two documents can be compared with a
// plain vector comparison.
std::vector<std::int16_t> Floors(const Document& d) {
    std::vector<std::int16_t> floors;
    d.ForEachTable([&floors](const auto& table, TableId) { floors.push_back(table.PickFloor); });
    return floors;
}

enum class Command { New, Open, Close };
enum class Reply { Cancel, No, YesSaved, YesDialogCancelled, YesWriteFails };

// Runs the command; true when the window may close (Close only).
bool RunCommand(Scene& sc, Command command) {
    switch (command) {
        case Command::New:
            NewDocument(*sc.T.S, sc.T.Host);
            return false;
        case Command::Open:
            OpenDocument(*sc.T.S, sc.T.Host);
            return false;
        case Command::Close:
            return CloseQuery(*sc.T.S, sc.T.Host);
    }
    // Reached only by a value outside the enumeration; it keeps a return on every path.
    return false;
}

// Crosses three commands with five replies. GoesOn is true only for No and for a save that
// succeeded; cancelling either dialog or failing to write must stop the command.
TEST(DocumentCommands, UnsavedChangesAreNeverLostSilently) {
    const struct {
        Command Cmd;
        Reply Answer;
        bool GoesOn;
    } cases[] = {
        {Command::New, Reply::Cancel, false},
        {Command::New, Reply::No, true},
        {Command::New, Reply::YesSaved, true},
        {Command::New, Reply::YesDialogCancelled, false},
        {Command::New, Reply::YesWriteFails, false},
        {Command::Open, Reply::Cancel, false},
        {Command::Open, Reply::No, true},
        {Command::Open, Reply::YesSaved, true},
        {Command::Open, Reply::YesDialogCancelled, false},
        {Command::Open, Reply::YesWriteFails, false},
        {Command::Close, Reply::Cancel, false},
        {Command::Close, Reply::No, true},
        {Command::Close, Reply::YesSaved, true},
        {Command::Close, Reply::YesDialogCancelled, false},
        {Command::Close, Reply::YesWriteFails, false},
    };
    for (const auto& c : cases) {
        // The enums are printed as numbers in declaration order: "1 3" in a failure is Open with
        // YesDialogCancelled.
        SCOPED_TRACE(testing::Message() << int(c.Cmd) << " " << int(c.Answer));
        // A new Scene for each case, so files, queued answers and recorded dialogs don't carry
        // over from the previous one.
        Scene sc;
        ScriptedHost& h = sc.T.Host;
        const std::string saved = sc.Dir.File("saved.zrw");
        // Nothing here creates the folder "missing", so writing to this path fails after the
        // dialog has been answered normally.
        const std::string unwritable = sc.Dir.File("missing/saved.zrw");
        switch (c.Answer) {
            case Reply::Cancel:
                h.AnswerSaveChanges(SaveAnswer::Cancel);
                break;
            case Reply::No:
                h.AnswerSaveChanges(SaveAnswer::No);
                break;
            case Reply::YesSaved:
                h.AnswerSaveChanges(SaveAnswer::Yes).AnswerSavePath(saved);
                break;
            case Reply::YesDialogCancelled:
                h.AnswerSaveChanges(SaveAnswer::Yes).AnswerSavePath(std::nullopt);
                break;
            case Reply::YesWriteFails:
                h.AnswerSaveChanges(SaveAnswer::Yes).AnswerSavePath(unwritable);
                break;
        }
        // Queued only when Open is expected to reach its own dialog; in the refused cases the
        // answer would be left over and trip the AnswersUsed check below.
        if (c.GoesOn && c.Cmd == Command::Open) h.AnswerOpenPath(sc.Other);
        const int repaints = h.Repaints;

        const bool closes = RunCommand(sc, c.Cmd);

        EXPECT_TRUE(h.AnswersUsed());
        EXPECT_EQ(h.Dialogs.front().Kind, "save changes");
        // Before was taken ahead of the command, so this also shows that the save happened before
        // New or Open replaced the document.
        if (c.Answer == Reply::YesSaved) {
            EXPECT_EQ(test::ReadAll(saved), sc.Before);
        }
        if (c.Answer == Reply::YesWriteFails) {
            // An assertion that stops the test, since the next lines index the first message.
            ASSERT_EQ(h.Messages.size(), 1u);
            EXPECT_EQ(h.Messages[0].Icon, MessageIcon::Error);
            EXPECT_NE(h.Messages[0].Text.find("Impossible d'enregistrer le fichier"),
                      std::string::npos);
        } else {
            EXPECT_TRUE(h.Messages.empty());
        }
        if (c.Cmd == Command::Close) {
            EXPECT_EQ(closes, c.GoesOn);
            EXPECT_EQ(sc.T.Input().RightClick, 1) << "a waiting command ends in every case";
            continue;
        }
        if (!c.GoesOn) {
            EXPECT_TRUE(sc.Unchanged());
            EXPECT_EQ(h.Repaints, repaints);
            // Cancel ends at the first question, so that is the last dialog. The two refused Yes
            // replies get one step further, to the save dialog, and no open dialog may follow.
            EXPECT_EQ(h.Dialogs.back().Kind, c.Answer == Reply::Cancel ? "save changes" : "save")
                << "no open dialog after a refusal";
            continue;
        }
        EXPECT_FALSE(sc.T.S->Modified);
        EXPECT_EQ(sc.T.S->Draw.ZoomFactor, 1.0f);
        EXPECT_GT(h.Repaints, repaints);
        if (c.Cmd == Command::New) {
            EXPECT_EQ(EncodeDiagram(sc.T.Doc()), std::vector<std::uint8_t>(30, 0));
            // New leaves the path as it finds it: after a save that is the path just written,
            // after No it is still old.zrw.
            EXPECT_EQ(sc.T.S->DocumentPath,
                      c.Answer == Reply::YesSaved ? saved : sc.Dir.File("old.zrw"));
        } else {
            EXPECT_EQ(EncodeDiagram(sc.T.Doc()), test::ReadAll(sc.Other));
            EXPECT_EQ(sc.T.S->DocumentPath, sc.Other);
        }
    }
}

TEST(DocumentCommands, NothingToSaveAsksNothing) {
    Scene newScene(false), openScene(false), closeScene(false);
    NewDocument(*newScene.T.S, newScene.T.Host);
    EXPECT_EQ(newScene.T.Doc().Cylinders.Count, 0);
    EXPECT_EQ(newScene.T.S->DocumentPath, newScene.Dir.File("old.zrw")) << "New keeps the path";
    EXPECT_TRUE(newScene.T.Host.Dialogs.empty());

    openScene.T.Host.AnswerOpenPath(openScene.Other);
    OpenDocument(*openScene.T.S, openScene.T.Host);
    // A single dialog, the open one, proves that the save question was skipped.
    ASSERT_EQ(openScene.T.Host.Dialogs.size(), 1u);
    EXPECT_EQ(openScene.T.Host.Dialogs[0].Kind, "open");
    EXPECT_EQ(openScene.T.Host.Dialogs[0].Filter, "fichier Zarn|*.zrw|schéma JSON|*.json");

    EXPECT_TRUE(CloseQuery(*closeScene.T.S, closeScene.T.Host));
    EXPECT_TRUE(closeScene.T.Host.Dialogs.empty());
    EXPECT_EQ(closeScene.T.Input().RightClick, 1);
}

TEST(DocumentCommands, CancelledOpenDialogOnlyRedraws) {
    Scene sc;
    // No agrees to lose the changes, but the cancelled open dialog then leaves the document, and
    // its modified flag, as they were.
    sc.T.Host.AnswerSaveChanges(SaveAnswer::No).AnswerOpenPath(std::nullopt);
    OpenDocument(*sc.T.S, sc.T.Host);
    EXPECT_TRUE(sc.Unchanged());
    EXPECT_EQ(sc.T.Host.Repaints, 1);
}

TEST(DocumentCommands, FailedOpenKeepsTheDocumentAndSaysWhy) {
    const struct {
        const char* Name;
        std::vector<std::uint8_t> Bytes;  // empty: no such file
        const char* Reason;
    } cases[] = {
        {"absent.zrw", {}, "Fichier introuvable"},
        {"short.zrw", {1, 0, 0, 0}, "Lecture au-delà de la fin de fichier"},
        {"truncated.zrw",
         [] {
             auto b = std::vector<std::uint8_t>(30, 0);
             b[0] = 2;  // two cylinders announced, none there
             return b;
         }(),
         "Lecture au-delà de la fin de fichier"},
        {"newer.zrw",
         [] {
             auto b = std::vector<std::uint8_t>(30, 0);
             // Six bytes follow the 30 of an empty diagram; the 2 after the four letters is the
             // version the expected message quotes.
             b.insert(b.end(), {'Z', 'R', 'W', 'X', 2, 0});
             return b;
         }(),
         "Section d'extension en version 2 : ce fichier demande une version plus récente de "
         "Zarn."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Scene sc;
        const std::string path = sc.Dir.File(c.Name);
        // An empty Bytes leaves the path without a file, which gives the "introuvable" case.
        if (!c.Bytes.empty()) test::WriteAll(path, c.Bytes);
        sc.T.Host.AnswerSaveChanges(SaveAnswer::No).AnswerOpenPath(path);
        OpenDocument(*sc.T.S, sc.T.Host);
        EXPECT_TRUE(sc.Unchanged());
        // Unlike a cancelled open dialog, which repaints once, a failed open reports its error
        // without repainting.
        EXPECT_EQ(sc.T.Host.Repaints, 0);
        ASSERT_EQ(sc.T.Host.Messages.size(), 1u);
        const std::string& text = sc.T.Host.Messages[0].Text;
        // Searching backwards from position 0 can match only at the start, so this is a "starts
        // with" test.
        EXPECT_EQ(text.rfind("Impossible d'ouvrir le fichier « " + path + " ».", 0), 0u) << text;
        EXPECT_NE(text.find(c.Reason), std::string::npos) << text;
    }
}

TEST(DocumentCommands, OpenTakesANameTypedWithoutExtensionAsADiagram) {
    Scene sc(false);
    sc.T.Host.AnswerOpenPath(sc.Dir.File("other"));
    OpenDocument(*sc.T.S, sc.T.Host);
    EXPECT_EQ(sc.T.S->DocumentPath, sc.Other);
    // The one cylinder comes from other.zrw, so the file was really read and not just its path
    // adopted.
    EXPECT_EQ(sc.T.Doc().Cylinders.Count, 1);
}

TEST(DocumentCommands, SaveAs) {
    Scene sc;
    ScriptedHost& h = sc.T.Host;
    h.AnswerSavePath(std::nullopt);
    EXPECT_FALSE(SaveDocumentAs(*sc.T.S, h));
    EXPECT_TRUE(sc.Unchanged());
    EXPECT_EQ(h.Dialogs[0].Filter, "Fichier Zarn|*.zrw");
    EXPECT_EQ(h.Dialogs[0].Proposed, sc.Dir.File("old.zrw"));
    // The proposal swaps a picture's extension for the diagram's: export.svg is offered as
    // export.zrw.
    sc.T.S->DocumentPath = sc.Dir.File("export.svg");
    h.AnswerSavePath(std::nullopt);
    SaveDocumentAs(*sc.T.S, h);
    EXPECT_EQ(h.Dialogs[1].Proposed, sc.Dir.File("export.zrw")) << "never a picture's name";
    sc.T.S->DocumentPath = sc.Dir.File("old.zrw");

    h.AnswerSavePath(sc.Dir.File("dossier"));  // typed without an extension
    EXPECT_TRUE(SaveDocumentAs(*sc.T.S, h));
    EXPECT_EQ(sc.T.S->DocumentPath, sc.Dir.File("dossier.zrw"));
    EXPECT_FALSE(sc.T.S->Modified);
    EXPECT_EQ(test::ReadAll(sc.Dir.File("dossier.zrw")), sc.Before);
    EXPECT_EQ(EncodeDiagram(sc.T.Doc()), sc.Before) << "a save changes nothing in the tables";

    sc.T.S->Modified = true;
    // The name already ends in .zrw, so the path is used as typed and the write meets the folder
    // itself.
    std::filesystem::create_directory(sc.Dir.File("dossier2.zrw"));
    h.AnswerSavePath(sc.Dir.File("dossier2.zrw"));  // a folder cannot be written over
    EXPECT_FALSE(SaveDocumentAs(*sc.T.S, h));
    EXPECT_TRUE(sc.T.S->Modified);
    // The path still names the last successful save, so a failed one must not move it.
    EXPECT_EQ(sc.T.S->DocumentPath, sc.Dir.File("dossier.zrw"));
    ASSERT_EQ(h.Messages.size(), 1u);
    EXPECT_NE(h.Messages[0].Text.find("Accès au fichier refusé"), std::string::npos);
}

// A diagram file that holds more than its diagram opens with a warning; a save over that file
// asks first ("Non" writes nothing and changes nothing), a save elsewhere does not, and once the
// file is written without them it opens without a word.
TEST(DocumentCommands, AFileWithMoreThanItsDiagramWarnsAndAsksBeforeASaveDropsIt) {
    Scene sc(false);
    ScriptedHost& h = sc.T.Host;
    const std::string file = sc.Dir.File("plus.zrw");
    // A copy, so that sc.Before stays the clean encoding; the file is Before plus four bytes, the
    // count that the warning quotes.
    auto bytes = sc.Before;
    bytes.insert(bytes.end(), {9, 9, 9, 9});
    test::WriteAll(file, bytes);
    const std::string unread =
        "Ce fichier contient des données que cette version de Zarn ne lit pas : 4 octets après "
        "la dernière table.";

    h.AnswerOpenPath(file);
    ASSERT_TRUE(OpenDocument(*sc.T.S, h));
    ASSERT_EQ(h.Messages.size(), 1u);
    EXPECT_EQ(h.Messages[0].Icon, MessageIcon::Warning);
    EXPECT_EQ(h.Messages[0].Text,
              "Fichier « " + file + " ».\n" + unread +
                  " Elles seront perdues si le schéma est enregistré dans ce fichier.");

    // "Non": nothing written, nothing changed, and the question comes again.
    sc.T.S->Modified = true;
    h.AnswerYesNo(false);
    EXPECT_FALSE(SaveDocument(*sc.T.S, h));
    EXPECT_EQ(h.Dialogs.back().Kind, "yes no");
    EXPECT_EQ(h.Dialogs.back().Filter,
              unread.substr(0, unread.size() - 1) + ". Les perdre en enregistrant le schéma ?");
    EXPECT_EQ(test::ReadAll(file), bytes);
    EXPECT_TRUE(sc.T.S->Modified);
    // The close query's save asks too, and "Non" keeps the window open.
    h.AnswerSaveChanges(SaveAnswer::Yes).AnswerSavePath(file).AnswerYesNo(false);
    // No to losing the bytes counts as a failed save, and the close is refused with it.
    EXPECT_FALSE(CloseQuery(*sc.T.S, h));
    EXPECT_EQ(test::ReadAll(file), bytes);

    // Elsewhere the bytes are not lost: no question, and they are still asked about over the file.
    const std::string copy = sc.Dir.File("copie.zrw");
    h.AnswerSavePath(copy);
    ASSERT_TRUE(SaveDocumentAs(*sc.T.S, h));
    EXPECT_EQ(test::ReadAll(copy), sc.Before);
    EXPECT_NE(h.Dialogs.back().Kind, "yes no");
    // The document was last saved to the copy, yet choosing the first file again still raises the
    // question; this time the answer lets the extra bytes go.
    h.AnswerSavePath(file).AnswerYesNo(true);
    ASSERT_TRUE(SaveDocumentAs(*sc.T.S, h));
    EXPECT_EQ(test::ReadAll(file), sc.Before);
    EXPECT_TRUE(h.AnswersUsed());

    // Dialogs accumulate over the whole test, so the count is taken here: the plain save must add
    // none and the open exactly one.
    const std::size_t dialogs = h.Dialogs.size();
    ASSERT_TRUE(SaveDocument(*sc.T.S, h));
    h.AnswerOpenPath(file);
    ASSERT_TRUE(OpenDocument(*sc.T.S, h));
    EXPECT_EQ(h.Dialogs.size(), dialogs + 1) << "only the open dialog";
    // Still the warning from the first open; the rewritten file adds no second message.
    EXPECT_EQ(h.Messages.size(), 1u);
}

// While the palette is shown its samples sit in the tables above the floors and the labels are
// set aside; the file must hold the user's diagram, and the palette must find its tables intact.
TEST(DocumentCommands, CloseWhileThePaletteIsShownSavesWithoutTheSamples) {
    Scene sc;
    Document& d = sc.T.Doc();
    // With each floor raised to the current count, the samples added below land above it and can
    // be told from the user's elements. Text labels are left out because their count is set aside
    // instead.
    d.ForEachTable([](auto& table, TableId id) {
        if (id != TableId::TextLabels) table.PickFloor = table.Count;
    });
    // The count must be held before it is zeroed on the next line, or the number of labels to put
    // back for the save would be lost.
    sc.T.S->HeldTextLabelCount = d.TextLabels.Count;
    d.TextLabels.Count = 0;
    sc.T.S->PaletteShown = true;
    AddCylinder(d, CylinderKind::SpringReturn, 80, 30);
    AddValve(d, ValveType::V32, ActuatorKind::PushButton, ActuatorKind::Detent, 1, 270, 225);
    AddPowerSupply(d, 640, 460);
    // Taken after the samples are in, this is the state the palette must find again once the save
    // is over.
    const auto withSamples = std::make_unique<Document>(d);

    const std::string saved = sc.Dir.File("saved.zrw");
    sc.T.Host.AnswerSaveChanges(SaveAnswer::Yes).AnswerSavePath(saved);
    EXPECT_TRUE(CloseQuery(*sc.T.S, sc.T.Host));
    // Equal to the bytes from before the palette was shown: the labels are back in the file and
    // the samples are not.
    EXPECT_EQ(test::ReadAll(saved), sc.Before);
    EXPECT_EQ(EncodeDiagram(d), EncodeDiagram(*withSamples));
    EXPECT_EQ(Floors(d), Floors(*withSamples));
    EXPECT_EQ(d.TextLabels.Count, 0);
    EXPECT_FALSE(sc.T.S->Modified);
    EXPECT_EQ(sc.T.S->DocumentPath, saved);
}

TEST(DocumentCommands, CloseWhileACommandWaitsEndsItAndMayStillBeRefused) {
    Scene sc;
    // Queued before PickElement starts, so the close request arrives while it is waiting for a
    // click.
    sc.T.Host.Move(10, 10).CloseRequest();
    sc.T.Host.AnswerSaveChanges(SaveAnswer::Cancel);
    const PickResult r = PickElement(*sc.T.S, sc.T.Host, PickMode::Components, kRed);
    EXPECT_EQ(r.Kind, ElementKind::Nothing);
    // The refused close is recorded once as false, although the pick itself has ended with nothing
    // chosen.
    EXPECT_EQ(sc.T.Host.CloseAnswers, std::vector<bool>{false});
    EXPECT_TRUE(sc.Unchanged());
}

}  // namespace
}  // namespace zarn
