#include "export/output_formats.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "document/diagram_check.h"
#include "document/diagram_file.h"
#include "document/file_io.h"
#include "document/json_codec.h"
#include "drawing/image_canvas.h"
#include "export/emf_export.h"
#include "export/jpeg_writer.h"
#include "export/print_page.h"
#include "export/surface_picture.h"
#include "export/svg_export.h"

namespace zarn {

namespace {

Status WriteText(const std::string& path, const std::string& text) {
    return WriteFileAtomically(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

Status WriteZrw(const Document& doc, const PictureOptions&, const std::string& path) {
    return WriteFileAtomically(path, EncodeDiagram(doc));
}

Status WriteZrwInto(const Document& doc, AtomicFile& file) {
    return file.Write(EncodeDiagram(doc));
}

Status WriteJson(const Document& doc, const PictureOptions&, const std::string& path) {
    std::string text;
    if (Status s = WriteDiagramJson(doc, text); !s) return s;
    return WriteText(path, text);
}

Status WriteJsonInto(const Document& doc, AtomicFile& file) {
    std::string text;
    if (Status s = WriteDiagramJson(doc, text); !s) return s;
    return file.Write(text);
}

// A JSON diagram is far smaller than this; anything larger is not one.
constexpr std::size_t kMaxJsonBytes = 16u << 20;

// The JSON reader refuses whatever it does not read: nothing is left over.
Status ReadJson(const std::string& path, Document& doc, FileLeftovers* leftovers) {
    std::vector<std::uint8_t> bytes;
    if (Status s = ReadFileBytes(path, kMaxJsonBytes + 1, bytes); !s) return s;
    if (bytes.size() > kMaxJsonBytes) return Status::Fail("Fichier trop volumineux pour un schéma");
    if (Status s = ReadDiagramJson(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), doc);
        !s)
        return s;
    if (leftovers) *leftovers = FileLeftovers{};
    return Status::Ok();
}

// A picture cannot show a coordinate that is not a number; the first such record is named, as
// `check` names it.
Status DrawableDiagram(const Document& doc) {
    for (const Problem& p : CheckDiagram(doc))
        if (p.Message == kNonFiniteCoordinate)
            return Status::Fail("Schéma impossible à dessiner : " + p.Text() + ".");
    return Status::Ok();
}

Status WriteSvg(const Document& doc, const PictureOptions& options, const std::string& path) {
    if (Status s = DrawableDiagram(doc); !s) return s;
    const std::string time = options.TimeText.empty() ? LongTimeText() : options.TimeText;
    if (options.Draw != nullptr) return ExportSvg(*options.Draw, doc, path, time);
    ImageCanvas surface(800, 600);
    DrawState g;
    g.ActiveCanvas = &surface;
    return ExportSvg(g, doc, path, time);
}

// "800x600", as --size takes it.
std::string SizeText(QSize size) {
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

// The picture's size: the screen's, the one given, or grown to hold the whole diagram. A
// diagram that reaches far out (a damaged file) would make a picture of hundreds of megabytes
// unasked; the user may still ask for a size.
Status SizeOf(const Document& doc, const PictureOptions& options, QSize& size) {
    if (Status s = DrawableDiagram(doc); !s) return s;
    if (options.Picture != nullptr) {
        size = options.Picture->size();
    } else if (options.SizeGiven) {
        size = options.Size;
    } else {
        size = PictureSize(doc, options.Zoom, options.Size);
        if (static_cast<long long>(size.width()) * size.height() > kMaxGrownPicturePixels)
            return Status::Fail("Le schéma s'étend sur " + SizeText(size) +
                                " pixels : image trop grande, donnez sa taille avec --size LxH");
    }
    return Status::Ok();
}

Status Picture(const Document& doc, const PictureOptions& options, QImage& picture) {
    QSize size;
    if (Status s = SizeOf(doc, options, size); !s) return s;
    if (options.Picture != nullptr) {
        picture = *options.Picture;
        return Status::Ok();
    }
    picture = RenderSurface(doc, options.Zoom, options.Monochrome, size);
    // Qt gives a null surface when it cannot get the memory for its pixels.
    if (picture.isNull())
        return Status::Fail("Mémoire insuffisante pour dessiner l'image de " + SizeText(size) +
                            " pixels");
    return Status::Ok();
}

Status WritePng(const Document& doc, const PictureOptions& options, const std::string& path) {
    QImage picture;
    if (Status s = Picture(doc, options, picture); !s) return s;
    return SaveImage(picture, path, "PNG");
}

Status WriteJpg(const Document& doc, const PictureOptions& options, const std::string& path) {
    QImage picture;
    if (Status s = Picture(doc, options, picture); !s) return s;
    return WriteJpeg(picture, path);
}

// 24-bit colour: Qt writes opaque pictures without their alpha byte.
Status WriteBmp(const Document& doc, const PictureOptions& options, const std::string& path) {
    QImage picture;
    if (Status s = Picture(doc, options, picture); !s) return s;
    return SaveImage(picture.convertToFormat(QImage::Format_RGB32), path, "BMP");
}

// Always black and white, drawn afresh as vectors; one row more than the surface, as the
// screen's export does.
Status WriteEmfFile(const Document& doc, const PictureOptions& options, const std::string& path) {
    QSize size;
    if (Status s = SizeOf(doc, options, size); !s) return s;
    return WriteEmf(doc, options.Zoom, size.width(), size.height() + 1, path);
}

// The printed page: black and white vectors fitted to an A4 landscape page, whatever the zoom and
// size asked for the screen's pictures.
Status WritePdfFile(const Document& doc, const PictureOptions&, const std::string& path) {
    if (Status s = DrawableDiagram(doc); !s) return s;
    return WritePdf(doc, path);
}

constexpr unsigned kDiagram = kReadable | kConvertOutput | kRunOutput;
constexpr unsigned kBitmap = kConvertOutput | kPictureOptions | kDrawn;

constexpr std::array kFormats = {
    OutputFormat{".zrw", "Fichier Zarn|*.zrw", kDiagram, "", WriteZrw, ReadDiagramFile,
                 WriteZrwInto},
    OutputFormat{".json", "Fichier JSON|*.json", kDiagram, "", WriteJson, ReadJson, WriteJsonInto},
    OutputFormat{".svg", "Fichier .SVG|*.svg", kConvertOutput | kPhaseDiagram | kDrawn, "",
                 WriteSvg},
    OutputFormat{".png", "Images PNG (*.png)|*.png", kBitmap | kPhaseDiagram, "", WritePng},
    OutputFormat{".jpg", "Bitmaps (*.jpg)|*.jpg", kBitmap, "", WriteJpg},
    OutputFormat{".bmp", "Bitmaps (*.bmp)|*.bmp", kBitmap, "", WriteBmp},
    OutputFormat{".emf", "Métafichiers évolués (*.emf)|*.emf", kBitmap, "toujours en noir et blanc",
                 WriteEmfFile},
    OutputFormat{".pdf", "Documents PDF (*.pdf)|*.pdf", kConvertOutput | kDrawn,
                 "une page A4 à l'italienne, en noir et blanc, le schéma ajusté à la page",
                 WritePdfFile},
};

// The refusal of a file that no row of the use takes: its words around the extensions expected.
struct UnknownFormat {
    FormatUse Use;
    std::string_view Before, After;
};

constexpr std::array kUnknownFormats = {
    UnknownFormat{kReadable, "Format d'entrée inconnu : extension ", " attendue"},
    UnknownFormat{kConvertOutput, "format de sortie inconnu (", " attendu)"},
    UnknownFormat{kRunOutput, "format de sortie inconnu (", " attendu)"},
    UnknownFormat{kPhaseDiagram, "format du diagramme inconnu (", " attendu)"},
};

}  // namespace

std::span<const OutputFormat> OutputFormats() {
    return kFormats;
}

const OutputFormat* FindOutputFormat(std::string_view extension) {
    const auto same = [](char a, char b) {
        return a == b || (a >= 'A' && a <= 'Z' && a - 'A' + 'a' == b);
    };
    for (const OutputFormat& f : kFormats)
        if (std::equal(extension.begin(), extension.end(), f.Extension.begin(), f.Extension.end(),
                       same))
            return &f;
    return nullptr;
}

const OutputFormat* OutputFormatOf(const std::string& path) {
    const std::string extension = ExtensionOf(path);
    return extension.empty() ? nullptr : FindOutputFormat(extension);
}

const OutputFormat* FormatOf(const std::string& path, FormatUse use) {
    const OutputFormat* format = OutputFormatOf(path);
    return format != nullptr && (format->Uses & use) != 0 ? format : nullptr;
}

std::string ExtensionsText(FormatUse use, std::string_view last) {
    std::vector<std::string_view> extensions;
    for (const OutputFormat& f : kFormats)
        if ((f.Uses & use) != 0) extensions.push_back(f.Extension);
    std::string text;
    for (std::size_t i = 0; i < extensions.size(); ++i) {
        if (i > 0) text += i + 1 == extensions.size() ? last : ", ";
        text += extensions[i];
    }
    return text;
}

std::string OutputExtensionsText() {
    return ExtensionsText(kConvertOutput);
}

std::string UnknownFormatText(FormatUse use) {
    for (const UnknownFormat& u : kUnknownFormats)
        if (u.Use == use) return std::string(u.Before) + ExtensionsText(use) + std::string(u.After);
    return "format inconnu (" + ExtensionsText(use) + " attendu)";
}

}  // namespace zarn
