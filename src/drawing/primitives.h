// Drawing primitives: diagram coordinates through the view transform onto the active canvas, or,
// while recording, one SVG element line each.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "document/numeric.h"
#include "drawing/draw_state.h"

namespace zarn {

// Arguments are formed in extended precision by the drawers and rounded once to f32.
inline float F32(long double value) {
    return static_cast<float>(value);
}

// The view transform of one coordinate: R(v · zoom), the product in double, halves to even.
int ToPixel(float v, float zoom);

// Canvas settings; none of them writes SVG.
void SetInk(DrawState& g, Color color);  // pen and font colour together
void SetPenStyle(DrawState& g, PenStyle style, int width);
void SetPenMode(DrawState& g, PenMode mode);

void DrawLine(DrawState& g, float x1, float y1, float x2, float y2);
void DrawDashDotLine(DrawState& g, float x1, float y1, float x2, float y2);
void DrawRect(DrawState& g, float x1, float y1, float x2, float y2);
void DrawCircle(DrawState& g, float cx, float cy, float r);
// Box in surface pixels, already scaled.
void DrawEllipse(DrawState& g, float x1, float y1, float x2, float y2);
// Angles in degrees, counter-clockwise on screen from the right; 20 segments.
void DrawArc(DrawState& g, float cx, float cy, float a0, float a1, float r);
void DrawZigzagH(DrawState& g, bool forward, float x1, float y, float x2, float h);
void DrawZigzagV(DrawState& g, bool forward, float x, float y1, float y2, float w);
void DrawTriangleDown(DrawState& g, float x, float y);
// Solid squares of half-side 2 and 1; painted even while recording, never written to SVG.
void FillSquare(DrawState& g, Color color, float x, float y);
void FillSmallSquare(DrawState& g, Color color, float x, float y);
void DrawText(DrawState& g, std::int16_t x, std::int16_t y, std::string_view cp1252);
// Wipes the whole surface white; the ink stays white.
void ClearSurface(DrawState& g);

// SVG number text: two decimals, trailing zeros and point removed ("12.5", "100", "-0").
std::string SvgNumber(float v);
// The low 16 bits as a signed number.
std::string SvgInteger(long v);
std::string XmlEscape(std::string_view text);

// Appends "<g>" / "</g>" while recording: the drawers of symbols group their lines.
void BeginSvgGroup(DrawState& g);
void EndSvgGroup(DrawState& g);

}  // namespace zarn
