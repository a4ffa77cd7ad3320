/*
 * Keeps the pen, brush, font and current point as its own state and hands them to the borrowed
 * painter only when a figure is drawn. Each drawing call sets afresh what it uses, so setters may
 * come in any order and a text's pen does not carry over into the next line.
 */
#include "drawing/painter_canvas.h"

#include <QPen>
#include <QPolygon>
#include <QString>
#include <algorithm>
#include <cstdlib>

#include "document/cp1252.h"
#include "drawing/qt_paint.h"

namespace zarn {

PainterCanvas::PainterCanvas(QPainter& painter, int width, int height)
    : painter_(painter), width_(width), height_(height), font_(DiagramFont(fontHeight_)) {}

void PainterCanvas::SetPenStyle(PenStyle style, int width) {
    penStyle_ = style;
    // A width of 0, as DrawDashDotLine passes, becomes 1: Qt takes a zero-width pen as cosmetic,
    // one device pixel at any scale, so it would not grow with the page.
    penWidth_ = std::max(width, 1);
}

void PainterCanvas::SetBrush(BrushStyle style, Color color) {
    brushStyle_ = style;
    brushColor_ = color;
}

void PainterCanvas::SetFontHeight(int pixels) {
    if (pixels == fontHeight_) return;
    fontHeight_ = pixels;
    font_ = DiagramFont(pixels);
}

// The pen's width is in surface pixels and scales with the page, as the lines do: a printed
// diagram keeps the screen's proportions between thin and thick strokes.
void PainterCanvas::ApplyPen() {
    QPen pen(ToQColor(penColor_));
    pen.setStyle(ToQtStyle(penStyle_));
    pen.setWidth(penWidth_);
    // A square cap reaches half the width past each end, 1 pixel for a width of 2, which closes
    // the corners of polylines drawn as separate lines.
    pen.setCapStyle(penWidth_ <= 1 ? Qt::FlatCap : Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter_.setPen(pen);
}

void PainterCanvas::ApplyBrush() {
    painter_.setBrush(brushStyle_ == BrushStyle::Solid ? QBrush(ToQColor(brushColor_))
                                                       : QBrush(Qt::NoBrush));
}

void PainterCanvas::MoveTo(int x, int y) {
    x_ = x;
    y_ = y;
}

void PainterCanvas::LineTo(int x, int y) {
    if (x != x_ || y != y_) {
        ApplyPen();
        painter_.drawLine(x_, y_, x, y);
    }
    x_ = x;
    y_ = y;
}

void PainterCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    const int left = std::min(x1, x2), top = std::min(y1, y2);
    // A box from 10 to 50 has w = 40 and is drawn 39 wide, so its outline runs from 10 to 49.
    const int w = std::abs(x2 - x1), h = std::abs(y2 - y1);
    if (w < 1 || h < 1) return;
    ApplyPen();
    ApplyBrush();
    // The same box as on the screen, whose outline runs through the pixels inside its edges.
    painter_.drawEllipse(QRect(left, top, std::max(w - 1, 0), std::max(h - 1, 0)));
}

void PainterCanvas::Polygon(std::span<const CanvasPoint> points) {
    ApplyPen();
    ApplyBrush();
    QPolygon poly;
    for (const CanvasPoint& pt : points)
        poly << QPoint(pt.X, pt.Y);
    painter_.drawPolygon(poly);
}

void PainterCanvas::TextOut(int x, int y, std::string_view cp1252) {
    painter_.setFont(font_);
    painter_.setPen(ToQColor(fontColor_));
    if (brushStyle_ == BrushStyle::Solid) {
        painter_.setBackgroundMode(Qt::OpaqueMode);
        painter_.setBackground(QBrush(ToQColor(brushColor_)));
    } else {
        painter_.setBackgroundMode(Qt::TransparentMode);
    }
    const QString text = QString::fromUtf8(Cp1252ToUtf8(cp1252));
    painter_.drawText(QRect(x, y, 1 << 20, 1 << 20),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    // Qt's opaque mode also fills the gaps of dashed lines, so it must not outlast the text.
    painter_.setBackgroundMode(Qt::TransparentMode);
}

}  // namespace zarn
