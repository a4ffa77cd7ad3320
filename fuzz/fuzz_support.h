// What the fuzz targets share: reading the input as a diagram, a canvas that draws nothing, and
// the stop that a broken promise calls.
#pragma once

#include <cstddef>
#include <cstdint>

#include "document/document.h"
#include "drawing/canvas.h"

namespace zarn::fuzz {

// Stops the run where a promise of the program does not hold, so that the fuzzer keeps the
// input.
[[noreturn]] inline void Broken() {
    __builtin_trap();
}

// A cleared document, one per slot (0 to 3), kept for the whole run: a fresh 49 KB allocation per
// input costs more under the address checker than reading most inputs.
Document& Blank(int slot);

// The input as a diagram (in slot 0): the JSON form when it starts with "{", the file format
// otherwise. Nothing when the reader refuses it (with its message).
Document* LoadInput(const std::uint8_t* data, std::size_t size);

// Accepts every figure and draws nothing, so that what is timed is the drawers' own work. It
// still looks at every coordinate, as a real canvas would.
class NullCanvas final : public Canvas {
  public:
    NullCanvas(int width, int height) : width_(width), height_(height) {}
    void SetPenColor(Color) override {}
    void SetPenStyle(PenStyle, int) override {}
    void SetPenMode(PenMode) override {}
    void SetBrush(BrushStyle, Color) override {}
    void SetFontHeight(int pixels) override { fontHeight_ = pixels; }
    int FontHeight() const override { return fontHeight_; }
    void SetFontColor(Color) override {}
    void MoveTo(int x, int y) override { Touch(x, y); }
    void LineTo(int x, int y) override { Touch(x, y); }
    void Ellipse(int x1, int y1, int x2, int y2) override { Touch(x1 ^ x2, y1 ^ y2); }
    void Polygon(std::span<const CanvasPoint> points) override {
        for (const CanvasPoint& p : points)
            Touch(p.X, p.Y);
    }
    void TextOut(int x, int y, std::string_view text) override { Touch(x + int(text.size()), y); }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    unsigned Sum() const { return sum_; }

  private:
    void Touch(int x, int y) { sum_ += unsigned(x) * 31u + unsigned(y); }
    int width_, height_;
    int fontHeight_ = 13;
    unsigned sum_ = 0;
};

}  // namespace zarn::fuzz
