/*
 * Checks the export from drawing state to file: the whole SVG document, the scope that turns
 * recording on and off, the conversion of recorded lines to file bytes, and the output name. An
 * export runs the normal drawing pass with recording on, so the DrawState needs a canvas even
 * though the result is text. Zoom, canvas and recorded lines must come back as they were on each
 * way out, exceptions included.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "document/constructors.h"
#include "drawing/recording_canvas.h"
#include "drawing/svg_recording.h"
#include "export/svg_export.h"
#include "fixtures.h"

namespace zarn {
namespace {

TEST(SvgExport, EmptyDiagramIsTheFrameAlone) {
    auto doc = test::EmptyDocument();
    RecordingCanvas canvas;
    DrawState g;
    g.ActiveCanvas = &canvas;
    // A zoom other than 1 shows two things: the frame stays 800 by 600, and the view's own zoom is
    // back after the export.
    g.ZoomFactor = 2.0f;
    const std::string text = BuildSvgDocument(g, *doc, "14:05:09");
    EXPECT_EQ(text,
              "<?xml version =\"1.0\" encoding=\"ISO-8859-1\" standalone=\"no\" ?>\r\n"
              "<!-- SVG  genere par Zarn : QTVL\r\n"
              " Date       : 14:05:09\r\n"
              "-->\r\n"
              "<svg width=\"800\" height=\"600\" viewBox=\"0 0 800 600\" "
              "xmlns=\"http://www.w3.org/2000/svg\">\r\n"
              "</svg>\r\n");
    EXPECT_EQ(g.ZoomFactor, 2.0f);
    EXPECT_FALSE(g.SvgRecording);
    // The drawing pass sets the default font height, also on an empty diagram.
    EXPECT_EQ(canvas.FontHeight(), 10);
}

// Filled squares are still painted while recording; this one fails at the first of them, after
// the lines of the diagram were recorded.
class FailingCanvas : public RecordingCanvas {
  public:
    void Polygon(std::span<const CanvasPoint>) override { throw std::runtime_error("plein"); }
};

TEST(SvgExport, DrawingThatThrowsLeavesTheViewAsItWas) {
    auto doc = test::SampleDiagram();
    FailingCanvas canvas;
    DrawState g;
    g.ActiveCanvas = &canvas;
    g.ZoomFactor = 1.7f;
    EXPECT_THROW((void)BuildSvgDocument(g, *doc, "t"), std::runtime_error);
    EXPECT_EQ(g.ZoomFactor, 1.7f);
    EXPECT_EQ(g.ActiveCanvas, &canvas);
    EXPECT_FALSE(g.SvgRecording);
    // The lines recorded before the throw are dropped too, so no half-made drawing stays in the
    // state.
    EXPECT_TRUE(g.SvgLines.empty());
}

TEST(SvgRecordingScope, RecordsAtItsZoomAndPutsEverythingBackOnEveryExit) {
    RecordingCanvas screen, other;
    DrawState g;
    g.ActiveCanvas = &screen;
    g.ZoomFactor = 2.0f;
    // A leftover line, to prove that entering the scope clears the list.
    g.SvgLines = {"old"};
    {
        SvgRecordingScope recording(g, 1.0f);
        EXPECT_TRUE(g.SvgRecording);
        EXPECT_EQ(g.ZoomFactor, 1.0f);
        EXPECT_TRUE(g.SvgLines.empty()) << "a recording starts afresh";
        g.SvgLines.push_back("<g>");
        EXPECT_EQ(recording.TakeLines(), std::vector<std::string>{"<g>"});
        EXPECT_TRUE(g.SvgLines.empty());
    }
    EXPECT_FALSE(g.SvgRecording);
    EXPECT_EQ(g.ZoomFactor, 2.0f);

    try {
        SvgRecordingScope recording(g, 1.0f);
        // Canvas and zoom change again inside the scope, so the values checked below can only come
        // from what was saved on entry.
        g.ActiveCanvas = &other;
        g.ZoomFactor = 3.0f;
        g.SvgLines.push_back("<g>");
        throw std::runtime_error("interrompu");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(g.ActiveCanvas, &screen);
    EXPECT_EQ(g.ZoomFactor, 2.0f);
    EXPECT_FALSE(g.SvgRecording);
    EXPECT_TRUE(g.SvgLines.empty());
}

TEST(SvgExport, TextOutsideIso88591BecomesReferences) {
    // A tab is a plain character in XML text; line breaks would split the element line.
    const std::vector<std::string> lines = {"   <text>Co\x9bt \x80 \x9c\xe9\x01\x1f\t\n\r</text>"};
    // Bytes are read as Windows-1252: 9b, 80 and 9c become references to U+203A, U+20AC and
    // U+0153, while e9 is the same in ISO-8859-1 and stays a byte. Controls 01 and 1f, which XML
    // 1.0 forbids, vanish.
    EXPECT_EQ(SvgFileText(lines), "   <text>Co&#8250;t &#8364; &#339;\xe9\t&#10;&#13;</text>\r\n");
}

TEST(SvgExport, OutputNameTakesTheSvgExtension) {
    // Only a dot inside the last path component, and not at its start, begins an extension;
    // otherwise ".svg" is appended.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"schema.zrw", "schema.svg"},
        {"dossier/schema.txt", "dossier/schema.svg"},
        {"schema", "schema.svg"},
        {"dos.sier/schema", "dos.sier/schema.svg"},
        {"", ".svg"},
        {"a/.cache", "a/.cache.svg"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(WithExtension(in, ".svg"), out) << in;
}

}  // namespace
}  // namespace zarn
