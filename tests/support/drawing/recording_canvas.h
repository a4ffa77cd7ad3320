// A canvas that lists every call, for tests: one text line per call, such as "LineTo 10 20".
#pragma once

#include <string>
#include <vector>

#include "drawing/canvas.h"

namespace zarn {

// Takes the place of a real drawing surface and keeps two logs of what it is asked to do: Calls,
// open to the test, and lines_, handed out as a copy by Lines. Pen, brush and font settings start
// from fixed defaults and are read back through plain getters, so a test can check the state left
// behind as well as the calls.
class RecordingCanvas : public Canvas {
  public:
    RecordingCanvas(int width = 800, int height = 600) : width_(width), height_(height) {}

    std::vector<std::string> Calls;

    // The lines drawn, each as "x1 y1 x2 y2 colour width style mode", colour in hex.
    std::vector<std::string> Lines() const { return lines_; }
    // Empties both logs together, so that they go on describing the same stretch of drawing. Pen,
    // brush, font and position stay as they were: what is drawn next starts from the earlier
    // settings, not from the defaults.
    void Clear() {
        Calls.clear();
        lines_.clear();
    }

    void SetPenColor(Color color) override;
    void SetPenStyle(PenStyle style, int width) override;
    void SetPenMode(PenMode mode) override;
    void SetBrush(BrushStyle style, Color color) override;
    void SetFontHeight(int pixels) override;
    int FontHeight() const override { return fontHeight_; }
    void SetFontColor(Color color) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    void Polygon(std::span<const CanvasPoint> points) override;
    void TextOut(int x, int y, std::string_view cp1252) override;
    int Width() const override { return width_; }
    int Height() const override { return height_; }

    Color PenColor() const { return penColor_; }
    Color FontColor() const { return fontColor_; }
    PenMode Mode() const { return penMode_; }
    PenStyle Style() const { return penStyle_; }
    int PenWidth() const { return penWidth_; }
    BrushStyle Brush() const { return brushStyle_; }

  private:
    int width_, height_;
    std::vector<std::string> lines_;
    Color penColor_ = kBlack, fontColor_ = kBlack, brushColor_ = kWhite;
    PenStyle penStyle_ = PenStyle::Solid;
    int penWidth_ = 1;
    PenMode penMode_ = PenMode::Copy;
    BrushStyle brushStyle_ = BrushStyle::Solid;
    int fontHeight_ = 10;
    int x_ = 0, y_ = 0;
};

}  // namespace zarn
