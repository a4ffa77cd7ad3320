#include "drawing/image_canvas.h"

#include <QFont>
#include <QPen>
#include <QPolygon>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "document/cp1252.h"
#include "drawing/qt_paint.h"

namespace zarn {

namespace {

// The screen's texts are drawn without smoothing, as the pixels of the rest of the drawing.
QFont TextFont(int height) {
    QFont font = DiagramFont(height);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// Qt orders a one-pixel line's ends along its major axis (x when |dx| >= |dy|) and leaves out
// the pixel of the later one, which is the line's own end only when the line runs that way.
bool QtLeavesTheEnd(std::int64_t dx, std::int64_t dy) {
    return std::abs(dx) >= std::abs(dy) ? dx > 0 : dy > 0;
}

// Whether the pixel `step` pixels from the start of a line falls on a dash. Qt's one-pixel pens
// move their pattern on by one unit per pixel of the major axis, starting with a dash.
bool OnDash(PenStyle style, std::int64_t step) {
    switch (style) {
        case PenStyle::Dotted:
            return step % 3 == 0;  // 1 on, 2 off
        case PenStyle::DashDot: {
            const std::int64_t at = step % 9;  // 4 on, 2 off, 1 on, 2 off
            return at < 4 || at == 6;
        }
        case PenStyle::Solid:
            break;
    }
    return true;
}

}  // namespace

ImageCanvas::ImageCanvas(int width, int height)
    : image_(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32),
      font_(TextFont(fontHeight_)) {
    image_.fill(Qt::white);
}

ImageCanvas::~ImageCanvas() {
    Finish();
}

const QImage& ImageCanvas::Image() {
    Finish();
    return image_;
}

void ImageCanvas::Finish() {
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
}

void ImageCanvas::Resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == image_.width() && height == image_.height()) return;
    ++changes_;
    Finish();
    QImage grown(width, height, QImage::Format_RGB32);
    grown.fill(Qt::white);
    QPainter p(&grown);
    p.drawImage(0, 0, image_);
    p.end();
    image_ = std::move(grown);
}

QPainter& ImageCanvas::Painter() {
    ++changes_;
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(&image_);
        penApplied_ = false;
        painter_->setRenderHint(QPainter::Antialiasing, false);
        painter_->setRenderHint(QPainter::TextAntialiasing, false);
    }
    return *painter_;
}

void ImageCanvas::ApplyPen(QPainter& p) {
    if (penApplied_) return;
    penApplied_ = true;
    QPen pen(ToQColor(penColor_));
    pen.setStyle(ToQtStyle(penStyle_));
    pen.setWidth(std::max(penWidth_, 1));
    // Like the platform's line-to, a one-pixel line does not paint its end pixel.
    pen.setCapStyle(penWidth_ <= 1 ? Qt::FlatCap : Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setCompositionMode(penMode_ == PenMode::Invert ? QPainter::RasterOp_NotDestination
                                                     : QPainter::CompositionMode_SourceOver);
}

QBrush ImageCanvas::Brush() const {
    return brushStyle_ == BrushStyle::Solid ? QBrush(ToQColor(brushColor_)) : QBrush(Qt::NoBrush);
}

void ImageCanvas::SetPenColor(Color color) {
    penApplied_ = penApplied_ && color == penColor_;
    penColor_ = color;
}

void ImageCanvas::SetPenStyle(PenStyle style, int width) {
    width = std::max(width, 1);
    penApplied_ = penApplied_ && style == penStyle_ && width == penWidth_;
    penStyle_ = style;
    penWidth_ = width;
}

void ImageCanvas::SetPenMode(PenMode mode) {
    penApplied_ = penApplied_ && mode == penMode_;
    penMode_ = mode;
}

void ImageCanvas::SetBrush(BrushStyle style, Color color) {
    brushStyle_ = style;
    brushColor_ = color;
}

void ImageCanvas::SetFontHeight(int pixels) {
    if (pixels == fontHeight_) return;
    fontHeight_ = pixels;
    font_ = TextFont(pixels);
}

void ImageCanvas::SetFontColor(Color color) {
    fontColor_ = color;
}

void ImageCanvas::MoveTo(int x, int y) {
    x_ = x;
    y_ = y;
}

void ImageCanvas::LineTo(int x, int y) {
    const bool plain = penStyle_ == PenStyle::Solid && penWidth_ == 1 && penMode_ == PenMode::Copy;
    if (plain && (x == x_) != (y == y_)) {
        // Axis-parallel one-pixel lines, the bulk of every diagram, go straight to the pixels:
        // from the current position up to, not including, the end pixel.
        QPainter& p = Painter();
        ApplyPen(p);
        const QColor color = ToQColor(penColor_);
        if (y == y_) {
            const int from = x > x_ ? x_ : x + 1, to = x > x_ ? x - 1 : x_;
            p.fillRect(QRect(QPoint(from, y), QPoint(to, y)), color);
        } else {
            const int from = y > y_ ? y_ : y + 1, to = y > y_ ? y - 1 : y_;
            p.fillRect(QRect(QPoint(x, from), QPoint(x, to)), color);
        }
    } else if (x != x_ || y != y_) {
        QPainter& p = Painter();
        ApplyPen(p);
        // Wide pens keep Qt's square ends, which cover both end pixels.
        if (penWidth_ == 1 && BackwardLineRuns(x_, y_, x, y, penStyle_, Width(), Height(), runs_)) {
            const QColor color = ToQColor(penColor_);
            for (const QRect& run : runs_)
                p.fillRect(run, color);
            runs_.clear();
        } else {
            p.drawLine(x_, y_, x, y);
        }
    }
    x_ = x;
    y_ = y;
}

bool BackwardLineRuns(int x0, int y0, int x1, int y1, PenStyle style, int width, int height,
                      std::vector<QRect>& runs) {
    using I64 = std::int64_t;
    if (QtLeavesTheEnd(I64{x1} - x0, I64{y1} - y0)) return false;
    const bool shallow = std::abs(I64{x1} - x0) >= std::abs(I64{y1} - y0);
    // Along the major axis the start (a) lies after the end (b). The pixels in between are the
    // ones Qt would choose, with its 16.16 fixed-point slope, so that the line and its reverse
    // differ only in their end pixels.
    const I64 aMajor = shallow ? x0 : y0, aMinor = shallow ? y0 : x0;
    const I64 bMajor = shallow ? x1 : y1, bMinor = shallow ? y1 : x1;
    const I64 length = aMajor - bMajor;
    const I64 slope = (aMinor - bMinor) * 65536 / length;
    const I64 minor0 = bMinor * 65536 + (slope > 0 ? slope / 2 : 0);
    auto minorAt = [&](I64 k) { return k == length ? aMinor : (minor0 + k * slope) >> 16; };

    // Only the pixels of the surface are stepped, each once: the invert mode relies on it.
    const I64 extent = shallow ? width : height;
    const I64 first = std::max<I64>(1, -bMajor), last = std::min<I64>(length, extent - 1 - bMajor);
    auto fill = [&](I64 from, I64 to, I64 minor) {
        // The minor coordinate lies between those of the two ends, so it fits an int.
        const int m0 = static_cast<int>(bMajor + from), m1 = static_cast<int>(bMajor + to);
        const int n = static_cast<int>(minor);
        runs.push_back(shallow ? QRect(QPoint(m0, n), QPoint(m1, n))
                               : QRect(QPoint(n, m0), QPoint(n, m1)));
    };
    // Runs of dash pixels on one row (column) go out as one rectangle.
    I64 runFrom = 0, runMinor = 0;
    bool inRun = false;
    for (I64 k = first; k <= last; ++k) {
        const bool on = OnDash(style, length - k);
        const I64 minor = minorAt(k);
        if (inRun && (!on || minor != runMinor)) {
            fill(runFrom, k - 1, runMinor);
            inRun = false;
        }
        if (on && !inRun) {
            runFrom = k;
            runMinor = minor;
            inRun = true;
        }
    }
    if (inRun) fill(runFrom, last, runMinor);
    return true;
}

void ImageCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    QPainter& p = Painter();
    ApplyPen(p);
    p.setBrush(Brush());
    const int left = std::min(x1, x2), top = std::min(y1, y2);
    const int w = std::abs(x2 - x1), h = std::abs(y2 - y1);
    if (w < 1 || h < 1) return;
    // The box excludes its right and bottom edges; Qt's outline covers both, hence the − 1.
    p.drawEllipse(QRect(left, top, std::max(w - 1, 0), std::max(h - 1, 0)));
}

void ImageCanvas::Polygon(std::span<const CanvasPoint> points) {
    QPainter& p = Painter();
    ApplyPen(p);
    p.setBrush(Brush());
    QPolygon poly;
    for (const CanvasPoint& pt : points)
        poly << QPoint(pt.X, pt.Y);
    p.drawPolygon(poly);
}

void ImageCanvas::TextOut(int x, int y, std::string_view cp1252) {
    QPainter& p = Painter();
    penApplied_ = false;
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setFont(font_);
    p.setPen(ToQColor(fontColor_));
    if (brushStyle_ == BrushStyle::Solid) {
        p.setBackgroundMode(Qt::OpaqueMode);
        p.setBackground(Brush());
    } else {
        p.setBackgroundMode(Qt::TransparentMode);
    }
    const QString text = QString::fromUtf8(Cp1252ToUtf8(cp1252));
    p.drawText(QRect(x, y, 1 << 20, 1 << 20), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
               text);
}

}  // namespace zarn
