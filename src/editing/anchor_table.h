// The attachment points offered to the mouse by the pick loop and the line tool: up to 200
// surface points, in the order they were marked, which is also the order in which they attract
// the mouse.
#pragma once

#include <array>
#include <cstdint>

#include "drawing/draw_state.h"

namespace zarn {

struct SurfacePoint {
    float X = 0, Y = 0;
};

class AnchorTable {
  public:
    static constexpr int kCapacity = 200;
    // The mouse is pulled onto an anchor closer than this, in surface pixels.
    static constexpr float kSnapRadius = 5.0f;

    void Clear() { count_ = 0; }
    int Count() const { return count_; }
    // Anchor `number`, from 1.
    const SurfacePoint& operator[](int number) const { return points_[number - 1]; }

    // Stores the diagram point (x, y) as a surface point. Once the table is full every further
    // anchor replaces the last entry, so the first 199 keep their places.
    void Add(float x, float y, float zoom);
    // The first anchor in table order (not the nearest) closer than `radius`; 0 when none.
    int FirstWithin(float x, float y, float radius) const;

  private:
    std::array<SurfacePoint, kCapacity> points_{};
    int count_ = 0;
};

// Marks an anchor with a filled square in `color` and adds it to the table.
void MarkAnchor(DrawState& g, AnchorTable& anchors, Color color, float x, float y);

// Pulls the mouse onto the first anchor within the snap radius: its coordinates rounded to the
// nearest pixel, halves to even. True when it snapped.
bool SnapToAnchor(const AnchorTable& anchors, std::int16_t& mouseX, std::int16_t& mouseY);

}  // namespace zarn
