// A canvas over a QImage, painted through QPainter without antialiasing.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <memory>

#include "drawing/canvas.h"

namespace zarn {

class ImageCanvas : public Canvas {
  public:
    // A white surface of the given size.
    ImageCanvas(int width, int height);
    ~ImageCanvas() override;

    // The picture; call Finish() first if the painter may still hold unflushed work.
    const QImage& Image();
    // Grows or shrinks the surface, keeping the pixels that still fit (new ones are white).
    void Resize(int width, int height);
    // Ends the current painter so that the image can be read or copied safely.
    void Finish();
    // Counts the drawing done on the surface, so that a viewer repaints only what changed.
    std::uint64_t Changes() const { return changes_; }

    void SetPenColor(Color color) override;
    void SetPenStyle(PenStyle style, int width) override;
    void SetPenMode(PenMode mode) override;
    void SetBrush(BrushStyle style, Color color) override;
    void SetFontHeight(int pixels) override;
    int FontHeight() const override { return fontHeight_; }
    void SetFontColor(Color color) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    void Polygon(std::span<const CanvasPoint> points) override;
    void TextOut(int x, int y, std::string_view cp1252) override;
    int Width() const override { return image_.width(); }
    int Height() const override { return image_.height(); }

  private:
    QPainter& Painter();
    void ApplyPen(QPainter& p);
    QBrush Brush() const;
    // A one-pixel line that Qt would draw with the wrong end pixel, stepped pixel by pixel.
    void StepBackwardLine(QPainter& p, int x, int y);

    QImage image_;
    std::unique_ptr<QPainter> painter_;
    std::uint64_t changes_ = 0;
    Color penColor_ = kBlack;
    PenStyle penStyle_ = PenStyle::Solid;
    int penWidth_ = 1;
    PenMode penMode_ = PenMode::Copy;
    BrushStyle brushStyle_ = BrushStyle::Solid;
    Color brushColor_ = kWhite;
    int fontHeight_ = 10;
    // Built again only when the height changes: texts come many to a height.
    QFont font_;
    Color fontColor_ = kBlack;
    int x_ = 0, y_ = 0;
    // The painter's pen and mode are set again only after a setting changed.
    bool penApplied_ = false;
};

}  // namespace zarn
