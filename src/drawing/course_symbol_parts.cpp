#include "drawing/course_symbol_parts.h"

#include <utility>

#include "document/number_text.h"
#include "document/numeric.h"
#include "drawing/primitives.h"

namespace zarn {

namespace {

using LD = long double;

constexpr LD kArcRadius = 7, kArcOffset = 9;  // the arcs' circles, beside the line
constexpr LD kBall = 3.6L;                    // radius of the check valve's ball
constexpr int kSettingFontHeight = 10;

void Line(DrawState& g, LD x1, LD y1, LD x2, LD y2) {
    DrawLine(g, F32(x1), F32(y1), F32(x2), F32(y2));
}

}  // namespace

void DrawThrottle(DrawState& g, float x, float y, bool vertical, bool adjustable) {
    const LD cx = x, cy = y;
    const float r = F32(kArcRadius);
    if (vertical) {
        // Circles left and right of the line, each drawn on the side facing it.
        DrawArc(g, F32(cx - kArcOffset), y, -50, 50, r);
        DrawArc(g, F32(cx + kArcOffset), y, 130, 230, r);
    } else {
        DrawArc(g, x, F32(cy - kArcOffset), 220, 320, r);
        DrawArc(g, x, F32(cy + kArcOffset), 40, 140, r);
    }
    if (!adjustable) return;
    // The arrow across, from bottom left to top right, its head at the top.
    Line(g, cx - 10, cy + 10, cx + 10, cy - 10);
    Line(g, cx + 10, cy - 10, cx + 4, cy - 8.4L);
    Line(g, cx + 10, cy - 10, cx + 8.4L, cy - 4);
}

void DrawCheckValve(DrawState& g, float x, float y, SeatSide seat) {
    DrawCircle(g, x, y, F32(kBall));
    // The seat for a ball seated from below: a V whose apex is under the ball and whose arms
    // reach its sides; turned to the seat's side.
    const LD apex = 1.9L * kBall, arm = 1.3L * kBall;
    const auto at = [&](LD across, LD along) -> std::pair<LD, LD> {
        switch (seat) {
            case SeatSide::Down:
                return {x + across, y + along};
            case SeatSide::Up:
                return {x + across, y - along};
            case SeatSide::Left:
                return {x - along, y + across};
            case SeatSide::Right:
                return {x + along, y + across};
        }
        return {x, y};
    };
    const auto [ax, ay] = at(0, apex);
    const auto [lx, ly] = at(-arm, 0);
    const auto [rx, ry] = at(arm, 0);
    Line(g, lx, ly, ax, ay);
    Line(g, ax, ay, rx, ry);
}

void DrawSetting(DrawState& g, LD x, LD y, int value) {
    g.ActiveCanvas->SetFontHeight(kSettingFontHeight);
    DrawText(g, RoundHalfEven<std::int16_t>(x), RoundHalfEven<std::int16_t>(y), IntegerText(value));
}

}  // namespace zarn
