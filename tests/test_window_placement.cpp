// The rule that places the phase window: rectangles of the screen in, a frame rectangle out.
#include <gtest/gtest.h>

#include <vector>

#include "app/window_placement.h"

namespace zarn::test {
namespace {

// Counts the rectangles touched, whatever the area covered. Rectangles that merely lie side by
// side share no pixel and do not count.
long Overlapped(const QRect& place, const std::vector<QRect>& keepClear) {
    long count = 0;
    for (const QRect& r : keepClear)
        count += place.intersects(r) ? 1 : 0;
    return count;
}

TEST(WindowPlacement, ItTakesTheLargestSizeThatHidesNothingElseTheFewest) {
    // The corner cases follow from this size: 400 x 300 at the bottom right starts at 1024 - 400 =
    // 624 and 768 - 300 = 468. A shrunk window need not fill the gap: beside the diagram 700 wide,
    // 324 columns are free and 317 are expected.
    const QRect room(0, 0, 1024, 768);
    const struct {
        const char* name;
        QSize wanted, smallest;
        std::vector<QRect> keepClear;
        QRect expected;
        long overlapped;
    } cases[] = {
        {"nothing to keep clear: the bottom right corner",
         {400, 300},
         {300, 200},
         {},
         {624, 468, 400, 300},
         0},
        {"a diagram over the left half: beside it, at the bottom",
         {400, 300},
         {300, 200},
         {{0, 0, 600, 768}},
         {624, 468, 400, 300},
         0},
        {"a diagram over the bottom right: above it",
         {400, 300},
         {300, 200},
         {{500, 400, 524, 368}},
         {624, 100, 400, 300},
         0},
        {"the corner taken, the left free: the bottom left, as far right as it goes",
         {400, 300},
         {300, 200},
         {{424, 0, 600, 768}},
         {24, 468, 400, 300},
         0},
        {"a strip too narrow for the wanted width: the width shrinks to fit it",
         {400, 300},
         {300, 200},
         {{0, 0, 700, 768}},
         {707, 468, 317, 300},
         0},
        {"too low for the wanted height, too narrow beside: the height shrinks first",
         {400, 300},
         {300, 200},
         {{0, 0, 1024, 528}},
         {624, 534, 400, 234},
         0},
        {"no room even at the smallest: over the fewest, then the least of them",
         {400, 300},
         {300, 200},
         {{0, 0, 1024, 200}, {0, 300, 1024, 100}, {0, 500, 1024, 100}, {100, 650, 50, 50}},
         {724, 568, 300, 200},
         1},
        {"nowhere clear: fewer rectangles before less of their area",
         {400, 300},
         {300, 200},
         {{0, 0, 1024, 768}, {700, 600, 4, 4}, {900, 700, 4, 4}, {200, 700, 4, 4}},
         {724, 500, 300, 200},
         1},
        {"a wanted size larger than the room: the room",
         {2000, 1000},
         {300, 200},
         {},
         {0, 0, 1024, 768},
         0},
    };
    // In the "nowhere clear" case the window covers x 724 to 1023 and y 500 to 699, just missing
    // the small rectangles at x 700 and y 700, so only the one filling the room counts.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect place = PlaceClear(room, c.wanted, c.smallest, c.keepClear);
        EXPECT_EQ(place, c.expected);
        // Once the place matches, this and the count below also test the numbers written in the
        // table.
        EXPECT_TRUE(room.contains(place));
        EXPECT_EQ(Overlapped(place, c.keepClear), c.overlapped);
    }
}

// The room is where the screen leaves space (a panel aside): the window stays inside it.
TEST(WindowPlacement, ItStaysInsideARoomThatDoesNotStartAtTheOrigin) {
    const QRect room(40, 30, 900, 700);
    // The diagram takes columns 40 to 639 over the full height, which leaves 640 to 939: exactly
    // the smallest width of 300. The height stays at 300, so the top is 730 - 300 = 430.
    const QRect place = PlaceClear(room, {400, 300}, {300, 200}, {{40, 30, 600, 700}});
    EXPECT_EQ(place, QRect(640, 430, 300, 300));
}

}  // namespace
}  // namespace zarn::test
