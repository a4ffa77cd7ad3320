// The 2-D canvas that every drawing goes to: the window's bitmap, a metafile, or a recording for
// tests. Coordinates are surface pixels.
#pragma once

#include <span>
#include <string_view>

#include "drawing/color.h"

namespace zarn {

enum class PenStyle { Solid, Dotted, DashDot };
enum class PenMode { Copy, Invert };  // Invert: drawing a figure twice restores the pixels
enum class BrushStyle { Solid, Clear };

struct CanvasPoint {
    int X = 0, Y = 0;
};

class Canvas {
  public:
    virtual ~Canvas() = default;

    virtual void SetPenColor(Color color) = 0;
    // Width 0 is the thinnest pen, one pixel.
    virtual void SetPenStyle(PenStyle style, int width) = 0;
    virtual void SetPenMode(PenMode mode) = 0;
    // A solid brush fills ellipses and polygons and gives text an opaque background; a clear one
    // leaves both hollow and transparent. A fresh canvas has a solid white brush.
    virtual void SetBrush(BrushStyle style, Color color) = 0;
    virtual void SetFontHeight(int pixels) = 0;
    virtual int FontHeight() const = 0;
    virtual void SetFontColor(Color color) = 0;

    virtual void MoveTo(int x, int y) = 0;
    // Draws from the current position to (x, y), leaving the end pixel unpainted, and moves there.
    virtual void LineTo(int x, int y) = 0;
    // The ellipse inscribed in the box, right and bottom edges excluded; outlined and filled.
    virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
    virtual void Polygon(std::span<const CanvasPoint> points) = 0;
    // Windows-1252 text with its top-left corner at (x, y).
    virtual void TextOut(int x, int y, std::string_view cp1252) = 0;

    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

}  // namespace zarn
