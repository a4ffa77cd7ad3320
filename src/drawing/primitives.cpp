/*
 * Turns figures in diagram coordinates into canvas calls or, while SvgRecording is set, into text
 * lines appended to SvgLines. Rectangles, arcs, zigzags and triangles come down to DrawLine, which
 * picks the output, so they need no check of their own; ellipses and texts choose for themselves.
 * Filled squares and pen settings go to the canvas either way, so ActiveCanvas must be set even
 * while recording. Helpers that change the ink or pen end on a fixed setting, not on the one they
 * found, so callers set their own again afterwards.
 */
#include "drawing/primitives.h"

#include <cfenv>
#include <charconv>
#include <cmath>

#include "document/number_text.h"

namespace zarn {

namespace {

using LD = long double;

// Rounds halves to even, kept within what a canvas can take; NaN from a damaged file draws at
// the origin.
int CanvasPixel(LD v) {
    return RoundHalfEven<int>(v, -(1 << 30), 1 << 30);
}

void AppendSvg(DrawState& g, std::string line) {
    g.SvgLines.push_back(std::move(line));
}

// The edges are scaled, not the side alone, so the size follows the zoom: with x = 10, d = 2 and
// zoom 1.5 it runs from 12 to 18.
void Square(DrawState& g, Color color, float x, float y, LD d) {
    SetInk(g, color);
    Canvas& c = *g.ActiveCanvas;
    c.SetBrush(BrushStyle::Solid, color);
    const LD z = g.ZoomFactor;
    const int left = CanvasPixel((x - d) * z), right = CanvasPixel((x + d) * z);
    const int top = CanvasPixel((y - d) * z), bottom = CanvasPixel((y + d) * z);
    const CanvasPoint corners[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    c.Polygon(corners);
    // A brush left solid would fill later ellipses and put a coloured box behind later texts.
    c.SetBrush(BrushStyle::Clear, color);
    SetInk(g, kBlack);
}

}  // namespace

// At zoom 0.5, 5 gives 2.5 and so pixel 2, while 7 gives 3.5 and pixel 4.
int ToPixel(float v, float zoom) {
    // The product of two floats is exact in double: only the final rounding matters.
    return CanvasPixel(static_cast<LD>(static_cast<double>(v) * static_cast<double>(zoom)));
}

void SetInk(DrawState& g, Color color) {
    g.ActiveCanvas->SetPenColor(color);
    g.ActiveCanvas->SetFontColor(color);
}

void SetPenStyle(DrawState& g, PenStyle style, int width) {
    g.ActiveCanvas->SetPenStyle(style, width);
}

void SetPenMode(DrawState& g, PenMode mode) {
    g.ActiveCanvas->SetPenMode(mode);
}

void DrawLine(DrawState& g, float x1, float y1, float x2, float y2) {
    const float z = g.ZoomFactor;
    // SVG coordinates are zoomed but not rounded to whole pixels: 12.34 at zoom 1.5 is written as
    // 18.51. The stroke is black whatever the ink.
    if (g.SvgRecording) {
        auto n = [z](float v) { return SvgNumber(static_cast<float>(static_cast<double>(v) * z)); };
        AppendSvg(g, "   <line x1= \"" + n(x1) + "\" y1= \"" + n(y1) + "\" x2 =\"" + n(x2) +
                         "\" y2= \"" + n(y2) + "\"  stroke=\"black\"    />");
        return;
    }
    g.ActiveCanvas->MoveTo(ToPixel(x1, z), ToPixel(y1, z));
    g.ActiveCanvas->LineTo(ToPixel(x2, z), ToPixel(y2, z));
}

void DrawDashDotLine(DrawState& g, float x1, float y1, float x2, float y2) {
    SetPenStyle(g, PenStyle::DashDot, 0);
    DrawLine(g, x1, y1, x2, y2);
    SetPenStyle(g, PenStyle::Solid, 0);
}

void DrawRect(DrawState& g, float x1, float y1, float x2, float y2) {
    DrawLine(g, x1, y1, x1, y2);
    DrawLine(g, x2, y1, x2, y2);
    DrawLine(g, x1, y1, x2, y1);
    DrawLine(g, x1, y2, x2, y2);
}

// Scales here because DrawEllipse expects surface pixels: centre 10, radius 4 and zoom 2 give a
// box from 12 to 28.
void DrawCircle(DrawState& g, float cx, float cy, float r) {
    const LD z = g.ZoomFactor;
    DrawEllipse(g, F32((cx - LD(r)) * z), F32((cy - LD(r)) * z), F32((cx + LD(r)) * z),
                F32((cy + LD(r)) * z));
}

void DrawEllipse(DrawState& g, float x1, float y1, float x2, float y2) {
    if (g.SvgRecording) {
        // SVG wants a centre and radii, so a box from 12 to 28 becomes 20 and 8; the absolute
        // value lets the corners come in either order.
        const float cx = F32((LD(x1) + x2) / 2), cy = F32((LD(y1) + y2) / 2);
        const float rx = F32(std::fabs(LD(x2) - x1) / 2), ry = F32(std::fabs(LD(y2) - y1) / 2);
        AppendSvg(g, "   <ellipse cx= \"" + SvgNumber(cx) + "\" cy= \"" + SvgNumber(cy) +
                         "\" rx = \"" + SvgNumber(rx) + "\" ry= \"" + SvgNumber(ry) +
                         "\"  fill=\"none\" stroke=\"black\"  stroke-width=\"1\"  />");
        return;
    }
    g.ActiveCanvas->Ellipse(CanvasPixel(x1), CanvasPixel(y1), CanvasPixel(x2), CanvasPixel(y2));
}

// The sine is subtracted because y grows downwards. When a1 is below a0 the step is negative and
// the arc runs clockwise.
void DrawArc(DrawState& g, float cx, float cy, float a0, float a1, float r) {
    const float A0 = F32(kPi * a0 / 180), A1 = F32(kPi * a1 / 180);
    const LD step = (LD(A1) - A0) / 20;
    float px = F32(cx + r * std::cos(LD(A0))), py = F32(cy - r * std::sin(LD(A0)));
    for (int i = 1; i <= 20; ++i) {
        // Each angle is worked out from the start, so rounding errors do not add up over the
        // segments; from 0 to 90 degrees the step is 4.5.
        const LD a = A0 + i * step;
        const float qx = F32(cx + r * std::cos(a)), qy = F32(cy - r * std::sin(a));
        DrawLine(g, px, py, qx, qy);
        px = qx, py = qy;
    }
}

namespace {

// Three teeth between `from` and `to` (backwards from `from` when not forward); tooth(a, b, c)
// draws one tooth rising from a to its tip at b and back at c.
template <typename Tooth>
void Zigzag(bool forward, float from, float to, Tooth tooth) {
    // From 0 to 30, forward teeth have their tips at 5, 15 and 25. Backward ones have them at -5,
    // -15 and -25: they end at -30, not at `to`.
    const LD step = (LD(to) - from) / 3, s = forward ? 1 : -1;
    for (int i = 0; i < 3; ++i)
        tooth(F32(from + i * s * step), F32(from + (i + 0.5L) * s * step),
              F32(from + (i + 1) * s * step));
}

}  // namespace

// The band of height h is centred on y, and the teeth start and end on its top edge.
void DrawZigzagH(DrawState& g, bool forward, float x1, float y, float x2, float h) {
    const float top = F32(y - LD(h) / 2), bottom = F32(y + LD(h) / 2);
    Zigzag(forward, x1, x2, [&](float a, float b, float c) {
        DrawLine(g, a, top, b, bottom);
        DrawLine(g, b, bottom, c, top);
    });
}

void DrawZigzagV(DrawState& g, bool forward, float x, float y1, float y2, float w) {
    const float left = F32(x - LD(w) / 2), right = F32(x + LD(w) / 2);
    Zigzag(forward, y1, y2, [&](float a, float b, float c) {
        DrawLine(g, left, a, right, b);
        DrawLine(g, right, b, left, c);
    });
}

void DrawTriangleDown(DrawState& g, float x, float y) {
    const float left = F32(x - 3.12L), right = F32(x + 3.12L), apex = F32(y + 5.304L);
    DrawLine(g, left, y, right, y);
    DrawLine(g, left, y, x, apex);
    DrawLine(g, right, y, x, apex);
}

void FillSquare(DrawState& g, Color color, float x, float y) {
    Square(g, color, x, y, 2);
}

void FillSmallSquare(DrawState& g, Color color, float x, float y) {
    Square(g, color, x, y, 1);
}

void DrawText(DrawState& g, std::int16_t x, std::int16_t y, std::string_view cp1252) {
    if (g.SvgRecording) {
        // SVG places text by its baseline and the canvas by its top, hence the added height: y =
        // 40 with a 10-pixel font is written as 50.
        const int h = std::abs(g.ActiveCanvas->FontHeight());
        AppendSvg(g, "   <text x= \"" + SvgNumber(x) + "\" y= \"" + SvgNumber(F32(LD(y) + h)) +
                         "\" style=\"font-size:" + SvgInteger(h) + "\">" + XmlEscape(cp1252) +
                         "</text>");
        return;
    }
    g.ActiveCanvas->TextOut(ToPixel(x, g.ZoomFactor), ToPixel(y, g.ZoomFactor), cp1252);
}

// Sets only the colour, so it relies on a solid pen and copy mode being in force already.
void ClearSurface(DrawState& g) {
    SetInk(g, kWhite);
    Canvas& c = *g.ActiveCanvas;
    const int w = c.Width(), h = c.Height();
    for (int r = 0; r <= h; ++r) {
        c.MoveTo(0, r);
        c.LineTo(w, r);
    }
}

std::string SvgNumber(float v) {
    if (v == 0) return "0";
    // Two decimals of the exact value, ties away from zero (v · 100 is exact in long double),
    // without trailing zeros.
    const LD scaled = std::fabs(LD(v)) * 100;
    // Below this limit the whole part has at most 14 digits, so the text with sign, point and
    // decimals is at most 18 characters and fits `buf`.
    if (scaled >= 9e15L) return DecimalText(static_cast<double>(v), 2);
    const auto hundredths = static_cast<long long>(std::round(scaled));
    char buf[24];
    char* p = buf;
    // The sign comes from v, not from the rounded value, so -0.001 gives "-0".
    if (v < 0) *p++ = '-';
    p = std::to_chars(p, buf + sizeof buf, hundredths / 100).ptr;
    // 12.05 is 1205 hundredths: the tens digit is written even when it is 0, giving ".05", while
    // 12.5 leaves out its last zero and gives ".5".
    if (const int cents = static_cast<int>(hundredths % 100); cents != 0) {
        *p++ = '.';
        *p++ = static_cast<char>('0' + cents / 10);
        if (cents % 10 != 0) *p++ = static_cast<char>('0' + cents % 10);
    }
    return std::string(buf, p);
}

// Values past 32767 wrap round: 40000 comes out as -25536.
std::string SvgInteger(long v) {
    return IntegerText(static_cast<std::int16_t>(static_cast<std::uint16_t>(v & 0xFFFF)));
}

// Each input character is looked at once, so the ampersands of the added entities are not escaped
// again.
std::string XmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        switch (ch) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '\'':
                out += "&apos;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += ch;
        }
    }
    return out;
}

// Begin and End each test the flag, so recording must not be switched between them, or a group
// stays unbalanced.
void BeginSvgGroup(DrawState& g) {
    if (g.SvgRecording) AppendSvg(g, "<g>");
}

void EndSvgGroup(DrawState& g) {
    if (g.SvgRecording) AppendSvg(g, "</g>");
}

}  // namespace zarn
