#include "drawing/image_canvas.h"

#include <QFont>
#include <QPen>
#include <QPolygon>
#include <QString>
#include <algorithm>
#include <vector>

#include "document/cp1252.h"

namespace zarn {

namespace {

QColor ToQColor(Color c) {
    return QColor(c.R, c.G, c.B);
}

Qt::PenStyle ToQtStyle(PenStyle s) {
    switch (s) {
        case PenStyle::Dotted:
            return Qt::DotLine;
        case PenStyle::DashDot:
            return Qt::DashDotLine;
        case PenStyle::Solid:
            break;
    }
    return Qt::SolidLine;
}

QFont TextFont(int height) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(std::abs(height), 1));
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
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
    Finish();
    QImage grown(width, height, QImage::Format_RGB32);
    grown.fill(Qt::white);
    QPainter p(&grown);
    p.drawImage(0, 0, image_);
    p.end();
    image_ = std::move(grown);
}

QPainter& ImageCanvas::Painter() {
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
        p.drawLine(x_, y_, x, y);
    }
    x_ = x;
    y_ = y;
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
