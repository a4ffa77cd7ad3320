#include "export/surface_picture.h"

#include <QBuffer>
#include <QByteArray>
#include <algorithm>
#include <span>

#include "document/file_io.h"
#include "drawing/draw_state.h"
#include "drawing/image_canvas.h"
#include "drawing/redraw.h"

namespace zarn {

namespace {

// A canvas that paints nothing and remembers how far right and down the drawing reached.
class ExtentCanvas : public Canvas {
  public:
    int Right = 0, Bottom = 0;

    void SetPenColor(Color) override {}
    void SetPenStyle(PenStyle, int) override {}
    void SetPenMode(PenMode) override {}
    void SetBrush(BrushStyle, Color) override {}
    void SetFontHeight(int pixels) override { font_ = pixels; }
    int FontHeight() const override { return font_; }
    void SetFontColor(Color) override {}
    void MoveTo(int x, int y) override { Reach(x, y); }
    void LineTo(int x, int y) override { Reach(x, y); }
    void Ellipse(int, int, int x2, int y2) override { Reach(x2, y2); }
    void Polygon(std::span<const CanvasPoint> points) override {
        for (const CanvasPoint& p : points)
            Reach(p.X, p.Y);
    }
    // Text reaches about two thirds of its height per character to the right.
    void TextOut(int x, int y, std::string_view text) override {
        Reach(x + static_cast<int>(text.size()) * std::abs(font_) * 2 / 3, y + std::abs(font_));
    }
    int Width() const override { return 0; }
    int Height() const override { return 0; }

  private:
    void Reach(int x, int y) {
        Right = std::max(Right, x);
        Bottom = std::max(Bottom, y);
    }
    int font_ = 10;
};

}  // namespace

QSize PictureSize(const Document& doc, float zoom, QSize minimum) {
    ExtentCanvas extent;
    DrawState g;
    g.ActiveCanvas = &extent;
    g.ZoomFactor = zoom;
    DrawAll(g, doc, false);
    constexpr int kMargin = 20;
    const int w = std::clamp(std::max(minimum.width(), extent.Right + kMargin), 1, kMaxPictureSide);
    const int h =
        std::clamp(std::max(minimum.height(), extent.Bottom + kMargin), 1, kMaxPictureSide);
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

Status EncodeImage(const QImage& image, const char* format, std::string& bytes) {
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format)) return Status::Fail("Impossible de coder l'image");
    bytes.assign(encoded.constData(), static_cast<std::size_t>(encoded.size()));
    return Status::Ok();
}

Status SaveImage(const QImage& image, const std::string& path, const char* format) {
    // Coded into Qt's own buffer and written from there: a large bitmap is not copied again.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format)) return Status::Fail("Impossible de coder l'image");
    return WriteFileAtomically(path,
                               std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                         static_cast<std::size_t>(bytes.size())));
}

}  // namespace zarn
