/*
 * Runs the commands that export, copy or print the screen picture against a scripted host, then
 * checks the files, dialogs, messages and session state they leave. Answers are queued on the host
 * before a command runs, because the command asks for them during its call. SvgScene is enough for
 * the vector export; ScreenScene first paints the diagram on an image surface, so that the copied
 * or saved picture can be compared with it. The PrintBitmap fixture redirects the folder for the
 * printed bitmap before the test body builds its scene, and puts the environment back afterwards.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QStandardPaths>
#include <filesystem>

#include "document/constructors.h"
#include "document/file_io.h"
#include "drawing/primitives.h"
#include "fixtures.h"
#include "scripted_session.h"
#include "session/commands.h"

namespace zarn {
namespace {

using test::ScriptedSession;
using test::TempDir;

// The file without its third line, the time of the export.
std::string WithoutTime(const std::string& svg) {
    // Each search steps over the two characters of a CRLF, so the three offsets are the starts of
    // lines two, three and four. The result is lines one and two joined to line four onwards. The
    // text must hold at least three CRLF line ends: a failed search returns npos, and adding 2
    // wraps it round to 1.
    const auto second = svg.find("\r\n") + 2;
    const auto third = svg.find("\r\n", second) + 2;
    const auto fourth = svg.find("\r\n", third) + 2;
    return svg.substr(0, third) + svg.substr(fourth);
}

// A session holding the sample diagram, as if opened from schema.zrw. That file is a name only and
// is not created, so the folder starts empty. Dir is declared before T and so outlives the session
// on destruction.
struct SvgScene {
    TempDir Dir;
    ScriptedSession T;
    SvgScene() {
        T.S->Doc = *test::SampleDiagram();
        T.S->DocumentPath = Dir.File("schema.zrw");
    }
};

TEST(SaveScreenSvg, ProposesTheDocumentNameAndAlwaysWritesSvg) {
    SvgScene sc;
    // The answer has the wrong extension on purpose: export.txt must become export.svg, both on
    // disk and in DocumentPath.
    sc.T.Host.AnswerSavePath(sc.Dir.File("export.txt"));
    SaveScreenSvg(*sc.T.S, sc.T.Host);
    // An ASSERT, because the next lines index the first dialog and would read past the end of an
    // empty list.
    ASSERT_EQ(sc.T.Host.Dialogs.size(), 1u);
    EXPECT_EQ(sc.T.Host.Dialogs[0].Filter, "Fichier .SVG|*.svg");
    // The proposal is the document's path with its extension changed, schema.zrw giving schema.svg
    // in the same folder.
    EXPECT_EQ(sc.T.Host.Dialogs[0].Proposed, sc.Dir.File("schema.svg"));
    EXPECT_EQ(sc.T.S->DocumentPath, sc.Dir.File("export.svg"));
    EXPECT_FALSE(std::filesystem::exists(sc.Dir.File("export.txt")));
    const std::string svg = test::ReadText(sc.Dir.File("export.svg"));
    // Searching backwards from position 0 can match there and nowhere else, so this tests that the
    // text begins with the XML declaration.
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_TRUE(svg.ends_with("</svg>\r\n"));
    EXPECT_FALSE(sc.T.S->Modified);
    EXPECT_TRUE(sc.T.Host.Messages.empty());
}

TEST(SaveScreenSvg, WrittenAtZoomOneWhateverTheUsersZoomWhichComesBack) {
    SvgScene sc;
    sc.T.S->Draw.ZoomFactor = 1.1f;
    // Answers are used in the order queued: a.svg for the export at zoom 1.1, b.svg for the one at
    // zoom 2.
    sc.T.Host.AnswerSavePath(sc.Dir.File("a.svg")).AnswerSavePath(sc.Dir.File("b.svg"));
    SaveScreenSvg(*sc.T.S, sc.T.Host);
    sc.T.S->Draw.ZoomFactor = 2.0f;
    SaveScreenSvg(*sc.T.S, sc.T.Host);
    EXPECT_EQ(sc.T.S->Draw.ZoomFactor, 2.0f);
    EXPECT_FALSE(sc.T.S->Draw.SvgRecording);
    // The two exports may fall in different seconds, so the time line is cut from both before
    // comparing. If the user's zoom leaked into the coordinates, the remaining text would differ.
    EXPECT_EQ(WithoutTime(test::ReadText(sc.Dir.File("a.svg"))),
              WithoutTime(test::ReadText(sc.Dir.File("b.svg"))));
    EXPECT_EQ(sc.T.Host.Repaints, 0) << "the screen is not redrawn";
}

TEST(SaveScreenSvg, CancelledDialogWritesNothing) {
    SvgScene sc;
    sc.T.S->Draw.ZoomFactor = 2.0f;
    // An empty optional stands for the user cancelling the dialog.
    sc.T.Host.AnswerSavePath(std::nullopt);
    SaveScreenSvg(*sc.T.S, sc.T.Host);
    EXPECT_EQ(sc.T.S->DocumentPath, sc.Dir.File("schema.zrw"));
    EXPECT_EQ(sc.T.S->Draw.ZoomFactor, 2.0f);
    EXPECT_TRUE(std::filesystem::is_empty(sc.Dir.Path()));

    sc.T.S->DocumentPath.clear();  // a diagram never saved: no name to propose
    sc.T.Host.AnswerSavePath(std::nullopt);
    SaveScreenSvg(*sc.T.S, sc.T.Host);
    // The host keeps the dialogs of both calls, so back() is the one opened with no document path.
    EXPECT_EQ(sc.T.Host.Dialogs.back().Proposed, "");
}

TEST(SaveScreenSvg, WriteFailureIsShownAndTheZoomRestored) {
    SvgScene sc;
    sc.T.S->Draw.ZoomFactor = 2.0f;
    // The folder "absent" is not created, so the file cannot be opened for writing.
    const std::string path = sc.Dir.File("absent/export.svg");
    sc.T.Host.AnswerSavePath(path);
    SaveScreenSvg(*sc.T.S, sc.T.Host);
    ASSERT_EQ(sc.T.Host.Messages.size(), 1u);
    EXPECT_EQ(sc.T.Host.Messages[0].Text,
              "Impossible de créer le fichier « " + path + " ».\nFichier introuvable");
    // The failing path must undo the same temporary state as the successful one: a zoom left at
    // one or a recording flag left set would spoil the next drawing on screen.
    EXPECT_EQ(sc.T.S->Draw.ZoomFactor, 2.0f);
    EXPECT_FALSE(sc.T.S->Draw.SvgRecording);
}

TEST(ColourCommands, RedrawTheWholeSurface) {
    // Both commands take the session and the host, so one loop covers them. The session is built
    // anew on each pass, which is why the repaint count is 1 both times.
    for (const auto command : {RedrawMonochrome, RedrawColour}) {
        ScriptedSession t(ScriptedSession::Surface::Image);
        // A stray red line that belongs to no document. With no diagram loaded here, the redraw
        // has to leave nothing but white, which shows that the old pixels were wiped.
        SetInk(t.S->Draw, kRed);
        DrawLine(t.S->Draw, 10, 10, 200, 10);
        command(*t.S, t.Host);
        // Built with the surface's own size because images of different sizes do not compare
        // equal.
        QImage white(t.S->Surface.Image().size(), QImage::Format_RGB32);
        white.fill(Qt::white);
        EXPECT_EQ(t.S->Surface.Image(), white);
        EXPECT_EQ(t.Host.Repaints, 1);
    }
}

}  // namespace
}  // namespace zarn

namespace zarn {
namespace {

// A session whose screen shows the sample diagram in black and white at zoom 1.3.
struct ScreenScene {
    TempDir Dir;
    ScriptedSession T{ScriptedSession::Surface::Image};
    ScreenScene() {
        T.S->Doc = *test::SampleDiagram();
        T.S->DocumentPath = Dir.File("schema.zrw");
        T.S->Draw.ZoomFactor = 1.3f;
        // Comes after the document and the zoom are set, since it paints the surface from both.
        RedrawMonochrome(*T.S, T.Host);
    }
    // The picture as now shown, brought to RGB32 so that comparing it with one read back from a
    // file or the clipboard depends on the pixels and not on the storage format.
    QImage Screen() {
        T.S->Surface.Finish();
        return T.S->Surface.Image().convertToFormat(QImage::Format_RGB32);
    }
};

TEST(ScreenPictures, ClipboardGetsThePictureAsShown) {
    ScreenScene sc;
    CopyScreenToClipboard(*sc.T.S);
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), sc.Screen());
    EXPECT_EQ(sc.T.S->DocumentPath, sc.Dir.File("schema.zrw"));
}

TEST(ScreenPictures, JpegDialogKeepsTheLastNameAndTheFileIsTheScreen) {
    ScreenScene sc;
    // One answer for each of the three saves below: a name with the wrong extension, a cancel, and
    // a folder that does not exist.
    sc.T.Host.AnswerSavePath(sc.Dir.File("vue.txt"))
        .AnswerSavePath(std::nullopt)
        .AnswerSavePath(sc.Dir.File("absent/vue.jpg"));
    SaveScreenJpg(*sc.T.S, sc.T.Host);
    ASSERT_EQ(sc.T.Host.Dialogs.size(), 1u);
    EXPECT_EQ(sc.T.Host.Dialogs[0].Filter, "Bitmaps (*.jpg)|*.jpg");
    // Unlike the SVG export, the first JPEG dialog proposes nothing, even though the document has
    // a name.
    EXPECT_EQ(sc.T.Host.Dialogs[0].Proposed, "");
    EXPECT_EQ(sc.T.S->DocumentPath, sc.Dir.File("vue.jpg"));
    const QImage written(QString::fromStdString(sc.Dir.File("vue.jpg")), "JPG");
    // JPEG compression is lossy, so the sizes are compared and not the pixels.
    EXPECT_EQ(written.size(), sc.Screen().size());

    // Cancelled: nothing changes; the next dialog still proposes the last name.
    SaveScreenJpg(*sc.T.S, sc.T.Host);
    // The name remembered is the one typed, vue.txt, while DocumentPath holds the corrected
    // vue.jpg.
    EXPECT_EQ(sc.T.Host.Dialogs[1].Proposed, sc.Dir.File("vue.txt"));
    EXPECT_EQ(sc.T.S->DocumentPath, sc.Dir.File("vue.jpg"));

    // A folder that does not exist: said in French, nothing written.
    SaveScreenJpg(*sc.T.S, sc.T.Host);
    // A single message after three saves also shows that the first save and the cancelled one said
    // nothing.
    ASSERT_EQ(sc.T.Host.Messages.size(), 1u);
    EXPECT_NE(sc.T.Host.Messages[0].Text.find("Impossible de créer le fichier"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(sc.Dir.File("absent")));
    EXPECT_TRUE(sc.T.Host.AnswersUsed());
}

// The bitmap for printing goes to a folder of the user's own: under the runtime folder, here one
// of the test's; on Windows under the local application data, which the toolkit's test mode
// moves to a folder of its own, emptied before and after each test.
class PrintBitmap : public testing::Test {
  protected:
    // Runs before the test body, so the redirection is in place before any command looks for the
    // folder. The folder itself is left uncreated; tests that need an earlier one make it
    // themselves.
    void SetUp() override {
#ifdef _WIN32
        QStandardPaths::setTestModeEnabled(true);
        const std::string base =
            PathText(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
        // The parent must exist, since the tests call create_directory, which makes one level and
        // no more.
        std::filesystem::create_directories(base);
        // Named as the program names it, its separators included.
        folder_ = base + "/Zarn";
        std::filesystem::remove_all(folder_);
#else
        saved_ = qgetenv("XDG_RUNTIME_DIR");
        // A runtime folder has to belong to its owner alone, mode 0700. With replace, rights given
        // to others at creation are dropped and not merely added to.
        std::filesystem::permissions(runtime_.Path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime_.Path().string()));
        folder_ = runtime_.File("zarn");
#endif
    }
    void TearDown() override {
#ifdef _WIN32
        // The overload with an error code does not throw, so a file still held open cannot turn
        // the clean-up into a failure.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        QStandardPaths::setTestModeEnabled(false);
#else
        // qgetenv gives a null array for a variable that was not set, as opposed to an empty one.
        // A variable that was missing is therefore removed again, and one set to nothing gets its
        // empty value back.
        if (saved_.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", saved_);
#endif
    }
    const std::string& Folder() const {
        return folder_;
    }
    TempDir runtime_;
    QByteArray saved_;
    std::string folder_;
};

TEST_F(PrintBitmap, WrittenInAPrivateFolderThenOpened) {
    ScreenScene sc;
    // An earlier folder left open to others is closed again.
    std::filesystem::create_directory(Folder());
    std::filesystem::permissions(Folder(), std::filesystem::perms::all);
    // Three bytes that form no bitmap: reading the picture back below succeeds only if the command
    // has replaced them.
    test::WriteAll(Folder() + "/Temporaire.bmp", {1, 2, 3});

    PrintScreenBmp(*sc.T.S, sc.T.Host);
    const std::string bmp = Folder() + "/Temporaire.bmp";
    EXPECT_EQ(sc.T.S->DocumentPath, bmp);
    // The comparison is with a list of one, so opening the picture twice would fail too.
    EXPECT_EQ(sc.T.Host.OpenedPictures, std::vector<std::string>{bmp});
#ifndef _WIN32
    // Windows folders keep their rights elsewhere than in these bits.
    EXPECT_EQ(std::filesystem::status(Folder()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
#endif
    // The bitmap keeps the pixels exactly, so here, unlike for JPEG, they are compared with the
    // screen at zoom 1.3.
    const QImage written(QString::fromStdString(bmp), "BMP");
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), sc.Screen());
    EXPECT_TRUE(sc.T.Host.Messages.empty());
}

// A machine where nothing opens pictures: the user learns where the picture is.
TEST_F(PrintBitmap, NoApplicationToOpenItIsSaidWithThePath) {
    ScreenScene sc;
    // The host now reports that it cannot open a picture. The file must still be written, since
    // the message sends the user to it.
    sc.T.Host.ImageEditorAvailable = false;
    PrintScreenBmp(*sc.T.S, sc.T.Host);
    const std::string bmp = Folder() + "/Temporaire.bmp";
    EXPECT_TRUE(std::filesystem::exists(bmp));
    ASSERT_EQ(sc.T.Host.Messages.size(), 1u);
    EXPECT_EQ(sc.T.Host.Messages[0].Text,
              "Aucune application n'a pu ouvrir l'image à imprimer.\nElle est enregistrée dans le "
              "fichier :\n" +
                  bmp);
    EXPECT_EQ(sc.T.Host.Messages[0].Icon, MessageIcon::Warning);
}

// A link left at the fixed name is not followed: the file it leads to stays as it was.
TEST_F(PrintBitmap, ALinkAtTheFixedNameIsNotFollowed) {
    ScreenScene sc;
    TempDir elsewhere;
    test::WriteText(elsewhere.File("important.txt"), "à garder");
    std::filesystem::create_directory(Folder());
    // Making a symbolic link can be refused by the system, for want of rights for example; the
    // test is then skipped and not failed.
    if (!test::MakeSymlink(elsewhere.File("important.txt"), Folder() + "/Temporaire.bmp"))
        GTEST_SKIP() << test::kNoSymlinks;
    PrintScreenBmp(*sc.T.S, sc.T.Host);
    EXPECT_EQ(test::ReadText(elsewhere.File("important.txt")), "à garder");
    // Refusing the link ends the command: nothing is opened, and the user gets one message.
    EXPECT_TRUE(sc.T.Host.OpenedPictures.empty());
    ASSERT_EQ(sc.T.Host.Messages.size(), 1u);
    EXPECT_NE(sc.T.Host.Messages[0].Text.find("Un lien symbolique occupe la place de l'image"),
              std::string::npos);
}

// Someone else's folder at our name is refused before its rights are touched. Not on Windows, where
// a folder is given away through its access list, not a user's number.
#ifndef _WIN32
TEST_F(PrintBitmap, SomeoneElsesFolderIsLeftAlone) {
    // Changing a folder's owner takes root's rights, so the test is skipped for an ordinary user.
    if (::geteuid() != 0) GTEST_SKIP() << "needs the administrator to give the folder away";
    ScreenScene sc;
    std::filesystem::create_directory(Folder());
    std::filesystem::permissions(Folder(), std::filesystem::perms::all);
    // Root could still write in this folder, so the refusal has to come from the command comparing
    // owners and not from the system denying access.
    ASSERT_EQ(::chown(Folder().c_str(), 4321, 4321), 0);
    PrintScreenBmp(*sc.T.S, sc.T.Host);
    // The mask keeps the nine read, write and execute bits. They are still 0777, where the
    // ordinary case above ends at 0700.
    EXPECT_EQ(std::filesystem::status(Folder()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::all);
    EXPECT_FALSE(std::filesystem::exists(Folder() + "/Temporaire.bmp"));
    ASSERT_EQ(sc.T.Host.Messages.size(), 1u);
}
#endif

TEST_F(PrintBitmap, AFolderThatIsALinkIsRefused) {
    ScreenScene sc;
    TempDir elsewhere;
    // Here the folder itself is the link, not the file inside it.
    if (!test::MakeSymlink(elsewhere.Path(), Folder(), true)) GTEST_SKIP() << test::kNoSymlinks;
    PrintScreenBmp(*sc.T.S, sc.T.Host);
    EXPECT_TRUE(sc.T.Host.OpenedPictures.empty());
    ASSERT_EQ(sc.T.Host.Messages.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(elsewhere.File("Temporaire.bmp")));
    // On success DocumentPath becomes the bitmap's path; after a refusal it must stay on the
    // diagram.
    EXPECT_EQ(sc.T.S->DocumentPath, sc.Dir.File("schema.zrw"));
}

}  // namespace
}  // namespace zarn
