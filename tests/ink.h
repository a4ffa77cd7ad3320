// Ink on pictures, for the tests that lay a reader's rendering over the black-and-white picture.
#pragma once

#include <QImage>
#include <QRect>

namespace zarn::test {

// A dark pixel, whatever its transparency.
inline bool IsInk(QRgb pixel) {
    return qGray(pixel) < 128;
}

// The smallest rectangle holding every dark pixel; empty for a blank picture.
inline QRect InkBounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsInk(image.pixel(x, y))) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Inked pixels of `a` that have an inked pixel of `b` within `reach` pixels, as a fraction. A pixel
// is inked when it is dark and at least `opacity` opaque: a reader that smooths its lines leaves
// half-covered pixels of a one-pixel line only half opaque.
inline double DarkCovered(const QImage& a, const QImage& b, int reach, int opacity = 128) {
    auto dark = [opacity](const QImage& image, int x, int y) {
        const QRgb p = image.pixel(x, y);
        return qAlpha(p) > opacity && IsInk(p);
    };
    long darkCount = 0, covered = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (!dark(a, x, y)) continue;
            ++darkCount;
            bool found = false;
            for (int dy = -reach; dy <= reach && !found; ++dy)
                for (int dx = -reach; dx <= reach && !found; ++dx) {
                    const int u = x + dx, v = y + dy;
                    found = u >= 0 && v >= 0 && u < b.width() && v < b.height() && dark(b, u, v);
                }
            covered += found;
        }
    }
    return darkCount == 0 ? 0 : double(covered) / double(darkCount);
}

}  // namespace zarn::test
