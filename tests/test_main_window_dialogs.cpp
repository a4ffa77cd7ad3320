// The window's dialogs and the commands that use them: the close query, the document commands,
// the SVG export, the colour commands, the About box and the host's boxes.
#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <filesystem>

#include "document/constructors.h"
#include "document/diagram_file.h"
#include "drawing/primitives.h"
#include "fixtures.h"
#include "test_main_window_helpers.h"

namespace zarn::test {
namespace {

using MainWindowDialogs = MainWindowTest;

// One row of the close-query table. At most one answer flag is set, and none when `modified` is
// false, because no question is expected then. `chooseFile` means something only together with
// `answerYes`; the test also reads it as "a saved file must exist afterwards".
struct CloseCase {
    const char* name;
    bool modified;
    bool answerYes, answerNo, answerCancel;
    bool chooseFile;  // after "Oui": a file is chosen, else the save dialog is cancelled
    bool closes;
};

// Runs a table of answers through the Quitter command and checks two outcomes separately: whether
// the window went away, and whether the work reached the disk. The cancelled save dialog is the
// row to watch: "Oui" was clicked but nothing was saved, so the window has to stay open.
TEST_F(MainWindowDialogs, QuitterAsksAboutUnsavedWorkAndNeverLosesIt) {
    const CloseCase cases[] = {
        {"nothing to save", false, false, false, false, false, true},
        {"Annuler", true, false, false, true, false, false},
        {"Non", true, false, true, false, false, true},
        {"Oui and saved", true, true, false, false, true, true},
        {"Oui but the save dialog cancelled", true, true, false, false, false, false},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // A row that closes leaves its window hidden, so the next one needs a window of its own,
        // with its own session.
        window = std::make_unique<MainWindow>();
        window->show();
        StartWindow();
        Session& s = window->State();
        AddCylinder(s.Doc, CylinderKind::DoubleActing, 100, 100);
        // Set after the cylinder is added, so the row has the last word on whether there is
        // unsaved work.
        s.Modified = c.modified;
        // Answers are listed in the order the dialogs appear. "Oui and saved" gives the click on
        // "&Oui" followed by the file choice; "nothing to save" leaves the list empty.
        std::vector<DialogScript::Answer> answers;
        if (c.answerYes) answers.push_back(Click("&Oui"));
        if (c.answerNo) answers.push_back(Click("&Non"));
        if (c.answerCancel) answers.push_back(Click("Annuler"));
        if (c.answerYes)
            answers.push_back(c.chooseFile ? ChooseFile(dir.File("sauve")) : Dismiss());
        {
            DialogScript script(answers);
            window->Menu().Quitter1->trigger();
            // The unmodified row has no question to look at, and the assertion keeps index 0 from
            // being read on an empty list.
            if (c.modified) {
                ASSERT_FALSE(script.Seen().isEmpty());
                EXPECT_EQ(script.Seen()[0], "Confirmation | Sauver le fichier ?");
            }
        }
        EXPECT_EQ(window->isVisible(), !c.closes);
        // The name is chosen without an extension, yet the file looked for is sauve.zrw. In the
        // four rows that choose no file this checks that nothing was written.
        EXPECT_EQ(std::filesystem::exists(dir.File("sauve.zrw")), c.chooseFile);
        // A file that merely exists could be empty or cut short, so it is loaded again and must
        // hold the one cylinder added above.
        if (c.chooseFile) {
            DocumentState saved;
            ASSERT_TRUE(LoadDiagram(saved, dir.File("sauve.zrw")));
            EXPECT_EQ(saved.Doc.Cylinders.Count, 1);
        }
    }
}

TEST_F(MainWindowDialogs, SaveQuestionHasItsTitleIconAndThreeButtons) {
    StartWindow();
    // The checks sit in the answer because the box can be examined only while AskSaveChanges is
    // still waiting for it.
    const DialogScript::Answer inspect = [](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Confirmation");
        EXPECT_EQ(box->text(), "Sauver le fichier ?");
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        QStringList captions;
        for (QAbstractButton* button : box->buttons())
            captions << button->text();
        // The order of buttons in a message box follows the platform's conventions, so the
        // captions are sorted before comparing. "&" sorts ahead of letters, which puts "Annuler"
        // last.
        captions.sort();
        EXPECT_EQ(captions, QStringList({"&Non", "&Oui", "Annuler"}));
        dialog.reject();  // Escape, or the box's close button
    };
    DialogScript script({inspect});
    // Leaving the box without picking a button must count as Cancel; taken as "Non", it would let
    // the caller drop unsaved work.
    EXPECT_EQ(window->Host().AskSaveChanges(), SaveAnswer::Cancel);
}

TEST_F(MainWindowDialogs, OuvrirLoadsTheChosenDiagramAndNamesItInTheCaption) {
    TempDir dir;
    // The diagram is built and saved outside the window's session, so the cylinder counted at the
    // end can only have come from the loaded file.
    DocumentState state;
    state.Doc = *SampleDiagram();
    ASSERT_TRUE(SaveDiagram(state, dir.File("circuit.zrw")));
    StartWindow();
    Session& s = window->State();
    {
        DialogScript script({ChooseFile(dir.File("circuit.zrw"))});
        window->Menu().Ouvrir1->trigger();
        // Exactly one dialog: a successful load shows no message after the file choice.
        ASSERT_EQ(script.Seen().size(), 1);
        EXPECT_EQ(script.Seen()[0], "Ouvrir | fichier Zarn (*.zrw);;schéma JSON (*.json)");
    }
    EXPECT_EQ(s.Doc.Cylinders.Count, 1);
    EXPECT_EQ(s.Draw.ZoomFactor, 1.0f);
    EXPECT_FALSE(s.Modified);
    EXPECT_EQ(window->windowTitle(), "ZARN circuit.zrw");
}

// An exercise written as JSON opens as a diagram file does; "Enregistrer" then asks where, and
// proposes the same name as a diagram file, so the JSON is never written over in another form.
TEST_F(MainWindowDialogs, OuvrirTakesAnExerciseWrittenAsJson) {
    // The example is copied to a temporary folder, so the later save cannot touch the original.
    TempDir dir;
    const std::string json = dir.File("exercice.json");
    WriteAll(
        json,
        ReadAll((std::filesystem::path(ZARN_EXAMPLES_DIR) / "cycle-aller-retour.json").string()));
    // Kept to compare the whole content after the save, which would reveal a rewrite that left the
    // file in place.
    const auto before = ReadAll(json);
    StartWindow();
    Session& s = window->State();
    {
        DialogScript script({ChooseFile(json)});
        window->Menu().Ouvrir1->trigger();
    }
    // These counts belong to cycle-aller-retour.json and must follow it if that example is
    // changed.
    EXPECT_EQ(s.Doc.Cylinders.Count, 1);
    EXPECT_EQ(s.Doc.SignalDevices.Count, 4);
    EXPECT_FALSE(s.Modified);
    EXPECT_EQ(window->windowTitle(), "ZARN exercice.json");
    {
        DialogScript script({ChooseFile(dir.File("exercice.zrw"))});
        window->Menu().Enregistrer1->trigger();
        ASSERT_EQ(script.Seen().size(), 1);
        EXPECT_TRUE(script.Seen()[0].startsWith("Enregistrer sous"))
            << script.Seen()[0].toStdString();
    }
    EXPECT_EQ(ReadAll(json), before);
    EXPECT_TRUE(std::filesystem::exists(dir.File("exercice.zrw")));
}

TEST_F(MainWindowDialogs, OuvrirShowsWhyADamagedFileIsRefusedAndKeepsTheDiagram) {
    TempDir dir;
    // Three bytes that the loader is expected to refuse.
    WriteAll(dir.File("abime.zrw"), {1, 0, 2});
    StartWindow();
    Session& s = window->State();
    // Added straight to the session, so a failed load that cleared or replaced the document would
    // show in the count below.
    AddCylinder(s.Doc, CylinderKind::DoubleActing, 100, 100);
    {
        // Two answers for two dialogs: the file choice, then the message box explaining the
        // refusal.
        DialogScript script({ChooseFile(dir.File("abime.zrw")), Dismiss()});
        window->Menu().Ouvrir1->trigger();
        ASSERT_EQ(script.Seen().size(), 2);
        // A recorded entry joins the title and the text with " | ", so one ending in "| " would
        // mean a box with an empty text.
        EXPECT_FALSE(script.Seen()[1].endsWith("| ")) << "the message says nothing";
    }
    EXPECT_EQ(s.Doc.Cylinders.Count, 1);
    EXPECT_EQ(window->windowTitle(), "Zarn");
}

TEST_F(MainWindowDialogs, EnregistrerSousGivesANameTypedBareTheZrwExtension) {
    TempDir dir;
    StartWindow();
    Session& s = window->State();
    AddCylinder(s.Doc, CylinderKind::DoubleActing, 100, 100);
    // Starts as true so that the false expected after saving proves the save reset it.
    s.Modified = true;
    {
        DialogScript script({ChooseFile(dir.File("nouveau"))});
        window->Menu().Enregregistersous1->trigger();
        ASSERT_EQ(script.Seen().size(), 1);
        EXPECT_EQ(script.Seen()[0], "Enregistrer sous | Fichier Zarn (*.zrw)");
    }
    EXPECT_TRUE(std::filesystem::exists(dir.File("nouveau.zrw")));
    EXPECT_FALSE(s.Modified);
    EXPECT_EQ(window->windowTitle(), "ZARN nouveau.zrw");
}

// The rows share one window, so the loop puts the document, flag, zoom and caption back to known
// values before triggering the command.
TEST_F(MainWindowDialogs, NouveauEmptiesTheDocumentOnceUnsavedWorkIsSettled) {
    struct Case {
        const char* name;
        bool modified;
        std::vector<DialogScript::Answer> answers;
        bool emptied;
    };
    const Case cases[] = {
        {"nothing to save", false, {}, true},
        {"answered Non", true, {Click("&Non")}, true},
        {"answered Annuler", true, {Click("Annuler")}, false},
    };
    StartWindow();
    Session& s = window->State();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearDocument(s.Doc);
        AddCylinder(s.Doc, CylinderKind::DoubleActing, 100, 100);
        s.Modified = c.modified;
        // Any value other than 1.0 would show the reset. Exact comparison is sound here, since the
        // number is stored and read back without arithmetic.
        s.Draw.ZoomFactor = 1.1f;
        window->setWindowTitle("ZARN ancien.ZRW");
        {
            DialogScript script(c.answers);
            window->Menu().Nouveau1->trigger();
        }
        EXPECT_EQ(s.Doc.Cylinders.Count, c.emptied ? 0 : 1);
        EXPECT_EQ(s.Draw.ZoomFactor, c.emptied ? 1.0f : 1.1f);
        // After "Non" the page is emptied and the flag drops to false; after "Annuler" the
        // document stays and so does its true flag. The unmodified row ends false as it began.
        EXPECT_EQ(s.Modified, !c.emptied);
        // The empty page has no file: the caption is that of a start-up without one.
        EXPECT_EQ(window->windowTitle(), c.emptied ? "Zarn" : "ZARN ancien.ZRW");
    }
}

TEST_F(MainWindowDialogs, CaptionNamesTheFileLastOpenedOrSaved) {
    struct Case {
        const char* name;
        // A pointer to member names the menu item without tying it to a window. The rows are built
        // before the windows they run on, and the item is looked up in the current window's menu.
        QAction* MainMenu::*item;
        bool modified;
        std::vector<DialogScript::Answer> answers;
        const char* caption;
    };
    TempDir dir;
    DocumentState good;
    good.Doc = *SampleDiagram();
    ASSERT_TRUE(SaveDiagram(good, dir.File("b.zrw")));
    WriteAll(dir.File("abime.zrw"), {1, 0, 2});
    // The caption must follow what really happened to the files, not which command was started. In
    // "saved before an open then cancelled" three dialogs pass: "&Oui", the name c, then a
    // dismissed open dialog. The save did take place, so the caption becomes c.zrw although
    // nothing was opened. In "save failed" the folder absent does not exist, and the second answer
    // closes the resulting message.
    const Case cases[] = {
        {"opened", &MainMenu::Ouvrir1, false, {ChooseFile(dir.File("b.zrw"))}, "ZARN b.zrw"},
        {"open cancelled", &MainMenu::Ouvrir1, false, {Dismiss()}, "ZARN a.ZRW"},
        {"open failed",
         &MainMenu::Ouvrir1,
         false,
         {ChooseFile(dir.File("abime.zrw")), Dismiss()},
         "ZARN a.ZRW"},
        {"saved before an open then cancelled",
         &MainMenu::Ouvrir1,
         true,
         {Click("&Oui"), ChooseFile(dir.File("c")), Dismiss()},
         "ZARN c.zrw"},
        {"saved as",
         &MainMenu::Enregregistersous1,
         false,
         {ChooseFile(dir.File("d"))},
         "ZARN d.zrw"},
        {"save cancelled", &MainMenu::Enregregistersous1, false, {Dismiss()}, "ZARN a.ZRW"},
        {"save failed",
         &MainMenu::Enregregistersous1,
         false,
         {ChooseFile(dir.File("absent/e.zrw")), Dismiss()},
         "ZARN a.ZRW"},
        {"new", &MainMenu::Nouveau1, false, {}, "Zarn"},
        {"saved before a new page",
         &MainMenu::Nouveau1,
         true,
         {Click("&Oui"), ChooseFile(dir.File("f"))},
         "Zarn"},
        {"new cancelled", &MainMenu::Nouveau1, true, {Click("Annuler")}, "ZARN a.ZRW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window = std::make_unique<MainWindow>();
        window->show();
        // Written again for each row, so they all start from the same file.
        ASSERT_TRUE(SaveDiagram(good, dir.File("a.ZRW")));
        // The argument has no extension; start-up is expected to find a.ZRW, in capitals, which is
        // why the file is saved under exactly that spelling.
        StartWindow({"zarn", QString::fromStdString(dir.File("a"))});
        ASSERT_EQ(window->windowTitle(), "ZARN a.ZRW");
        window->State().Modified = c.modified;
        {
            DialogScript script(c.answers);
            (window->Menu().*c.item)->trigger();
        }
        EXPECT_EQ(window->windowTitle(), c.caption);
    }
}

// Checks the order of preference directly, without a window: the first argument is the folder last
// chosen, the second the document's path.
TEST(DialogFolder, LastChoiceThenTheDocumentsFolderThenTheUsersDocuments) {
    TempDir dir;
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Some systems have no documents folder; the expected value then falls back to the home
    // folder.
    if (!QFileInfo::exists(documents)) documents = QDir::homePath();
    // With the toolkit's separators, which Windows writes the other way round.
    const QString here = QDir::fromNativeSeparators(QFile::decodeName(dir.Path().string().c_str()));
    EXPECT_EQ(DialogFolder("/ailleurs", dir.File("a.zrw")), "/ailleurs");
    EXPECT_EQ(DialogFolder("", dir.File("a.zrw")), here);
    EXPECT_EQ(DialogFolder("", ""), documents) << "no document yet";
    EXPECT_EQ(DialogFolder("", ".svg"), documents) << "no name yet";
    // The subfolder parti is never created, so a folder taken from the path alone, without
    // checking that it exists, would fail here.
    EXPECT_EQ(DialogFolder("", dir.File("parti/a.zrw")), documents) << "folder since removed";
}

TEST_F(MainWindowDialogs, FirstFileDialogOpensInTheDocumentsFolder) {
    TempDir dir;
    DocumentState state;
    state.Doc = *SampleDiagram();
    ASSERT_TRUE(SaveDiagram(state, dir.File("a.ZRW")));
    // Temporary and documents folders may be reached through symbolic links. Both the expected and
    // the observed paths are made canonical, so two spellings of one folder compare equal.
    const QString here =
        QFileInfo(QFile::decodeName(dir.Path().string().c_str())).canonicalFilePath();
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QFileInfo::exists(documents)) documents = QDir::homePath();
    documents = QFileInfo(documents).canonicalFilePath();
    QString seen;
    // Records the folder and then rejects, so the dialog ends without a file being opened or
    // saved.
    const DialogScript::Answer look = [&](QDialog& dialog) {
        seen = QFileInfo(qobject_cast<QFileDialog*>(&dialog)->directory().absolutePath())
                   .canonicalFilePath();
        dialog.reject();
    };
    struct Case {
        const char* name;
        QStringList arguments;
        QAction* MainMenu::*item;
        QString folder;
    };
    const Case cases[] = {
        {"open, document given", {"zarn", here + "/a"}, &MainMenu::Ouvrir1, here},
        {"save, document given", {"zarn", here + "/a"}, &MainMenu::Enregregistersous1, here},
        {"open, no document", {"zarn"}, &MainMenu::Ouvrir1, documents},
        {"save, no document", {"zarn"}, &MainMenu::Enregregistersous1, documents},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With a new window for each row, the dialog examined is the first that window opens.
        window = std::make_unique<MainWindow>();
        window->show();
        StartWindow(c.arguments);
        // Without this, a row whose dialog never appeared could pass on the previous row's folder,
        // since neighbouring rows expect the same one.
        seen.clear();
        {
            DialogScript script({look});
            (window->Menu().*c.item)->trigger();
        }
        EXPECT_EQ(seen, c.folder);
    }
}

TEST_F(MainWindowDialogs, SvgExportWritesTheChosenFile) {
    TempDir dir;
    StartWindow();
    Session& s = window->State();
    s.DocumentPath = dir.File("schema.zrw");
    s.Draw.ZoomFactor = 2.0f;
    {
        // A name with another extension has it replaced, not extended: dessin.txt must give
        // dessin.svg.
        DialogScript script({ChooseFile(dir.File("dessin.txt"))});
        window->Menu().SauverlcranSVG1->trigger();
        ASSERT_EQ(script.Seen().size(), 1);
        EXPECT_TRUE(script.Seen()[0].endsWith("| Fichier .SVG (*.svg)"));
    }
    const std::string svg = ReadText(dir.File("dessin.svg"));
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(svg.rfind("<?xml version =\"1.0\" encoding=\"ISO-8859-1\"", 0), 0u) << svg;
    // The zoom is set to 2 beforehand to show that exporting leaves the user's view as it was.
    EXPECT_EQ(s.Draw.ZoomFactor, 2.0f);
}

TEST_F(MainWindowDialogs, SaveDialogProposesTheNameItIsGiven) {
    TempDir dir;
    StartWindow();
    // Builds an answer for a given name. The inner lambda copies the name because it runs later,
    // when the reference parameter is gone.
    const auto expectName = [](const QString& name) {
        return [name](QDialog& dialog) {
            // The object name Qt gives the name field in its own file dialog; a native system
            // dialog would have no such child to find.
            auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->text(), name);
            dialog.reject();
        };
    };
    const std::string filter = "Fichier .SVG|*.svg";
    DialogScript script({expectName("schema.svg"), expectName("")});
    EXPECT_EQ(window->Host().AskSavePath(filter, dir.File("schema.svg")), std::nullopt);
    // No document named yet: a bare extension is no name to propose.
    EXPECT_EQ(window->Host().AskSavePath(filter, ".svg"), std::nullopt);
}

// "Imprimer..." names the diagram's own file, which the print dialog makes its PDF name from, even
// after an export ("Mspaint (.Bmp) (Pour imprimer)" among them) has named a picture.
TEST_F(MainWindowDialogs, ImprimerNamesTheDiagramsFileNotThePictureLastExported) {
#ifdef _WIN32
    // On Windows QPrintDialog brings up the system's own dialog, whose fields are not Qt widgets
    // and cannot be read as below.
    GTEST_SKIP() << kSystemPrintDialog;
#endif
    TempDir dir;
    // A printed file goes beside the diagram, never to the home folder.
    const struct {
        const char* name;
        // When this is empty the title falls back to "Zarn" and the file to Zarn.pdf. The expected
        // folder is still the temporary one, into which DocumentPath points.
        std::string diagramFile;
        QString title, file;
    } cases[] = {
        {"a diagram with a file", dir.File("circuit.zrw"), "circuit.zrw",
         QString::fromStdString(dir.File("circuit.pdf"))},
        {"a diagram without one", "", "Zarn", QString::fromStdString(dir.File("Zarn.pdf"))},
    };
    StartWindow();
    Session& s = window->State();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s.DiagramFile = c.diagramFile;
        // Plays the part of an earlier picture export: neither the title nor the PDF name may be
        // taken from Temporaire.bmp.
        s.DocumentPath = dir.File("Temporaire.bmp");
        // Declared inside the loop so they start empty; if no print dialog appears, the
        // comparisons fail instead of reusing the last row's values.
        QString title, file;
        {
            DialogScript script({[&](QDialog& dialog) {
                // A plain test rather than an assertion, so that an unexpected dialog is still
                // rejected and the command can return.
                if (auto* print = qobject_cast<QPrintDialog*>(&dialog)) {
                    title = print->printer()->docName();
                    if (auto* name = print->findChild<QLineEdit*>(QStringLiteral("filename")))
                        file = name->text();
                }
                dialog.reject();
            }});
            window->Menu().Imprimer1->trigger();
        }
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(file, c.file);
    }
}

TEST_F(MainWindowDialogs, NoirEtBlancAndCouleurDrawTheWorkAreaAgain) {
    StartWindow();
    ShowDocument(*SampleDiagram());
    const QColor red(255, 0, 0);
    // Red must be present first, or finding none after "Noir et blanc" would prove nothing.
    ASSERT_GT(CountPixels(red), 0);
    window->Menu().Noiretblanc1->trigger();
    EXPECT_EQ(CountPixels(red), 0);
    // Shows that the drawing is still there in black, and that the red did not vanish because the
    // area went blank.
    EXPECT_GT(CountPixels(Qt::black), 0);
    window->Menu().Couleur1->trigger();
    EXPECT_GT(CountPixels(red), 0);
}

TEST_F(MainWindowDialogs, AboutBoxShowsTheProductNameAndClosesWithOk) {
    StartWindow();
    const DialogScript::Answer inspect = [](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "A propos");
        QStringList texts;
        for (QLabel* label : dialog.findChildren<QLabel*>())
            texts << label->text();
        EXPECT_TRUE(texts.contains("Zarn"));
        EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "a fixed-size box";
    };
    // The inspection leaves the box open, so this wrapper runs it first and then clicks "OK",
    // which also proves that such a button exists.
    DialogScript script({[&](QDialog& dialog) {
        inspect(dialog);
        Click("OK")(dialog);
    }});
    window->Menu().Apropos1->trigger();
    EXPECT_EQ(script.Seen().size(), 1);
}

TEST_F(MainWindowDialogs, TextBoxReturnsTheEditedTextOrNothing) {
    StartWindow();
    // Builds an answer that checks the box as it opened, including the starting text, before
    // typing the new one and accepting.
    const auto type = [](const QString& text) {
        return [text](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Zarn");
            auto* input = qobject_cast<QInputDialog*>(&dialog);
            ASSERT_NE(input, nullptr);
            EXPECT_EQ(input->labelText(), "Texte ?");
            EXPECT_EQ(input->textValue(), "Vérin");
            input->setTextValue(text);
            dialog.accept();
        };
    };
    {
        DialogScript script({type("Vérin A")});
        EXPECT_EQ(window->Host().AskText("Texte ?", "Vérin"),
                  std::optional<std::string>("Vérin A"));
    }
    {
        // An accent typed or pasted apart from its letter comes back as the one letter.
        DialogScript script({type(QString::fromUtf8("Ve\u0301rin"))});
        // The typed text holds "e" followed by the combining accent U+0301, two code points, while
        // the expected "é" is one; without composition the strings would differ though they look
        // alike.
        EXPECT_EQ(window->Host().AskText("Texte ?", "Vérin"), std::optional<std::string>("Vérin"));
    }
    DialogScript script({Dismiss()});
    // Cancelling gives no value at all, which a caller can tell apart from the initial text
    // accepted unchanged.
    EXPECT_EQ(window->Host().AskText("Texte ?", "Vérin"), std::nullopt);
}

TEST_F(MainWindowDialogs, MessageBoxShowsCaptionTextAndIcon) {
    StartWindow();
    const DialogScript::Answer inspect = [](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        ASSERT_NE(box, nullptr);
        // The leading space belongs to the caption and must come through untrimmed.
        EXPECT_EQ(box->windowTitle(), " (pas) Zarn");
        EXPECT_EQ(box->text(), "Il n'y a pas d'alimentation de puissance (rouge)");
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        EXPECT_EQ(box->buttons().size(), 1);
        dialog.reject();
    };
    DialogScript script({inspect});
    window->Host().ShowMessage(" (pas) Zarn", "Il n'y a pas d'alimentation de puissance (rouge)",
                               MessageIcon::Warning);
}

}  // namespace
}  // namespace zarn::test
