#include "drawing/bounds_canvas.h"

#include <cstdlib>

namespace zarn {

void BoundsCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    Reach(x1, y1);
    Reach(x2, y2);
}

void BoundsCanvas::Polygon(std::span<const CanvasPoint> points) {
    for (const CanvasPoint& p : points)
        Reach(p.X, p.Y);
}

// Text reaches about two thirds of its height per character to the right.
void BoundsCanvas::TextOut(int x, int y, std::string_view text) {
    Reach(x, y);
    Reach(x + static_cast<int>(text.size()) * std::abs(font_) * 2 / 3, y + std::abs(font_));
}

void BoundsCanvas::Reach(int x, int y) {
    const QRect point(x, y, 1, 1);
    reached_ = reached_.isNull() ? point : reached_.united(point);
}

}  // namespace zarn
