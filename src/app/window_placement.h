// Where a tool window goes so that it hides nothing the user needs: a rule on rectangles of the
// screen, without a window.
#pragma once

#include <QRect>
#include <QSize>
#include <vector>

namespace zarn {

// The frame rectangle, inside `room`, for a window that would be `wanted` and may be made as small
// as `smallest`: of the sizes tried from the one to the other (the width gives way before the
// height), the largest that overlaps none of `keepClear`, at its place nearest the room's bottom
// right corner. Where no size has a clear place: at the wanted or the smallest size, the place
// that overlaps the fewest rectangles, then the least of their area. Sizes are bounded by the room.
QRect PlaceClear(const QRect& room, QSize wanted, QSize smallest,
                 const std::vector<QRect>& keepClear);

}  // namespace zarn
