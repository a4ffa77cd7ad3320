// A canvas over any QPainter, drawn as vectors: lines, ellipses, polygons and texts go to the
// painter as figures, so that a printer or a PDF receives them at its own resolution. The
// painter's transform places surface pixels on the device; the caller owns the painter.
#pragma once

#include <QFont>
#include <QPainter>

#include "drawing/canvas.h"

namespace zarn {

class PainterCanvas : public Canvas {
  public:
    // `width` by `height` surface pixels, painted through `painter`, which must be active.
    PainterCanvas(QPainter& painter, int width, int height);

    void SetPenColor(Color color) override { penColor_ = color; }
    void SetPenStyle(PenStyle style, int width) override;
    // A page has no pixels to invert: inverted figures are drawn as they are.
    void SetPenMode(PenMode) override {}
    void SetBrush(BrushStyle style, Color color) override;
    void SetFontHeight(int pixels) override;
    int FontHeight() const override { return fontHeight_; }
    void SetFontColor(Color color) override { fontColor_ = color; }
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    void Polygon(std::span<const CanvasPoint> points) override;
    void TextOut(int x, int y, std::string_view cp1252) override;
    int Width() const override { return width_; }
    int Height() const override { return height_; }

  private:
    void ApplyPen();
    void ApplyBrush();

    QPainter& painter_;
    int width_, height_;
    Color penColor_ = kBlack;
    PenStyle penStyle_ = PenStyle::Solid;
    int penWidth_ = 1;
    BrushStyle brushStyle_ = BrushStyle::Solid;
    Color brushColor_ = kWhite;
    int fontHeight_ = 10;
    QFont font_;
    Color fontColor_ = kBlack;
    int x_ = 0, y_ = 0;
};

}  // namespace zarn
