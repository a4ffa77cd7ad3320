/*
 * Marking scales a diagram point by the zoom into surface pixels and stores it; snapping compares
 * the mouse with those pixels.
 */
#include "editing/anchor_table.h"

#include <algorithm>
#include <cmath>

#include "document/numeric.h"
#include "drawing/primitives.h"

namespace zarn {

namespace {
using LD = long double;

std::int16_t RoundToPixel(float v) {
    return RoundHalfEven<std::int16_t>(LD(v));
}
}  // namespace

void AnchorTable::Add(float x, float y, float zoom) {
    // Counting first puts the first anchor at index 0; at 200 the count stays and index 199 is
    // overwritten.
    if (count_ < kCapacity) ++count_;
    points_[count_ - 1] = {F32(LD(x) * zoom), F32(LD(y) * zoom)};
}

int AnchorTable::FirstWithin(float x, float y, float radius) const {
    for (int k = 1; k <= count_; ++k) {
        const LD dx = LD(x) - points_[k - 1].X, dy = LD(y) - points_[k - 1].Y;
        // The comparison is strict: with radius 5, an offset of (3, 4) gives exactly 5 and does
        // not match.
        if (std::sqrt(dx * dx + dy * dy) < radius) return k;
    }
    return 0;
}

void MarkAnchor(DrawState& g, AnchorTable& anchors, Color color, float x, float y) {
    FillSquare(g, color, x, y);
    anchors.Add(x, y, g.ZoomFactor);
}

bool SnapToAnchor(const AnchorTable& anchors, std::int16_t& mouseX, std::int16_t& mouseY) {
    const int k = anchors.FirstWithin(mouseX, mouseY, AnchorTable::kSnapRadius);
    if (k == 0) return false;
    mouseX = RoundToPixel(anchors[k].X);
    mouseY = RoundToPixel(anchors[k].Y);
    return true;
}

}  // namespace zarn
