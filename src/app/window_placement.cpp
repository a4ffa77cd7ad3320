#include "app/window_placement.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

namespace zarn {

namespace {

// Sizes tried between the wanted one and the smallest, on each side.
constexpr int kSizeSteps = 6;

// From `wanted` down to `smallest` in even steps, each once.
std::vector<int> Lengths(int wanted, int smallest) {
    std::vector<int> lengths;
    for (int k = 0; k <= kSizeSteps; ++k) {
        const int length = wanted - (wanted - smallest) * k / kSizeSteps;
        if (lengths.empty() || lengths.back() != length) lengths.push_back(length);
    }
    return lengths;
}

// The places along one axis worth trying for a side of `length`: against either end of the room,
// and just clear of either side of each rectangle to keep clear of.
std::vector<int> Starts(int roomStart, int roomEnd, int length, const std::vector<QRect>& keepClear,
                        bool across) {
    const int last = roomEnd + 1 - length;
    std::vector<int> starts{roomStart, last};
    for (const QRect& r : keepClear) {
        starts.push_back(across ? r.right() + 1 : r.bottom() + 1);
        starts.push_back((across ? r.left() : r.top()) - length);
    }
    std::vector<int> inside;
    for (const int start : starts)
        if (start >= roomStart && start <= last) inside.push_back(start);
    std::sort(inside.begin(), inside.end());
    inside.erase(std::unique(inside.begin(), inside.end()), inside.end());
    return inside;
}

}  // namespace

QRect PlaceClear(const QRect& room, QSize wanted, QSize smallest,
                 const std::vector<QRect>& keepClear) {
    wanted = wanted.boundedTo(room.size()).expandedTo(QSize(1, 1));
    smallest = smallest.boundedTo(wanted).expandedTo(QSize(1, 1));
    // Ranked by: rectangles overlapped, then (for a window that overlaps some) the size's rank,
    // then the area overlapped, then the size's rank, then the distance from the corner.
    using Rank = std::tuple<long, long, std::int64_t, long, std::int64_t>;
    bool found = false;
    Rank best{};
    QRect chosen(room.topLeft(), wanted);
    long sizeRank = 0;
    for (const int height : Lengths(wanted.height(), smallest.height())) {
        for (const int width : Lengths(wanted.width(), smallest.width())) {
            const std::vector<int> xs = Starts(room.left(), room.right(), width, keepClear, true);
            const std::vector<int> ys = Starts(room.top(), room.bottom(), height, keepClear, false);
            for (const int y : ys) {
                for (const int x : xs) {
                    const QRect place(x, y, width, height);
                    long count = 0;
                    std::int64_t area = 0;
                    for (const QRect& r : keepClear) {
                        const QRect common = place.intersected(r);
                        if (common.isEmpty()) continue;
                        ++count;
                        area += std::int64_t(common.width()) * common.height();
                    }
                    const std::int64_t distance = std::int64_t(room.right() - place.right()) +
                                                  (room.bottom() - place.bottom());
                    const Rank rank{count, count > 0 ? sizeRank : 0, area, sizeRank, distance};
                    if (!found || rank < best) {
                        found = true;
                        best = rank;
                        chosen = place;
                    }
                }
            }
            ++sizeRank;
        }
    }
    return chosen;
}

}  // namespace zarn
