// What a drawing pass asks of its canvas, kept as plain primitives, and the same primitives
// painted again with nothing but QPainter: the yardstick for the cost of the drawers and of
// ImageCanvas.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QRect>
#include <QString>
#include <string>
#include <vector>

#include "drawing/canvas.h"
#include "drawing/image_canvas.h"

namespace zarn::bench {

// One painted primitive with the canvas settings it was drawn with.
struct Primitive {
    enum class Kind { Line, Ellipse, Polygon, Text };
    Kind What = Kind::Line;
    Color PenColor;
    PenStyle Style = PenStyle::Solid;
    int Width = 1;
    PenMode Mode = PenMode::Copy;
    BrushStyle Brush = BrushStyle::Solid;
    Color BrushColor;
    int FontHeight = 10;
    Color FontColor;
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // line ends, ellipse box, or text corner in X1, Y1
    std::vector<CanvasPoint> Points;     // polygons
    std::string Text;                    // Windows-1252
};

// A canvas that paints nothing and keeps every primitive that ImageCanvas would paint. Lines
// of no length and empty ellipses are left out, as ImageCanvas paints nothing for them.
class PrimitiveRecorder : public Canvas {
  public:
    PrimitiveRecorder(int width, int height) : width_(width), height_(height) {}

    std::vector<Primitive> Primitives;

    void SetPenColor(Color color) override { penColor_ = color; }
    void SetPenStyle(PenStyle style, int width) override;
    void SetPenMode(PenMode mode) override { mode_ = mode; }
    void SetBrush(BrushStyle style, Color color) override;
    void SetFontHeight(int pixels) override { fontHeight_ = pixels; }
    int FontHeight() const override { return fontHeight_; }
    void SetFontColor(Color color) override { fontColor_ = color; }
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    void Polygon(std::span<const CanvasPoint> points) override;
    void TextOut(int x, int y, std::string_view cp1252) override;
    int Width() const override { return width_; }
    int Height() const override { return height_; }

  private:
    Primitive Current(Primitive::Kind what) const;

    int width_, height_;
    Color penColor_ = kBlack, brushColor_ = kWhite, fontColor_ = kBlack;
    PenStyle style_ = PenStyle::Solid;
    int penWidth_ = 1;
    PenMode mode_ = PenMode::Copy;
    BrushStyle brush_ = BrushStyle::Solid;
    int fontHeight_ = 10;
    int x_ = 0, y_ = 0;
};

// How many primitives of each kind a recording holds.
struct PrimitiveCounts {
    int Lines = 0, Ellipses = 0, Polygons = 0, Texts = 0;
    int ThickLines = 0, PatternedLines = 0, InvertedLines = 0;
    long long LinePixels = 0;  // summed lengths of the lines, in pixels
};
PrimitiveCounts Count(const std::vector<Primitive>& primitives);

// The recording turned into ready-made Qt values once, so that replaying it costs only the
// QPainter calls and the changes of pen, brush and font between them.
class RawReplay {
  public:
    // With `axisLinesAsRects`, thin solid axis-parallel lines are filled as one-pixel-wide
    // rectangles, as ImageCanvas does, instead of drawn as lines: the same pixels either way.
    // One-pixel lines that Qt would draw with the wrong end pixel are filled run by run, as
    // ImageCanvas does, within a surface of `width` x `height`.
    RawReplay(const std::vector<Primitive>& primitives, int width, int height,
              bool axisLinesAsRects = false);
    // Paints every primitive on `image` with one QPainter.
    void Paint(QImage& image) const;

  private:
    struct Op {
        Primitive::Kind What;
        int Pen;    // into pens_
        int Brush;  // into brushes_
        int Font;   // into fonts_, texts only
        bool Invert;
        bool Opaque;  // texts: the brush fills the text background
        bool AsRect;  // lines filled as a rectangle
        QRect Box;    // ellipses, texts, and lines filled as a rectangle
        QLine Line;
        std::vector<QRect> Runs;  // lines filled run by run, when not empty
        QPolygon Poly;
        QString Text;
    };
    std::vector<Op> ops_;
    std::vector<QPen> pens_;
    std::vector<QBrush> brushes_;
    std::vector<QFont> fonts_;
};

}  // namespace zarn::bench
