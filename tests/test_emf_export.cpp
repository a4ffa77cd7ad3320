#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"
#include "document/cp1252.h"
#include "document/json_codec.h"
#include "drawing/draw_state.h"
#include "drawing/recording_canvas.h"
#include "drawing/redraw.h"
#include "export/emf_canvas.h"
#include "export/emf_export.h"
#include "export/surface_picture.h"
#include "fixtures.h"
#include "ink.h"
#include "scripted_session.h"
#include "session/commands.h"

namespace zarn {
namespace {

// Record types of the metafile format.
constexpr std::uint32_t kHeader = 1, kEof = 14, kSetBkMode = 18, kSetRop2 = 20, kSetTextColor = 24,
                        kMoveToEx = 27, kSelectObject = 37, kCreatePen = 38, kCreateBrush = 39,
                        kDeleteObject = 40, kEllipse = 42, kLineTo = 54, kExtTextOutW = 84,
                        kPolygon16 = 86, kExtCreatePen = 95;

// A small reader of the file's record list, independent of the library that wrote it.
struct EmfFile {
    struct Record {
        std::uint32_t Type, Size;
        std::size_t At;
    };
    std::vector<std::uint8_t> Bytes;
    std::vector<Record> Records;
    bool WalkedToTheEnd = false;

    explicit EmfFile(std::vector<std::uint8_t> bytes) : Bytes(std::move(bytes)) {
        std::size_t at = 0;
        while (at + 8 <= Bytes.size()) {
            const std::uint32_t size = U32(at + 4);
            if (size < 8 || size % 4 != 0 || at + size > Bytes.size()) return;
            Records.push_back({U32(at), size, at});
            at += size;
        }
        WalkedToTheEnd = at == Bytes.size();
    }
    std::uint32_t U32(std::size_t at) const {
        return std::uint32_t{Bytes[at]} | std::uint32_t{Bytes[at + 1]} << 8 |
               std::uint32_t{Bytes[at + 2]} << 16 | std::uint32_t{Bytes[at + 3]} << 24;
    }
    std::int32_t I32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }
    std::vector<Record> Of(std::uint32_t type) const {
        std::vector<Record> found;
        for (const Record& r : Records)
            if (r.Type == type) found.push_back(r);
        return found;
    }
    // The UTF-16 text of an EXTTEXTOUTW record, as UTF-8.
    std::string Text(const Record& r) const {
        const std::size_t emrText = r.At + 36;
        const std::uint32_t count = U32(emrText + 8), offset = U32(emrText + 12);
        std::string utf8;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t at = r.At + offset + 2 * i;
            const char32_t unit = Bytes[at] | Bytes[at + 1] << 8;
            const int byte = UnicodeToCp1252(unit);
            utf8 += Cp1252ToUtf8(std::string(1, static_cast<char>(byte)));
        }
        return utf8;
    }
};

std::vector<std::string> CallsNamed(const RecordingCanvas& canvas, const std::string& name) {
    std::vector<std::string> calls;
    for (const std::string& call : canvas.Calls)
        if (call.rfind(name + " ", 0) == 0) calls.push_back(call);
    return calls;
}

// The sample diagram written at zoom 1.3 on an 800 by 601 picture, and the same drawing as a
// recording lists it.
struct EmfScene {
    test::TempDir Dir;
    std::unique_ptr<Document> Doc = test::SampleDiagram();
    RecordingCanvas Recording{800, 601};
    EmfScene() {
        DrawState g;
        g.ActiveCanvas = &Recording;
        g.ZoomFactor = 1.3f;
        DrawAll(g, *Doc, true);
    }
    EmfFile Write(const std::string& name = "schema.emf") {
        const std::string path = Dir.File(name);
        EXPECT_TRUE(WriteEmf(*Doc, 1.3f, 800, 601, path));
        return EmfFile(test::ReadAll(path));
    }
};

TEST(EmfExport, HeaderAndRecordListAgreeWithTheFile) {
    EmfScene sc;
    const EmfFile emf = sc.Write();
    ASSERT_TRUE(emf.WalkedToTheEnd);
    ASSERT_GE(emf.Records.size(), 2u);
    EXPECT_EQ(emf.Records.front().Type, kHeader);
    EXPECT_EQ(std::string(emf.Bytes.begin() + 40, emf.Bytes.begin() + 44), " EMF");
    // Bounds in pixels and frame in hundredths of a millimetre at 96 dpi, both inclusive.
    EXPECT_EQ(emf.I32(8), 0);
    EXPECT_EQ(emf.I32(12), 0);
    EXPECT_EQ(emf.I32(16), 799);
    EXPECT_EQ(emf.I32(20), 600);
    EXPECT_EQ(emf.I32(24), 0);
    EXPECT_EQ(emf.I32(28), 0);
    EXPECT_EQ(emf.I32(32), std::lround(800 * 2540.0 / 96) - 1);
    EXPECT_EQ(emf.I32(36), std::lround(601 * 2540.0 / 96) - 1);
    EXPECT_EQ(emf.U32(48), emf.Bytes.size()) << "nBytes";
    EXPECT_EQ(emf.U32(52), emf.Records.size()) << "nRecords";
    // Every object index used fits in the handle count (index 0 is the metafile's own).
    std::uint32_t highest = 0;
    for (const std::uint32_t type : {kCreatePen, kExtCreatePen, kCreateBrush, kDeleteObject})
        for (const auto& r : emf.Of(type))
            highest = std::max(highest, emf.U32(r.At + 8));
    EXPECT_GT(highest, 0u);
    EXPECT_GT(emf.U32(56), highest) << "nHandles";

    const EmfFile::Record& eof = emf.Records.back();
    EXPECT_EQ(eof.Type, kEof);
    EXPECT_EQ(emf.U32(eof.At + eof.Size - 4), eof.Size) << "the last field repeats the size";
}

TEST(EmfExport, HoldsTheDrawingPassCallForCall) {
    EmfScene sc;
    const EmfFile emf = sc.Write();
    // Lines: one LINETO per line-to of the drawing, at the same points, in the same order.
    std::vector<std::string> lines;
    for (const auto& r : emf.Of(kLineTo))
        lines.push_back("LineTo " + std::to_string(emf.I32(r.At + 8)) + " " +
                        std::to_string(emf.I32(r.At + 12)));
    EXPECT_FALSE(lines.empty());
    EXPECT_EQ(lines, CallsNamed(sc.Recording, "LineTo"));
    EXPECT_EQ(emf.Of(kMoveToEx).size(), CallsNamed(sc.Recording, "MoveTo").size());
    // Filled squares as polygons, circles as ellipses, labels as wide text.
    const auto squares = CallsNamed(sc.Recording, "Polygon");
    const auto circles = CallsNamed(sc.Recording, "Ellipse");
    const auto texts = CallsNamed(sc.Recording, "TextOut");
    ASSERT_FALSE(squares.empty());
    ASSERT_FALSE(circles.empty());
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(emf.Of(kPolygon16).size(), squares.size());
    EXPECT_EQ(emf.Of(kEllipse).size(), circles.size());
    const auto wide = emf.Of(kExtTextOutW);
    ASSERT_EQ(wide.size(), texts.size());
    bool label = false;
    for (const auto& r : wide)
        label = label || emf.Text(r) == "Vérin A €";
    EXPECT_TRUE(label) << "the label, from Windows-1252 to UTF-16";
    // No background: nothing is painted before the first figure of the drawing.
    EXPECT_EQ(emf.Records[1].Type, 22u) << "text alignment, then the drawing itself";
    // Brushes of the file's own are solid ones; the clear brush is the stock one.
    for (const auto& r : emf.Of(kCreateBrush))
        EXPECT_EQ(emf.U32(r.At + 12), 0u) << "BS_SOLID at " << r.At;
    // Each figure whole: its pen comes before its move, and a line follows a move or a line.
    // Readers that make one path of a figure (Inkscape) end it at any other record and drop the
    // rest.
    for (std::size_t i = 1; i + 1 < emf.Records.size(); ++i) {
        const std::uint32_t type = emf.Records[i].Type;
        if (type == kLineTo) {
            EXPECT_TRUE(emf.Records[i - 1].Type == kMoveToEx || emf.Records[i - 1].Type == kLineTo)
                << "record " << i << " after " << emf.Records[i - 1].Type;
        }
        if (type == kMoveToEx) {
            EXPECT_EQ(emf.Records[i + 1].Type, kLineTo) << "record " << i;
        }
    }
}

TEST(EmfExport, BlackAndWhiteOnlyAndTheSameBytesEveryTime) {
    EmfScene sc;
    const EmfFile first = sc.Write("a.emf");
    const EmfFile second = sc.Write("b.emf");
    EXPECT_EQ(first.Bytes, second.Bytes) << "each export records afresh";
    const auto blackOrWhite = [&](std::size_t at) {
        const std::uint32_t rgb = first.U32(at) & 0xFFFFFF;
        return rgb == 0 || rgb == 0xFFFFFF;
    };
    for (const auto& r : first.Of(kCreatePen))
        EXPECT_TRUE(blackOrWhite(r.At + 24)) << "pen at " << r.At;
    for (const auto& r : first.Of(kExtCreatePen))
        EXPECT_TRUE(blackOrWhite(r.At + 40)) << "styled pen at " << r.At;
    for (const auto& r : first.Of(kCreateBrush))
        EXPECT_TRUE(blackOrWhite(r.At + 16)) << "brush at " << r.At;
    for (const auto& r : first.Of(kSetTextColor))
        EXPECT_TRUE(blackOrWhite(r.At + 8)) << "text at " << r.At;
}

// The canvas on its own: objects are made only when a figure needs a setting the file does not
// hold yet, and the one replaced is deleted.
TEST(EmfCanvas, WritesASettingOnlyWhenItChanges) {
    EmfCanvas canvas(100, 50);
    EXPECT_EQ(canvas.Width(), 100);
    EXPECT_EQ(canvas.Height(), 50);
    canvas.SetPenColor(kBlack);
    canvas.MoveTo(0, 0);
    canvas.LineTo(10, 0);
    canvas.SetPenColor(kBlack);
    canvas.SetPenStyle(PenStyle::Solid, 0);  // the thinnest pen is the one-pixel pen
    canvas.LineTo(10, 10);
    canvas.SetPenStyle(PenStyle::Dotted, 1);
    canvas.SetPenMode(PenMode::Invert);
    canvas.LineTo(20, 10);
    canvas.SetPenStyle(PenStyle::Solid, 1);
    canvas.SetPenMode(PenMode::Copy);
    canvas.SetBrush(BrushStyle::Clear, kWhite);
    canvas.Ellipse(1, 2, 3, 4);
    canvas.SetFontHeight(12);
    canvas.TextOut(5, 6, "a");
    canvas.TextOut(7, 8, "b");
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(canvas.Finish(bytes));
    const EmfFile emf(bytes);
    ASSERT_TRUE(emf.WalkedToTheEnd);

    const auto pens = emf.Of(kCreatePen);
    ASSERT_EQ(pens.size(), 2u) << "solid, solid again";
    EXPECT_EQ(emf.U32(pens[0].At + 12), 0u);
    EXPECT_EQ(emf.U32(pens[0].At + 16), 1u) << "one pixel wide";
    const auto styled = emf.Of(kExtCreatePen);
    ASSERT_EQ(styled.size(), 1u) << "dotted, between them";
    EXPECT_GT(styled[0].At, pens[0].At);
    EXPECT_LT(styled[0].At, pens[1].At);
    EXPECT_EQ(emf.U32(styled[0].At + 28), 2u) << "cosmetic, dotted";
    const auto rop2 = emf.Of(kSetRop2);
    ASSERT_EQ(rop2.size(), 3u) << "copy, invert, copy";
    EXPECT_EQ(emf.U32(rop2[1].At + 8), 6u) << "R2_NOT";
    EXPECT_EQ(emf.U32(rop2[2].At + 8), 13u) << "R2_COPYPEN";
    // The clear brush is the stock hollow one, NULL_BRUSH.
    EXPECT_TRUE(emf.Of(kCreateBrush).empty());
    bool hollow = false;
    for (const auto& r : emf.Of(kSelectObject))
        hollow = hollow || emf.U32(r.At + 8) == 0x80000005u;
    EXPECT_TRUE(hollow);
    EXPECT_EQ(emf.Of(kSetBkMode).size(), 1u) << "transparent, once for both texts";
    EXPECT_EQ(emf.Of(kSetTextColor).size(), 1u);
    EXPECT_EQ(emf.Of(kExtTextOutW).size(), 2u);
    // Each replaced pen deleted, then every object of the file's own released before the end.
    EXPECT_EQ(emf.Of(kDeleteObject).size(), 2u + 2u);
    EXPECT_EQ(emf.Of(kSelectObject).size(), 3u + 1u + 1u + 2u);
    // The second line continues the first one's figure; the pen changed for the third, which
    // starts a figure of its own where the second ended.
    const auto moves = emf.Of(kMoveToEx);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(std::vector<std::int32_t>({emf.I32(moves[0].At + 8), emf.I32(moves[0].At + 12),
                                         emf.I32(moves[1].At + 8), emf.I32(moves[1].At + 12)}),
              std::vector<std::int32_t>({0, 0, 10, 10}));
    const auto ellipse = emf.Of(kEllipse);
    ASSERT_EQ(ellipse.size(), 1u);
    EXPECT_EQ(std::vector<std::int32_t>({emf.I32(ellipse[0].At + 8), emf.I32(ellipse[0].At + 12),
                                         emf.I32(ellipse[0].At + 16), emf.I32(ellipse[0].At + 20)}),
              std::vector<std::int32_t>({1, 2, 3, 4}));
}

TEST(EmfCanvas, PenStylesAndWidths) {
    struct Case {
        PenStyle Style;
        int Width;
        std::uint32_t Win32Style, Win32Width;
        bool Extended;
    };
    // Wide pens are geometric, with the square ends and mitred corners of the screen's. Dotted and
    // dash-dot pens are cosmetic ones of the extended kind, in a solid colour.
    const std::vector<Case> cases = {
        {PenStyle::Solid, 0, 0x0, 1, false},
        {PenStyle::Dotted, 1, 0x2, 1, true},
        {PenStyle::DashDot, 0, 0x3, 1, true},
        {PenStyle::Solid, 2, 0x10000 | 0x100 | 0x2000, 2, false},
    };
    for (const Case& c : cases) {
        EmfCanvas canvas(10, 10);
        canvas.SetPenColor(kBlack);
        canvas.SetPenStyle(c.Style, c.Width);
        canvas.LineTo(5, 5);
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(canvas.Finish(bytes));
        const EmfFile emf(bytes);
        const auto pens = emf.Of(kCreatePen), styled = emf.Of(kExtCreatePen);
        ASSERT_EQ(pens.size(), c.Extended ? 0u : 1u);
        ASSERT_EQ(styled.size(), c.Extended ? 1u : 0u);
        if (c.Extended) {
            const std::size_t elp = styled[0].At + 28;
            EXPECT_EQ(emf.U32(elp), c.Win32Style) << c.Width;
            EXPECT_EQ(emf.U32(elp + 4), c.Win32Width) << c.Width;
            EXPECT_EQ(emf.U32(elp + 8), 0u) << "BS_SOLID";
            EXPECT_EQ(emf.U32(elp + 12), 0u) << "black";
            EXPECT_EQ(emf.U32(elp + 20), 0u) << "no style entries";
        } else {
            EXPECT_EQ(emf.U32(pens[0].At + 12), c.Win32Style) << c.Width;
            EXPECT_EQ(emf.U32(pens[0].At + 16), c.Win32Width) << c.Width;
        }
    }
}

// The menu command, through a session whose screen is a recording canvas.
struct EmfSessionScene {
    test::TempDir Dir;
    test::ScriptedSession T;
    EmfSessionScene() {
        T.S->Doc = *test::SampleDiagram();
        T.S->DocumentPath = Dir.File("schema.zrw");
        T.S->Draw.ZoomFactor = 1.3f;
    }
    void ScreenUntouched() {
        EXPECT_EQ(T.S->Draw.ActiveCanvas, &T.Recording);
        EXPECT_TRUE(T.Recording.Calls.empty()) << "nothing drawn on the screen";
        EXPECT_EQ(T.S->Draw.ZoomFactor, 1.3f);
    }
};

TEST(SaveScreenEmf, ProposesTheDocumentNameAndWritesTheSurfaceSizePlusOneRow) {
    EmfSessionScene sc;
    sc.T.Host.AnswerSavePath(sc.Dir.File("vue.txt"));
    SaveScreenEmf(*sc.T.S, sc.T.Host);
    ASSERT_EQ(sc.T.Host.Dialogs.size(), 1u);
    EXPECT_EQ(sc.T.Host.Dialogs[0].Filter, "Métafichiers évolués (*.emf)|*.emf");
    EXPECT_EQ(sc.T.Host.Dialogs[0].Proposed, sc.Dir.File("schema.EMF"));
    EXPECT_EQ(sc.T.S->DocumentPath, sc.Dir.File("vue.EMF"));
    EXPECT_FALSE(std::filesystem::exists(sc.Dir.File("vue.txt")));
    EXPECT_TRUE(sc.T.Host.Messages.empty());
    sc.ScreenUntouched();

    // The same file as the export of the diagram at the session's zoom on 800 by 601 pixels.
    ASSERT_TRUE(WriteEmf(sc.T.S->Doc, 1.3f, 800, 601, sc.Dir.File("direct.emf")));
    EXPECT_EQ(test::ReadAll(sc.Dir.File("vue.EMF")), test::ReadAll(sc.Dir.File("direct.emf")));
}

TEST(SaveScreenEmf, CancelOrWriteFailureLeavesTheScreenTheActiveCanvas) {
    EmfSessionScene sc;
    const std::string absent = sc.Dir.File("absent/vue.emf");
    sc.T.Host.AnswerSavePath(std::nullopt).AnswerSavePath(absent);
    SaveScreenEmf(*sc.T.S, sc.T.Host);
    EXPECT_EQ(sc.T.S->DocumentPath, sc.Dir.File("schema.zrw"));
    EXPECT_TRUE(std::filesystem::is_empty(sc.Dir.Path()));
    sc.ScreenUntouched();

    SaveScreenEmf(*sc.T.S, sc.T.Host);
    EXPECT_EQ(sc.T.S->DocumentPath, sc.Dir.File("absent/vue.EMF"));
    ASSERT_EQ(sc.T.Host.Messages.size(), 1u);
    EXPECT_EQ(sc.T.Host.Messages[0].Text, "Impossible de créer le fichier « " +
                                              sc.Dir.File("absent/vue.EMF") +
                                              " ».\nFichier introuvable");
    EXPECT_TRUE(std::filesystem::is_empty(sc.Dir.Path()));
    sc.ScreenUntouched();

    sc.T.S->DocumentPath.clear();  // a diagram never saved: no name to propose
    sc.T.Host.AnswerSavePath(std::nullopt);
    SaveScreenEmf(*sc.T.S, sc.T.Host);
    EXPECT_EQ(sc.T.Host.Dialogs.back().Proposed, "");
    EXPECT_TRUE(sc.T.Host.AnswersUsed());
}

}  // namespace
}  // namespace zarn

namespace zarn {
namespace {

// A reader that is not ours: the metafile converted to SVG by emf2svg and drawn by librsvg shows
// the lines of the black-and-white picture at the same zoom.
TEST(EmfExport, ARealReaderShowsTheLinesOfTheBlackAndWhitePicture) {
    test::TempDir dir;
    auto doc = test::SampleDiagram();
    const float zoom = 1.5f;
    const QSize size = PictureSize(*doc, zoom, QSize(800, 600));
    const std::string emf = dir.File("a.emf"), svg = dir.File("a.svg"), png = dir.File("a.png");
    ASSERT_TRUE(WriteEmf(*doc, zoom, size.width(), size.height() + 1, emf));
#ifdef _WIN32
    GTEST_SKIP() << "emf2svg-conv and rsvg-convert are called through the POSIX shell";
#endif
    ASSERT_EQ(std::system(("emf2svg-conv -i '" + emf + "' -o '" + svg + "'").c_str()), 0);
    ASSERT_EQ(std::system(("rsvg-convert '" + svg + "' -o '" + png + "'").c_str()), 0);
    const QImage shown(QString::fromStdString(png));
    const QImage expected = RenderSurface(*doc, zoom, true, size);
    ASSERT_FALSE(shown.isNull());
    EXPECT_LE(std::abs(shown.width() - size.width()), 1);
    EXPECT_LE(std::abs(shown.height() - size.height() - 1), 1);
    const double seen = test::DarkCovered(expected, shown, 2, 48);
    const double drawn = test::DarkCovered(shown, expected, 2);
    EXPECT_GT(seen, 0.9) << "of the picture's black pixels, shown by the reader";
    EXPECT_GT(drawn, 0.9) << "of the reader's black pixels, in the picture";
}

// Inkscape reads a metafile as an SVG in which the device point (x, y) is the user unit
// ((x - left) s, (y - top) s): (left, top) is the corner of the header's bounds and s the
// reference device's millimetres over its pixels, at 96 / 25.4 user units a millimetre (one
// pixel of Zarn's 96-dpi device is 1.0003 units). Asked for the area whose pixel (i, j) is
// centred on the device point (left + i, top + j), at one pixel a device pixel, it draws a
// one-pixel line of the metafile on one row or column of pixels, where the screen draws it.
// On white; null when Inkscape is absent or fails.
QImage RenderWithInkscape(const EmfFile& emf, const std::string& path, const std::string& home) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("inkscape"));
    if (tool.isEmpty()) return {};
    // The header's bounds, inclusive, from byte 8; the reference device's size in pixels from
    // byte 72 and in millimetres from byte 80.
    const int width = emf.I32(16) - emf.I32(8) + 1, height = emf.I32(20) - emf.I32(12) + 1;
    const double s =
        96 / 25.4 * double(emf.U32(80) + emf.U32(84)) / double(emf.U32(72) + emf.U32(76));
    const auto n = [](double v) { return QString::number(v, 'f', 6); };
    const QString png = QString::fromStdString(path + ".png");
    QProcess p;
    // Its preferences and caches go to a folder of the test's.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), QString::fromStdString(home));
    // It reads the area's numbers in the locale's notation, and they are written in C's.
    env.remove(QStringLiteral("LC_ALL"));
    env.insert(QStringLiteral("LC_NUMERIC"), QStringLiteral("C"));
    p.setProcessEnvironment(env);
    p.start(tool, {QString::fromStdString(path), "--export-type=png", "--export-filename=" + png,
                   "--export-area=" + n(-0.5 * s) + ":" + n(-0.5 * s) + ":" + n((width - 0.5) * s) +
                       ":" + n((height - 0.5) * s),
                   "--export-width=" + QString::number(width),
                   "--export-height=" + QString::number(height), "--export-background=white",
                   "--export-background-opacity=1"});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QImage(png);
}

struct Segment {
    int X1, Y1, X2, Y2;
};

// The lines the black-and-white drawing of `doc` draws with the dotted pen: the outlines of a
// cylinder's rod end at the far positions.
std::vector<Segment> DottedLines(const Document& doc) {
    RecordingCanvas canvas;
    DrawState g = test::DrawOn(canvas);
    DrawAll(g, doc, true);
    std::vector<Segment> dotted;
    for (const std::string& line : canvas.Lines()) {
        std::istringstream in(line);
        Segment s{};
        std::string colour, style;
        int width = 0;
        in >> s.X1 >> s.Y1 >> s.X2 >> s.Y2 >> colour >> width >> style;
        if (style == "dotted") dotted.push_back(s);
    }
    return dotted;
}

// Of the pixels of a segment, less one at each end where it meets its neighbours, the share that
// is ink.
double InkAlong(const QImage& image, const Segment& s) {
    const int steps = std::max(std::abs(s.X2 - s.X1), std::abs(s.Y2 - s.Y1));
    int ink = 0, seen = 0;
    for (int i = 1; i < steps; ++i) {
        const int x = s.X1 + int(std::lround(double(s.X2 - s.X1) * i / steps));
        const int y = s.Y1 + int(std::lround(double(s.Y2 - s.Y1) * i / steps));
        if (!image.valid(x, y)) continue;
        ++seen;
        ink += test::IsInk(image.pixel(x, y));
    }
    return seen == 0 ? 0 : double(ink) / seen;
}

// Another reader: Inkscape turns each figure of the metafile into a path, and drops a path that a
// change of pen cuts off from its move. Its rendering, laid over the black-and-white picture
// pixel for pixel, shows the same ink, the dotted outlines dotted.
TEST(EmfExport, InkscapeShowsTheBlackAndWhitePicture) {
    if (QStandardPaths::findExecutable(QStringLiteral("inkscape")).isEmpty())
        GTEST_SKIP() << "inkscape absent";
    test::TempDir dir;
    std::filesystem::create_directory(dir.File("home"));
    int dottedChecked = 0;
    for (const char* name : {"cycle-aller-retour", "sequenceur-deux-verins"}) {
        SCOPED_TRACE(name);
        const std::string json = std::string(ZARN_EXAMPLES_DIR "/") + name + ".json";
        const std::string emfPath = dir.File(std::string(name) + ".emf");
        const std::string pngPath = dir.File(std::string(name) + ".png");
        ASSERT_EQ(test::Cli({"convert", json, emfPath}).Status, 0);
        ASSERT_EQ(test::Cli({"convert", json, pngPath, "--mono"}).Status, 0);
        const EmfFile emf(test::ReadAll(emfPath));
        const QImage picture(QString::fromStdString(pngPath));
        ASSERT_FALSE(picture.isNull());
        const QImage shown = RenderWithInkscape(emf, emfPath, dir.File("home"));
        ASSERT_FALSE(shown.isNull()) << "inkscape failed";
        // The metafile has one row more than the picture, as the screen's export.
        EXPECT_EQ(shown.width(), picture.width());
        EXPECT_EQ(shown.height(), picture.height() + 1);

        // Straight lines fall on the same pixels; slanted ones and circles, smoothed by Inkscape,
        // on the same or the next ones; the glyphs, of another font drawn from its outlines,
        // differ a little.
        const double seen = test::DarkCovered(picture, shown, 1);
        const double drawn = test::DarkCovered(shown, picture, 1);
        std::printf(
            "%s: %.4f of the picture's ink shown by Inkscape, %.4f of Inkscape's ink in "
            "the picture\n",
            name, seen, drawn);
        EXPECT_GE(seen, 0.96) << "of the picture's ink, shown by Inkscape";
        EXPECT_GE(drawn, 0.96) << "of Inkscape's ink, in the picture";

        // Dotted outlines: where the picture shows its dots, one pixel in three, with no other
        // line over them, Inkscape's rendering shows ink and gaps. It draws the dots as dashes
        // two pixels long, one apart.
        auto doc = test::EmptyDocument();
        ASSERT_TRUE(ReadDiagramJson(test::ReadText(json), *doc));
        for (const Segment& s : DottedLines(*doc)) {
            const double dots = InkAlong(picture, s);
            if (dots > 0.5) continue;  // under a solid line
            ++dottedChecked;
            const double ink = InkAlong(shown, s);
            std::printf("%s: dotted %d,%d-%d,%d: ink on %.2f of the picture, %.2f of Inkscape's\n",
                        name, s.X1, s.Y1, s.X2, s.Y2, dots, ink);
            EXPECT_GE(ink, 0.2) << s.X1 << "," << s.Y1 << " " << s.X2 << "," << s.Y2 << " drawn";
            EXPECT_LE(ink, 0.8) << s.X1 << "," << s.Y1 << " " << s.X2 << "," << s.Y2
                                << " dotted, not solid";
        }
    }
    EXPECT_GT(dottedChecked, 0) << "no dotted outline to look at";
}

}  // namespace
}  // namespace zarn
