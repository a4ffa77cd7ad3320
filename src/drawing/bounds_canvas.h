// A canvas that paints nothing and remembers the box its drawing reached: how large a picture has
// to be, or where on the surface one element's symbol lies.
#pragma once

#include <QRect>
#include <span>
#include <string_view>

#include "drawing/canvas.h"

namespace zarn {

class BoundsCanvas : public Canvas {
  public:
    // The box of every point reached since the last Clear(); empty while none was.
    QRect Reached() const { return reached_; }
    void Clear() { reached_ = QRect(); }

    void SetPenColor(Color) override {}
    void SetPenStyle(PenStyle, int) override {}
    void SetPenMode(PenMode) override {}
    void SetBrush(BrushStyle, Color) override {}
    void SetFontHeight(int pixels) override { font_ = pixels; }
    int FontHeight() const override { return font_; }
    void SetFontColor(Color) override {}
    void MoveTo(int x, int y) override { Reach(x, y); }
    void LineTo(int x, int y) override { Reach(x, y); }
    void Ellipse(int x1, int y1, int x2, int y2) override;
    void Polygon(std::span<const CanvasPoint> points) override;
    void TextOut(int x, int y, std::string_view text) override;
    int Width() const override { return 0; }
    int Height() const override { return 0; }

  private:
    void Reach(int x, int y);

    QRect reached_;
    int font_ = 10;
};

}  // namespace zarn
