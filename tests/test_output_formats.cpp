/*
 * Exercises the table of output formats that the command line and the file dialogs' filters draw
 * on. Rows are looked up by extension, then made to write a sample diagram whose bytes are checked
 * by signature or by reading them back. Other tests pin the French lists and refusals built from
 * each row's use flags, and the exit status of the command line on an unknown extension. The last
 * two cover PNG encoding and the rule that splits an extension from a path.
 */
#include <gtest/gtest.h>

#include <sstream>

#include <QImage>

#include "cli/cli.h"
#include "document/diagram_file.h"
#include "document/file_io.h"
#include "export/output_formats.h"
#include "export/surface_picture.h"
#include "fixtures.h"

namespace zarn {
namespace {

struct FormatRow {
    std::string extension;
    std::string filter;
    std::string magic;  // how the written file starts; empty: the diagram file's header
};

TEST(OutputFormats, EachRowWritesItsOwnKindOfFile) {
    // Rows are compared by index, so they must stand in the table's order. The .emf signature is
    // given its length because its zero bytes would otherwise end the string after one character.
    const std::vector<FormatRow> rows = {
        {".zrw", "Fichier Zarn|*.zrw", ""},
        {".json", "Fichier JSON|*.json", "{\n  \""},
        {".svg", "Fichier .SVG|*.svg", "<?xml version =\"1.0\" encoding=\"ISO-8859-1\""},
        {".png", "Images PNG (*.png)|*.png", "\x89PNG\r\n\x1a\n"},
        {".jpg", "Bitmaps (*.jpg)|*.jpg", "\xff\xd8\xff"},
        {".bmp", "Bitmaps (*.bmp)|*.bmp", "BM"},
        // The header record (type 1) first; " EMF" 40 bytes in.
        {".emf", "Métafichiers évolués (*.emf)|*.emf", std::string("\x01\0\0\0", 4)},
        {".pdf", "Documents PDF (*.pdf)|*.pdf", "%PDF-"},
    };
    auto doc = test::SampleDiagram();
    // Encoded once in memory, to supply the header expected at the start of the .zrw file.
    const std::vector<std::uint8_t> zrw = EncodeDiagram(*doc);
    test::TempDir dir;
    ASSERT_EQ(OutputFormats().size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const FormatRow& row = rows[i];
        SCOPED_TRACE(row.extension);
        const OutputFormat& format = OutputFormats()[i];
        EXPECT_EQ(format.Extension, row.extension);
        EXPECT_EQ(format.DialogFilter, row.filter);
        // Addresses are compared: a lookup must return the table's own row, not an equal copy.
        EXPECT_EQ(FindOutputFormat(row.extension), &format);
        const std::string path = dir.File("schema" + row.extension);
        EXPECT_EQ(OutputFormatOf(path), &format);

        ASSERT_TRUE(format.Write(*doc, PictureOptions{}, path));
        const std::vector<std::uint8_t> bytes = test::ReadAll(path);
        const std::string magic =
            row.magic.empty() ? std::string(zrw.begin(), zrw.begin() + 30) : row.magic;
        // Stops the test on a short file, since the next line builds a string from the first
        // magic.size() bytes.
        ASSERT_GE(bytes.size(), magic.size());
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + magic.size()), magic);
        if (row.extension == ".emf") {
            ASSERT_GE(bytes.size(), 44u);
            EXPECT_EQ(std::string(bytes.begin() + 40, bytes.begin() + 44), " EMF");
        }
    }
    EXPECT_EQ(OutputExtensionsText(), ".zrw, .json, .svg, .png, .jpg, .bmp, .emf ou .pdf");
}

// What each row can be used for, as the command line's checks and refusals read it.
TEST(OutputFormats, RowsSayWhatEachFormatIsFor) {
    struct Use {
        FormatUse use;
        std::string extensions, refusal;
    };
    // The extensions are listed in table order, with " ou " before the last. The refusal for
    // kReadable has a wording of its own, while the others share one pattern.
    const std::vector<Use> uses = {
        {kReadable, ".zrw ou .json", "Format d'entrée inconnu : extension .zrw ou .json attendue"},
        {kConvertOutput, ".zrw, .json, .svg, .png, .jpg, .bmp, .emf ou .pdf",
         "format de sortie inconnu (.zrw, .json, .svg, .png, .jpg, .bmp, .emf ou .pdf attendu)"},
        {kRunOutput, ".zrw ou .json", "format de sortie inconnu (.zrw ou .json attendu)"},
        {kPhaseDiagram, ".svg ou .png", "format du diagramme inconnu (.svg ou .png attendu)"},
        {kPictureOptions, ".png, .jpg, .bmp ou .emf",
         "format inconnu (.png, .jpg, .bmp ou .emf attendu)"},
        {kDrawn, ".svg, .png, .jpg, .bmp, .emf ou .pdf",
         "format inconnu (.svg, .png, .jpg, .bmp, .emf ou .pdf attendu)"},
    };
    for (const Use& u : uses) {
        SCOPED_TRACE(u.extensions);
        EXPECT_EQ(ExtensionsText(u.use), u.extensions);
        EXPECT_EQ(UnknownFormatText(u.use), u.refusal);
    }
    // The second argument replaces the " ou " before the last extension.
    EXPECT_EQ(ExtensionsText(kReadable, ", "), ".zrw, .json");
    // FormatOf needs both a known extension, in any case, and a row with the wanted use: .svg is
    // in the table, yet gives null for kReadable.
    EXPECT_EQ(FormatOf("Schema.JSON", kReadable), FindOutputFormat(".json"));
    EXPECT_EQ(FormatOf("schema.svg", kReadable), nullptr);
    EXPECT_EQ(FormatOf("schema.svg", kPhaseDiagram), FindOutputFormat(".svg"));
    EXPECT_EQ(FormatOf("schema.pdf", kPhaseDiagram), nullptr);
    EXPECT_EQ(FormatOf("schema.txt", kConvertOutput), nullptr);
}

// A row that reads reads back what it writes; a run's diagram written into an open file has the
// bytes of the same row's file.
TEST(OutputFormats, ReadableRowsReadBackWhatTheyWrite) {
    auto doc = test::SampleDiagram();
    const std::vector<std::uint8_t> zrw = EncodeDiagram(*doc);
    test::TempDir dir;
    for (const OutputFormat& format : OutputFormats()) {
        SCOPED_TRACE(std::string(format.Extension));
        // The function pointers and the use flags must agree in both directions, so that a caller
        // who picks a row by its flag finds the function there.
        EXPECT_EQ(format.Read != nullptr, (format.Uses & kReadable) != 0);
        EXPECT_EQ(format.WriteInto != nullptr, (format.Uses & kRunOutput) != 0);
        const std::string path = dir.File("a" + std::string(format.Extension));
        if (format.Read != nullptr) {
            ASSERT_TRUE(format.Write(*doc, PictureOptions{}, path));
            auto back = test::EmptyDocument();
            ASSERT_TRUE(format.Read(path, *back, nullptr));
            // Documents are compared through their .zrw encoding, so a JSON round trip must keep
            // all that this encoding records.
            EXPECT_EQ(EncodeDiagram(*back), zrw);
        }
        if (format.WriteInto != nullptr) {
            const std::string into = dir.File("b" + std::string(format.Extension));
            AtomicFile file;
            ASSERT_TRUE(file.Open(into));
            ASSERT_TRUE(format.WriteInto(*doc, file));
            // The file is committed before it is read back under its final name.
            ASSERT_TRUE(file.Commit());
            // The file at path was written in the Read branch above, so this comparison relies on
            // a row with WriteInto also having Read.
            EXPECT_EQ(test::ReadAll(into), test::ReadAll(path));
        }
    }
}

TEST(OutputFormats, RowFoundByExtensionInAnyCaseAndOnlyThere) {
    EXPECT_EQ(OutputFormatOf("dossier/Schema.SVG"), FindOutputFormat(".svg"));
    EXPECT_EQ(FindOutputFormat(".PnG"), FindOutputFormat(".png"));
    // A dot counts only in the last part of the path, after at least one character of the name,
    // and only the last dot there: "schema.svg.bak" has the extension ".bak".
    for (const char* path : {"schema.txt", "schema", "dossier.svg/schema", "dossier/.svg",
                             "schema.svg.bak", "schema."})
        EXPECT_EQ(OutputFormatOf(path), nullptr) << path;
    EXPECT_EQ(FindOutputFormat("svg"), nullptr);
}

TEST(OutputFormats, UnknownExtensionIsRefusedByTheCli) {
    test::TempDir dir;
    test::WriteAll(dir.File("a.zrw"), EncodeDiagram(*test::SampleDiagram()));
    std::ostringstream out, err;
    // The input is a valid diagram, so the status 2 comes from the output's extension alone.
    EXPECT_EQ(RunCli({"convert", dir.File("a.zrw"), dir.File("a.txt")}, out, err), 2);
    EXPECT_EQ(err.str(), "zarn-cli : " + dir.File("a.txt") +
                             " : format de sortie inconnu (.zrw, .json, .svg, .png, .jpg, .bmp, "
                             ".emf ou .pdf attendu)\n");
}

// A PNG keeps every pixel: a drawing of two colours is written one bit a pixel, of up to 256
// with a palette of the colours used, of more as it is.
TEST(OutputFormats, PngKeepsEveryPixelInTheFewestBitsItCan) {
    const auto picture = [](int colours) {
        // A row's width not a multiple of 8; more pixels than 257 colours.
        QImage image(37, 8, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // Runs through the colour numbers row by row; the 37 x 8 = 296 pixels are enough
                // for each of 257 to appear. Red alone tells 0 to 255 apart, and 256 differs from
                // 0 by its green, 40 against 0.
                const int i = (y * image.width() + x) % colours;
                image.setPixel(x, y, qRgb(i % 256, i / 256 * 40, 200 - i % 100));
            }
        return image;
    };
    struct Case {
        int colours;
        QImage::Format decoded;
    };
    // The counts sit on both sides of the palette's limit: 256 colours still fit 8-bit indexes,
    // 257 do not. A single colour also takes the one-bit form.
    for (const Case& c : {Case{1, QImage::Format_Mono}, Case{2, QImage::Format_Mono},
                          Case{6, QImage::Format_Indexed8}, Case{256, QImage::Format_Indexed8},
                          Case{257, QImage::Format_RGB32}}) {
        SCOPED_TRACE(c.colours);
        const QImage image = picture(c.colours);
        std::string bytes;
        ASSERT_TRUE(EncodeImage(image, "PNG", bytes));
        const QImage back = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                                             static_cast<int>(bytes.size()), "PNG");
        // Sizes must match before the loops below use the original's coordinates on the decoded
        // image.
        ASSERT_EQ(back.size(), image.size());
        EXPECT_EQ(back.format(), c.decoded);
        // pixel() resolves palette indexes to colours, so images of different formats can be
        // compared directly.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_EQ(back.pixel(x, y), image.pixel(x, y)) << x << "," << y;
    }
}

TEST(FileNames, ExtensionOfFollowsTheRuleOfWithExtension) {
    // The extension comes back in lowercase with its dot. A dot in a folder's name or at the start
    // of a file's name begins none, while a final dot is an extension by itself.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"schema.zrw", ".zrw"},
        {"dossier/Schema.ZRW", ".zrw"},
        {"schema", ""},
        {"dos.sier/schema", ""},
        {"a/.cache", ""},
        {".cache", ""},
        {"a/b.c.Json", ".json"},
        {"schema.", "."},
        {"", ""},
    };
    for (const auto& [path, extension] : cases) {
        EXPECT_EQ(ExtensionOf(path), extension) << path;
        // The part WithExtension replaces is the same, in its own case.
        if (!extension.empty()) {
            // Lowercasing leaves the length of these extensions unchanged, so it can be cut from
            // the original path: "a/b.c.Json" loses five characters and becomes "a/b.c.svg".
            EXPECT_EQ(WithExtension(path, ".svg"),
                      path.substr(0, path.size() - extension.size()) + ".svg")
                << path;
        }
    }
}

}  // namespace
}  // namespace zarn
