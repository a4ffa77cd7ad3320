#include <gtest/gtest.h>

#include <filesystem>

#include "document/constructors.h"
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
    const auto second = svg.find("\r\n") + 2;
    const auto third = svg.find("\r\n", second) + 2;
    const auto fourth = svg.find("\r\n", third) + 2;
    return svg.substr(0, third) + svg.substr(fourth);
}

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
    sc.T.Host.AnswerSavePath(sc.Dir.File("export.txt"));
    SaveScreenSvg(*sc.T.S, sc.T.Host);
    ASSERT_EQ(sc.T.Host.Dialogs.size(), 1u);
    EXPECT_EQ(sc.T.Host.Dialogs[0].Filter, "Fichier .SVG|*.svg");
    EXPECT_EQ(sc.T.Host.Dialogs[0].Proposed, sc.Dir.File("schema.svg"));
    EXPECT_EQ(sc.T.S->DocumentPath, sc.Dir.File("export.svg"));
    EXPECT_FALSE(std::filesystem::exists(sc.Dir.File("export.txt")));
    const std::string svg = test::ReadText(sc.Dir.File("export.svg"));
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_TRUE(svg.ends_with("</svg>\r\n"));
    EXPECT_FALSE(sc.T.S->Modified);
    EXPECT_TRUE(sc.T.Host.Messages.empty());
}

TEST(SaveScreenSvg, WrittenAtZoomOneWhateverTheUsersZoomWhichComesBack) {
    SvgScene sc;
    sc.T.S->Draw.ZoomFactor = 1.1f;
    sc.T.Host.AnswerSavePath(sc.Dir.File("a.svg")).AnswerSavePath(sc.Dir.File("b.svg"));
    SaveScreenSvg(*sc.T.S, sc.T.Host);
    sc.T.S->Draw.ZoomFactor = 2.0f;
    SaveScreenSvg(*sc.T.S, sc.T.Host);
    EXPECT_EQ(sc.T.S->Draw.ZoomFactor, 2.0f);
    EXPECT_FALSE(sc.T.S->Draw.SvgRecording);
    EXPECT_EQ(WithoutTime(test::ReadText(sc.Dir.File("a.svg"))),
              WithoutTime(test::ReadText(sc.Dir.File("b.svg"))));
    EXPECT_EQ(sc.T.Host.Repaints, 0) << "the screen is not redrawn";
}

TEST(SaveScreenSvg, CancelledDialogWritesNothing) {
    SvgScene sc;
    sc.T.S->Draw.ZoomFactor = 2.0f;
    sc.T.Host.AnswerSavePath(std::nullopt);
    SaveScreenSvg(*sc.T.S, sc.T.Host);
    EXPECT_EQ(sc.T.S->DocumentPath, sc.Dir.File("schema.zrw"));
    EXPECT_EQ(sc.T.S->Draw.ZoomFactor, 2.0f);
    EXPECT_TRUE(std::filesystem::is_empty(sc.Dir.Path()));

    sc.T.S->DocumentPath.clear();  // a diagram never saved: no name to propose
    sc.T.Host.AnswerSavePath(std::nullopt);
    SaveScreenSvg(*sc.T.S, sc.T.Host);
    EXPECT_EQ(sc.T.Host.Dialogs.back().Proposed, "");
}

TEST(SaveScreenSvg, WriteFailureIsShownAndTheZoomRestored) {
    SvgScene sc;
    sc.T.S->Draw.ZoomFactor = 2.0f;
    const std::string path = sc.Dir.File("absent/export.svg");
    sc.T.Host.AnswerSavePath(path);
    SaveScreenSvg(*sc.T.S, sc.T.Host);
    ASSERT_EQ(sc.T.Host.Messages.size(), 1u);
    EXPECT_EQ(sc.T.Host.Messages[0].Text,
              "Impossible de créer le fichier « " + path + " ».\nFichier introuvable");
    EXPECT_EQ(sc.T.S->Draw.ZoomFactor, 2.0f);
    EXPECT_FALSE(sc.T.S->Draw.SvgRecording);
}

TEST(ColourCommands, RedrawTheWholeSurface) {
    for (const auto command : {RedrawMonochrome, RedrawColour}) {
        ScriptedSession t(ScriptedSession::Surface::Image);
        SetInk(t.S->Draw, kRed);
        DrawLine(t.S->Draw, 10, 10, 200, 10);
        command(*t.S, t.Host);
        QImage white(t.S->Surface.Image().size(), QImage::Format_RGB32);
        white.fill(Qt::white);
        EXPECT_EQ(t.S->Surface.Image(), white);
        EXPECT_EQ(t.Host.Repaints, 1);
    }
}

}  // namespace
}  // namespace zarn
