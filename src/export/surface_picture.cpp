#include "export/surface_picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QColorSpace>
#include <algorithm>
#include <span>
#include <string_view>

#include "document/file_io.h"
#include "drawing/bounds_canvas.h"
#include "drawing/draw_state.h"
#include "drawing/image_canvas.h"
#include "drawing/redraw.h"

namespace zarn {

QSize PictureSize(const Document& doc, float zoom, QSize minimum) {
    BoundsCanvas extent;
    DrawState g;
    g.ActiveCanvas = &extent;
    g.ZoomFactor = zoom;
    DrawAll(g, doc, false);
    // How far right and down the drawing reached, from the surface's corner.
    const QRect reached = extent.Reached();
    const int right = reached.isNull() ? 0 : std::max(reached.right(), 0);
    const int bottom = reached.isNull() ? 0 : std::max(reached.bottom(), 0);
    constexpr int kMargin = 20;
    const int w = std::clamp(std::max(minimum.width(), right + kMargin), 1, kMaxPictureSide);
    const int h = std::clamp(std::max(minimum.height(), bottom + kMargin), 1, kMaxPictureSide);
    return {w, h};
}

QImage RenderSurface(const Document& doc, float zoom, bool monochrome, QSize size) {
    ImageCanvas canvas(size.width(), size.height());
    DrawState g;
    g.ActiveCanvas = &canvas;
    g.ZoomFactor = zoom;
    Redraw(g, doc, monochrome);
    // Shares the pixels with the canvas, which goes away now: one copy of the picture at a time.
    return canvas.Image();
}

namespace {

// A picture of two colours at most (indices 0 and 1) as one bit a pixel, the first bit of a byte
// leftmost; a lone colour gets a copy for its unused second entry.
QImage OneBitImage(const QImage& indexed, QList<QRgb>& colours) {
    QImage bits(indexed.size(), QImage::Format_Mono);
    if (bits.isNull()) return indexed;
    bits.fill(0);
    // QImage's width is a call, not read in a register: taken once.
    const int width = indexed.width(), height = indexed.height();
    for (int y = 0; y < height; ++y) {
        const uchar* in = indexed.constScanLine(y);
        uchar* out = bits.scanLine(y);
        for (int x = 0; x < width; ++x)
            if (in[x] != 0) out[x >> 3] |= static_cast<uchar>(0x80u >> (x & 7));
    }
    if (colours.size() == 1) colours.push_back(colours.front());
    return bits;
}

// An RGB32 picture of at most 256 colours as a palette image of the same pixels, one bit a pixel
// for two colours, else eight, its table the colours used in the order they first appear; null
// for more colours or another format.
QImage PaletteImage(const QImage& image) {
    if (image.format() != QImage::Format_RGB32) return {};
    QImage indexed(image.size(), QImage::Format_Indexed8);
    if (indexed.isNull()) return {};
    QList<QRgb> colours;
    // Drawings run in long stretches of one colour: the last one found is tried first.
    QRgb last = 0;
    uchar lastIndex = 0;
    const int width = image.width(), height = image.height();
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // The unused byte of RGB32 is 0xFF by Qt's rule; set, so that the table is opaque.
            const QRgb c = in[x] | 0xFF000000u;
            if (c != last || colours.empty()) {
                qsizetype at = colours.indexOf(c);
                if (at < 0) {
                    if (colours.size() == 256) return {};
                    at = colours.size();
                    colours.push_back(c);
                }
                last = c;
                lastIndex = static_cast<uchar>(at);
            }
            out[x] = lastIndex;
        }
    }
    if (colours.size() <= 2) indexed = OneBitImage(indexed, colours);
    indexed.setColorTable(colours);
    indexed.setDotsPerMeterX(image.dotsPerMeterX());
    indexed.setDotsPerMeterY(image.dotsPerMeterY());
    indexed.setColorSpace(image.colorSpace());
    return indexed;
}

// Codes the image into `bytes`. A PNG of a drawing's few colours is written with a palette: a third
// of the bytes to compress (a twenty-fourth in black and white), the same pixels.
bool Encode(const QImage& image, const char* format, QByteArray& bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (std::string_view(format) == "PNG") {
        if (const QImage indexed = PaletteImage(image); !indexed.isNull())
            return indexed.save(&buffer, format);
    }
    return image.save(&buffer, format);
}

}  // namespace

Status EncodeImage(const QImage& image, const char* format, std::string& bytes) {
    QByteArray encoded;
    if (!Encode(image, format, encoded)) return Status::Fail("Impossible de coder l'image");
    bytes.assign(encoded.constData(), static_cast<std::size_t>(encoded.size()));
    return Status::Ok();
}

Status SaveImage(const QImage& image, const std::string& path, const char* format) {
    // Coded into Qt's own buffer and written from there: a large bitmap is not copied again.
    QByteArray bytes;
    if (!Encode(image, format, bytes)) return Status::Fail("Impossible de coder l'image");
    return WriteFileAtomically(path,
                               std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                         static_cast<std::size_t>(bytes.size())));
}

}  // namespace zarn
