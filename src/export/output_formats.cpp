#include "export/output_formats.h"

#include <algorithm>
#include <array>
#include <span>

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

Status WriteJson(const Document& doc, const PictureOptions&, const std::string& path) {
    std::string text;
    if (Status s = WriteDiagramJson(doc, text); !s) return s;
    return WriteText(path, text);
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
            return Status::Fail("Le schéma s'étend sur " + std::to_string(size.width()) + "x" +
                                std::to_string(size.height()) +
                                " pixels : image trop grande, donnez sa taille avec --size LxH");
    }
    return Status::Ok();
}

Status Picture(const Document& doc, const PictureOptions& options, QImage& picture) {
    QSize size;
    if (Status s = SizeOf(doc, options, size); !s) return s;
    picture = options.Picture != nullptr
                  ? *options.Picture
                  : RenderSurface(doc, options.Zoom, options.Monochrome, size);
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

constexpr std::array kFormats = {
    OutputFormat{".zrw", "Fichier Zarn|*.zrw", WriteZrw},
    OutputFormat{".json", "Fichier JSON|*.json", WriteJson},
    OutputFormat{".svg", "Fichier .SVG|*.svg", WriteSvg},
    OutputFormat{".png", "Images PNG (*.png)|*.png", WritePng},
    OutputFormat{".jpg", "Bitmaps (*.jpg)|*.jpg", WriteJpg},
    OutputFormat{".bmp", "Bitmaps (*.bmp)|*.bmp", WriteBmp},
    OutputFormat{".emf", "Métafichiers évolués (*.emf)|*.emf", WriteEmfFile},
    OutputFormat{".pdf", "Documents PDF (*.pdf)|*.pdf", WritePdfFile},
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

std::string OutputExtensionsText() {
    std::string text;
    for (std::size_t i = 0; i < kFormats.size(); ++i) {
        if (i > 0) text += i + 1 == kFormats.size() ? " ou " : ", ";
        text += kFormats[i].Extension;
    }
    return text;
}

}  // namespace zarn
