/*
 * Turns canvas calls into a flat list of primitives, then that list into Qt values that can be
 * painted repeatedly. Setters only change the recorder's state; a drawing call copies that state
 * into a new primitive, so later changes don't reach it. RawReplay's constructor does the costly
 * work: it shares pens, brushes and fonts through index tables and fixes the geometry so that Qt
 * covers the intended pixels. Paint then walks the operations in recorded order, which decides
 * what overlaps what, and touches painter state only where it must.
 */
#include "primitive_replay.h"

#include <algorithm>
#include <cstdlib>

#include "document/cp1252.h"
#include "drawing/qt_paint.h"

namespace zarn::bench {

void PrimitiveRecorder::SetPenStyle(PenStyle style, int width) {
    style_ = style;
    // Widths of 0 or less are stored as 1, so the later tests for `Width == 1` catch them as thin
    // lines too.
    penWidth_ = std::max(width, 1);
}

void PrimitiveRecorder::SetBrush(BrushStyle style, Color color) {
    brush_ = style;
    brushColor_ = color;
}

// Fills in the settings only; the caller adds the coordinates, points or text.
Primitive PrimitiveRecorder::Current(Primitive::Kind what) const {
    Primitive p;
    p.What = what;
    p.PenColor = penColor_;
    p.Style = style_;
    p.Width = penWidth_;
    p.Mode = mode_;
    p.Brush = brush_;
    p.BrushColor = brushColor_;
    p.FontHeight = fontHeight_;
    p.FontColor = fontColor_;
    return p;
}

// Records nothing: it only sets where the next LineTo starts.
void PrimitiveRecorder::MoveTo(int x, int y) {
    x_ = x;
    y_ = y;
}

void PrimitiveRecorder::LineTo(int x, int y) {
    if (x != x_ || y != y_) {
        Primitive p = Current(Primitive::Kind::Line);
        p.X1 = x_, p.Y1 = y_, p.X2 = x, p.Y2 = y;
        Primitives.push_back(std::move(p));
    }
    // The end becomes the next start, so MoveTo(0, 0), LineTo(5, 0), LineTo(5, 5) records two
    // joined lines.
    x_ = x;
    y_ = y;
}

void PrimitiveRecorder::Ellipse(int x1, int y1, int x2, int y2) {
    if (x1 == x2 || y1 == y2) return;
    Primitive p = Current(Primitive::Kind::Ellipse);
    // Corners may come in either order: (10, 8, 2, 4) is stored as (2, 4, 10, 8). RawReplay
    // subtracts X1 from X2 and Y1 from Y2 and relies on this order.
    p.X1 = std::min(x1, x2), p.Y1 = std::min(y1, y2);
    p.X2 = std::max(x1, x2), p.Y2 = std::max(y1, y2);
    Primitives.push_back(std::move(p));
}

void PrimitiveRecorder::Polygon(std::span<const CanvasPoint> points) {
    Primitive p = Current(Primitive::Kind::Polygon);
    // The span only refers to the caller's points, so they are copied to outlive the call.
    p.Points.assign(points.begin(), points.end());
    Primitives.push_back(std::move(p));
}

void PrimitiveRecorder::TextOut(int x, int y, std::string_view cp1252) {
    Primitive p = Current(Primitive::Kind::Text);
    p.X1 = x, p.Y1 = y;
    p.Text.assign(cp1252);
    Primitives.push_back(std::move(p));
}

// The line subtotals overlap: a thick inverted line adds to both ThickLines and InvertedLines.
PrimitiveCounts Count(const std::vector<Primitive>& primitives) {
    PrimitiveCounts n;
    for (const Primitive& p : primitives) {
        switch (p.What) {
            case Primitive::Kind::Line:
                ++n.Lines;
                n.ThickLines += p.Width > 1;
                n.PatternedLines += p.Style != PenStyle::Solid;
                n.InvertedLines += p.Mode == PenMode::Invert;
                // The longer axis gives the pixel count without the end pixel: (0, 0) to (7, 3)
                // counts 7. Thickness is not counted.
                n.LinePixels += std::max(std::abs(p.X2 - p.X1), std::abs(p.Y2 - p.Y1));
                break;
            case Primitive::Kind::Ellipse:
                ++n.Ellipses;
                break;
            case Primitive::Kind::Polygon:
                ++n.Polygons;
                break;
            case Primitive::Kind::Text:
                ++n.Texts;
                break;
        }
    }
    return n;
}

namespace {

// The pen ImageCanvas sets up for the same settings, so that both paint the same pixels.
QPen LinePen(const Primitive& p) {
    QPen pen(ToQColor(p.PenColor));
    pen.setStyle(ToQtStyle(p.Style));
    pen.setWidth(p.Width);
    pen.setCapStyle(p.Width <= 1 ? Qt::FlatCap : Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// A thin solid axis-parallel line, which ImageCanvas paints straight to the pixels.
bool IsPlainAxisLine(const Primitive& p) {
    // The `!=` asks that exactly one coordinate stay the same, which rules out both slanted lines
    // and single points.
    return p.Style == PenStyle::Solid && p.Width == 1 && p.Mode == PenMode::Copy &&
           (p.X1 == p.X2) != (p.Y1 == p.Y2);
}

// ImageCanvas paints a thin solid axis-parallel line as the run of pixels from its start up
// to, not including, its end, whichever way it runs. Qt's flat-capped line leaves out its last
// pixel only when it runs right or down, so such a line is turned to run that way over the
// same pixels.
QLine SamePixels(const Primitive& p) {
    // From (10, 5) to (3, 5) the pixels are x = 10 down to 4. Turned round, the line runs from 4
    // to 11 and Qt leaves out 11, so 4 to 10 are painted.
    if (IsPlainAxisLine(p) && p.X2 < p.X1) return QLine(p.X2 + 1, p.Y1, p.X1 + 1, p.Y2);
    if (IsPlainAxisLine(p) && p.Y2 < p.Y1) return QLine(p.X1, p.Y2 + 1, p.X2, p.Y1 + 1);
    return QLine(p.X1, p.Y1, p.X2, p.Y2);
}

// The canvas's face, without smoothing.
QFont FontOfHeight(int pixels) {
    QFont font = DiagramFont(pixels);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// Returns the position of an equal value, appending it if there is none. Values are never removed
// or reordered, so indices already handed out stay valid.
template <typename T, typename Same>
int IndexOf(std::vector<T>& values, T value, Same same) {
    for (std::size_t i = 0; i < values.size(); ++i)
        if (same(values[i], value)) return static_cast<int>(i);
    values.push_back(std::move(value));
    return static_cast<int>(values.size() - 1);
}

}  // namespace

RawReplay::RawReplay(const std::vector<Primitive>& primitives, int width, int height,
                     bool axisLinesAsRects) {
    auto samePen = [](const QPen& a, const QPen& b) { return a == b; };
    auto sameBrush = [](const QBrush& a, const QBrush& b) { return a == b; };
    // Pixel size is enough to tell fonts apart, since height is all that varies between calls to
    // FontOfHeight.
    auto sameFont = [](const QFont& a, const QFont& b) { return a.pixelSize() == b.pixelSize(); };
    for (const Primitive& p : primitives) {
        Op op{};
        op.What = p.What;
        op.Invert = p.Mode == PenMode::Invert;
        op.Brush = IndexOf(
            brushes_,
            p.Brush == BrushStyle::Solid ? QBrush(ToQColor(p.BrushColor)) : QBrush(Qt::NoBrush),
            sameBrush);
        op.Font = -1;
        switch (p.What) {
            case Primitive::Kind::Line: {
                op.Pen = IndexOf(pens_, LinePen(p), samePen);
                op.Line = SamePixels(p);
                const bool plainAxisLine = IsPlainAxisLine(p);
                // Needs the line already turned by SamePixels. QRect includes both its corners, so
                // the end is pulled back by one: 4 to 11 becomes a box from 4 to 10.
                op.AsRect = axisLinesAsRects && plainAxisLine;
                // The line runs right or down and leaves out its last pixel.
                if (op.AsRect)
                    op.Box = QRect(op.Line.p1(),
                                   op.Line.p2() - (p.Y1 == p.Y2 ? QPoint(1, 0) : QPoint(0, 1)));
                else if (p.Width == 1 && !plainAxisLine)
                    BackwardLineRuns(p.X1, p.Y1, p.X2, p.Y2, p.Style, width, height, op.Runs);
                break;
            }
            case Primitive::Kind::Ellipse:
                // A box from 2 to 10 gets width 7, and a thin outline then covers x = 2 to 9.
                op.Pen = IndexOf(pens_, LinePen(p), samePen);
                // The box leaves out its right and bottom edges; Qt's outline covers both.
                op.Box = QRect(p.X1, p.Y1, p.X2 - p.X1 - 1, p.Y2 - p.Y1 - 1);
                break;
            case Primitive::Kind::Polygon:
                op.Pen = IndexOf(pens_, LinePen(p), samePen);
                for (const CanvasPoint& pt : p.Points)
                    op.Poly << QPoint(pt.X, pt.Y);
                break;
            case Primitive::Kind::Text:
                // QPainter draws text in the pen's colour, so the font colour becomes a pen here.
                op.Pen = IndexOf(pens_, QPen(ToQColor(p.FontColor)), samePen);
                op.Font = IndexOf(fonts_, FontOfHeight(p.FontHeight), sameFont);
                // Text is painted normally even if it was recorded while the pen was inverting.
                op.Invert = false;
                op.Opaque = p.Brush == BrushStyle::Solid;
                // Only the top left corner matters; the huge size keeps the text from being
                // clipped.
                op.Box = QRect(p.X1, p.Y1, 1 << 20, 1 << 20);
                op.Text = QString::fromUtf8(Cp1252ToUtf8(p.Text));
                break;
        }
        ops_.push_back(std::move(op));
    }
}

void RawReplay::Paint(QImage& image) const {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    // No index is -1, so the first use of each table always sets the painter.
    int pen = -1, brush = -1, font = -1;
    bool invert = false;
    for (const Op& op : ops_) {
        if (op.Pen != pen) p.setPen(pens_[static_cast<std::size_t>(pen = op.Pen)]);
        // Starting from false matches a new painter, whose mode is SourceOver.
        if (op.Invert != invert) {
            invert = op.Invert;
            p.setCompositionMode(invert ? QPainter::RasterOp_NotDestination
                                        : QPainter::CompositionMode_SourceOver);
        }
        switch (op.What) {
            case Primitive::Kind::Line:
                if (op.AsRect) {
                    p.fillRect(op.Box, pens_[static_cast<std::size_t>(op.Pen)].color());
                } else if (!op.Runs.empty()) {
                    // Runs left empty by the constructor fall through to drawLine instead.
                    for (const QRect& run : op.Runs)
                        p.fillRect(run, pens_[static_cast<std::size_t>(op.Pen)].color());
                } else {
                    p.drawLine(op.Line);
                }
                break;
            case Primitive::Kind::Ellipse:
                // The brush is remembered only where it is set. Noting it for a line or text would
                // make a later shape skip setBrush and fill with the wrong one.
                if (op.Brush != brush)
                    p.setBrush(brushes_[static_cast<std::size_t>(brush = op.Brush)]);
                p.drawEllipse(op.Box);
                break;
            case Primitive::Kind::Polygon:
                if (op.Brush != brush)
                    p.setBrush(brushes_[static_cast<std::size_t>(brush = op.Brush)]);
                p.drawPolygon(op.Poly);
                break;
            case Primitive::Kind::Text:
                if (op.Font != font) p.setFont(fonts_[static_cast<std::size_t>(font = op.Font)]);
                if (op.Opaque) {
                    p.setBackgroundMode(Qt::OpaqueMode);
                    // The background is separate from the painter's brush, so the remembered
                    // `brush` stays true.
                    p.setBackground(brushes_[static_cast<std::size_t>(op.Brush)]);
                } else {
                    p.setBackgroundMode(Qt::TransparentMode);
                }
                p.drawText(op.Box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, op.Text);
                break;
        }
    }
}

}  // namespace zarn::bench
