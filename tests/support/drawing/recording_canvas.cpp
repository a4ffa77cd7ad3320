/*
 * Paints nothing: drawing calls become text entries in `Calls`, in the order made, for tests to
 * search or compare. The setters also keep the current pen, brush and font, from which ellipses,
 * polygons and texts complete their own entries. LineTo adds a second record to `lines_`, a whole
 * segment with its pen, starting where the previous MoveTo or LineTo ended.
 */
#include "drawing/recording_canvas.h"

namespace zarn {

namespace {

const char* StyleName(PenStyle s) {
    switch (s) {
        case PenStyle::Dotted:
            return "dotted";
        case PenStyle::DashDot:
            return "dashdot";
        case PenStyle::Solid:
            break;
    }
    return "solid";
}

std::string N(int v) {
    return std::to_string(v);
}

}  // namespace

void RecordingCanvas::SetPenColor(Color color) {
    penColor_ = color;
    Calls.push_back("PenColor " + color.Hex());
}

void RecordingCanvas::SetPenStyle(PenStyle style, int width) {
    penStyle_ = style;
    // The kept width is at least 1, while the entry shows the width asked for: 0 reads as 0 in
    // `Calls` but as 1 in `lines_`.
    penWidth_ = width < 1 ? 1 : width;
    Calls.push_back(std::string("PenStyle ") + StyleName(style) + " " + N(width));
}

void RecordingCanvas::SetPenMode(PenMode mode) {
    penMode_ = mode;
    Calls.push_back(mode == PenMode::Invert ? "PenMode invert" : "PenMode copy");
}

void RecordingCanvas::SetBrush(BrushStyle style, Color color) {
    brushStyle_ = style;
    brushColor_ = color;
    Calls.push_back(std::string("Brush ") + (style == BrushStyle::Solid ? "solid " : "clear ") +
                    color.Hex());
}

void RecordingCanvas::SetFontHeight(int pixels) {
    fontHeight_ = pixels;
    Calls.push_back("FontHeight " + N(pixels));
}

void RecordingCanvas::SetFontColor(Color color) {
    fontColor_ = color;
    Calls.push_back("FontColor " + color.Hex());
}

void RecordingCanvas::MoveTo(int x, int y) {
    x_ = x, y_ = y;
    Calls.push_back("MoveTo " + N(x) + " " + N(y));
}

void RecordingCanvas::LineTo(int x, int y) {
    Calls.push_back("LineTo " + N(x) + " " + N(y));
    // Must come before the position moves on: after MoveTo 0 0, LineTo 5 0 and LineTo 5 5, the
    // second segment starts at 5 0.
    lines_.push_back(N(x_) + " " + N(y_) + " " + N(x) + " " + N(y) + " " + penColor_.Hex() + " " +
                     N(penWidth_) + " " + StyleName(penStyle_) + " " +
                     (penMode_ == PenMode::Invert ? "invert" : "copy"));
    x_ = x, y_ = y;
}

void RecordingCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    Calls.push_back("Ellipse " + N(x1) + " " + N(y1) + " " + N(x2) + " " + N(y2) + " pen " +
                    penColor_.Hex() + " brush " +
                    (brushStyle_ == BrushStyle::Solid ? brushColor_.Hex() : std::string("clear")));
}

void RecordingCanvas::Polygon(std::span<const CanvasPoint> points) {
    // The coordinates directly follow the word, so MarkerCentres can read a four-cornered shape as
    // eight numbers.
    std::string call = "Polygon";
    for (const CanvasPoint& p : points)
        call += " " + N(p.X) + " " + N(p.Y);
    call +=
        " brush " + (brushStyle_ == BrushStyle::Solid ? brushColor_.Hex() : std::string("clear"));
    Calls.push_back(call);
}

void RecordingCanvas::TextOut(int x, int y, std::string_view cp1252) {
    // The text's bytes are copied unconverted, so the entry is in Windows-1252 too.
    Calls.push_back("TextOut " + N(x) + " " + N(y) + " " + std::string(cp1252) + " height " +
                    N(fontHeight_) + " colour " + fontColor_.Hex());
}

}  // namespace zarn
