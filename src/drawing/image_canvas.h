// A canvas over a QImage, painted through QPainter without antialiasing.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <cstdint>
#include <memory>
#include <vector>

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
    // The runs of the last backward line, kept for their memory.
    std::vector<QRect> runs_;
};

// Qt orders a one-pixel line's ends along its major axis and leaves out the pixel of the later
// one, which is the line's own end only when the line runs that way. For a line from (x0, y0)
// to (x1, y1) that runs the other way, appends the rectangles, each a run of pixels on one row
// or column, that paint it from its start up to, not including, its end, with the dashes of
// `style` counted from the start, within a surface of `width` x `height`; returns true. For a
// line that Qt draws right, appends nothing and returns false.
bool BackwardLineRuns(int x0, int y0, int x1, int y1, PenStyle style, int width, int height,
                      std::vector<QRect>& runs);

}  // namespace zarn
