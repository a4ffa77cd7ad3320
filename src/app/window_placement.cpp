#include "app/window_placement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>

namespace zarn {

namespace {

// Sizes tried between the wanted one and the smallest, on each side.
constexpr int kSizeSteps = 6;
// The most cells the map of what is covered may have; a larger room has cells of several pixels.
constexpr std::int64_t kMostCells = 2'000'000;
// Where no place is clear, about this many places are tried across the room.
constexpr int kCrowdedPlaces = 128;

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
// and just clear of either side of each rectangle to keep clear of. A clear place slid towards
// the room's far corner until it meets something stays clear and is one of these.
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

// Which parts of the room the rectangles cover, summed from the corner, so that how much of any
// rectangle is covered costs four look-ups. A cell partly covered counts as covered.
class CoverageMap {
  public:
    CoverageMap(const QRect& room, const std::vector<QRect>& keepClear) : room_(room) {
        const std::int64_t pixels = std::int64_t(room.width()) * room.height();
        cell_ = std::max(1, int(std::ceil(std::sqrt(double(pixels) / double(kMostCells)))));
        columns_ = (room.width() + cell_ - 1) / cell_;
        rows_ = (room.height() + cell_ - 1) / cell_;
        // Marks each rectangle's corners, then sums twice: a cell is covered where the sum is not
        // 0.
        std::vector<std::int32_t> marks(std::size_t(columns_ + 1) * std::size_t(rows_ + 1), 0);
        for (const QRect& r : keepClear) {
            const QRect in = r.intersected(room);
            if (in.isEmpty()) continue;
            const int x0 = Column(in.left()), x1 = Column(in.right()) + 1;
            const int y0 = Row(in.top()), y1 = Row(in.bottom()) + 1;
            marks[At(x0, y0)] += 1;
            marks[At(x1, y0)] -= 1;
            marks[At(x0, y1)] -= 1;
            marks[At(x1, y1)] += 1;
        }
        for (int y = 0; y < rows_; ++y)
            for (int x = 0; x < columns_; ++x)
                marks[At(x, y)] += (x > 0 ? marks[At(x - 1, y)] : 0) +
                                   (y > 0 ? marks[At(x, y - 1)] : 0) -
                                   (x > 0 && y > 0 ? marks[At(x - 1, y - 1)] : 0);
        // sums_(x, y): the covered cells left of column x and above row y.
        sums_.assign(std::size_t(columns_ + 1) * std::size_t(rows_ + 1), 0);
        for (int y = 1; y <= rows_; ++y)
            for (int x = 1; x <= columns_; ++x)
                sums_[At(x, y)] = (marks[At(x - 1, y - 1)] != 0 ? 1 : 0) + sums_[At(x - 1, y)] +
                                  sums_[At(x, y - 1)] - sums_[At(x - 1, y - 1)];
    }

    // The covered cells under `r`, a rectangle of the room.
    std::int64_t Covered(const QRect& r) const {
        const int x0 = Column(r.left()), x1 = Column(r.right()) + 1;
        const int y0 = Row(r.top()), y1 = Row(r.bottom()) + 1;
        return std::int64_t(sums_[At(x1, y1)]) - sums_[At(x0, y1)] - sums_[At(x1, y0)] +
               sums_[At(x0, y0)];
    }

  private:
    int Column(int x) const { return (x - room_.left()) / cell_; }
    int Row(int y) const { return (y - room_.top()) / cell_; }
    std::size_t At(int x, int y) const {
        return std::size_t(y) * std::size_t(columns_ + 1) + std::size_t(x);
    }

    QRect room_;
    int cell_ = 1, columns_ = 0, rows_ = 0;
    std::vector<std::int32_t> sums_;
};

// How far a place is from the room's bottom right corner.
std::int64_t FromTheCorner(const QRect& room, const QRect& place) {
    return std::int64_t(room.right() - place.right()) + (room.bottom() - place.bottom());
}

}  // namespace

QRect PlaceClear(const QRect& room, QSize wanted, QSize smallest,
                 const std::vector<QRect>& keepClear) {
    wanted = wanted.boundedTo(room.size()).expandedTo(QSize(1, 1));
    smallest = smallest.boundedTo(wanted).expandedTo(QSize(1, 1));
    const CoverageMap coverage(room, keepClear);
    // The largest size with a clear place, and of its clear places the nearest the corner.
    for (const int height : Lengths(wanted.height(), smallest.height())) {
        for (const int width : Lengths(wanted.width(), smallest.width())) {
            const std::vector<int> xs = Starts(room.left(), room.right(), width, keepClear, true);
            const std::vector<int> ys = Starts(room.top(), room.bottom(), height, keepClear, false);
            bool found = false;
            QRect chosen;
            for (const int y : ys)
                for (const int x : xs) {
                    const QRect place(x, y, width, height);
                    if (coverage.Covered(place) != 0) continue;
                    if (!found || FromTheCorner(room, place) < FromTheCorner(room, chosen))
                        chosen = place;
                    found = true;
                }
            if (found) return chosen;
        }
    }
    // Nowhere clear: at the wanted or the smallest size, over places across the room, the one
    // that hides the fewest rectangles, then the least of their area, then the larger.
    using Rank = std::tuple<long, std::int64_t, int, std::int64_t>;
    bool found = false;
    Rank best{};
    QRect chosen(room.topLeft(), wanted);
    const QSize sizes[] = {wanted, smallest};
    for (int rank = 0; rank < 2; ++rank) {
        const QSize size = sizes[rank];
        const auto places = [](int start, int end, int length) {
            std::vector<int> at;
            const int last = end + 1 - length, step = std::max(1, (last - start) / kCrowdedPlaces);
            for (int v = start; v < last; v += step)
                at.push_back(v);
            at.push_back(last);
            return at;
        };
        for (const int y : places(room.top(), room.bottom(), size.height()))
            for (const int x : places(room.left(), room.right(), size.width())) {
                const QRect place(QPoint(x, y), size);
                long count = 0;
                for (const QRect& r : keepClear)
                    count += place.intersects(r) ? 1 : 0;
                const Rank r{count, coverage.Covered(place), rank, FromTheCorner(room, place)};
                if (!found || r < best) {
                    found = true;
                    best = r;
                    chosen = place;
                }
            }
    }
    return chosen;
}

}  // namespace zarn
