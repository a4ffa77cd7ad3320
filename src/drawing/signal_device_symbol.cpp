#include <cmath>
#include <cstdint>

#include "document/numeric.h"
#include "drawing/primitives.h"
#include "drawing/symbols.h"

namespace zarn {

namespace {

using LD = long double;

// Half the width of the stem under a push-button head or a roller.
constexpr LD kStem = 36.0L / 11;
// Half the length of the bar that closes a port.
constexpr LD kClosedBar = 24.0L / 7;

// The body moves by this much while the device is actuated.
LD Displacement(const SignalDeviceRecord& r) {
    return r.Actuated == 2 ? 24 : 0;
}

// Text positions are 16-bit: round halves to even like the view transform, and keep a damaged
// coordinate inside the range instead of wrapping it.
std::int16_t TextPosition(LD v) {
    return RoundHalfEven<std::int16_t>(v);
}

void Line(DrawState& g, LD x1, LD y1, LD x2, LD y2) {
    DrawLine(g, F32(x1), F32(y1), F32(x2), F32(y2));
}

void Rect(DrawState& g, LD x1, LD y1, LD x2, LD y2) {
    DrawRect(g, F32(x1), F32(y1), F32(x2), F32(y2));
}

// A closed port pointing right from a left edge.
void ClosedPortRight(DrawState& g, LD x, LD y) {
    Line(g, x, y, x + 4.8L, y);
    Line(g, x + 4.8L, y + kClosedBar, x + 4.8L, y - kClosedBar);
}

// A closed port pointing up from a bottom edge.
void ClosedPortUp(DrawState& g, LD x, LD y) {
    Line(g, x, y, x, y - 4.8L);
    Line(g, x + kClosedBar, y - 4.8L, x - kClosedBar, y - 4.8L);
}

// A small 3/2 valve standing upright, head on top and spring or detent below.
void DrawUprightDevice(DrawState& g, const SignalDeviceRecord& r) {
    const LD x = r.X;
    const LD y0 = LD(r.Y) + Displacement(r);

    Rect(g, x - 12, y0, x + 12, y0 + 24);
    Line(g, x - 12, y0 + 18, x + 12, y0 + 18);
    Line(g, x + 12, y0 + 18, x + 6, y0 + 15);
    Line(g, x + 12, y0 + 18, x + 6, y0 + 21);
    ClosedPortRight(g, x - 12, y0 + 6);

    Rect(g, x - 12, y0 + 24, x + 12, y0 + 48);
    Line(g, x - 12, y0 + 30, x + 12, y0 + 42);
    Line(g, x - 12, y0 + 30, x - 6, y0 + 30);
    Line(g, x - 12, y0 + 30, x - 8, y0 + 34.8L);
    ClosedPortRight(g, x - 12, y0 + 42);

    Line(g, x - kStem, y0, x - kStem, y0 - 12);
    Line(g, x + kStem, y0, x + kStem, y0 - 12);
    if (r.SignalKind == SignalKind::PushButton || r.SignalKind == SignalKind::PushButtonDetent) {
        Line(g, x + 6, y0 - 12, x - 6, y0 - 12);
        DrawArc(g, F32(x), F32(y0 - 12), 0, 180, 6);
    } else {
        DrawCircle(g, F32(x), F32(y0 - 16.5L), 6);
        DrawCircle(g, F32(x), F32(y0 - 16.5L), 3);
    }

    if (r.SignalKind == SignalKind::PushButtonDetent) {
        // The notched bar hangs under the body and travels with it.
        const LD y = y0 + 48;
        Line(g, x - 2.4L, y, x - 2.4L, y + 19.2L);
        Line(g, x - 2.4L, y + 19.2L, x + 2.4L, y + 19.2L);
        Line(g, x + 2.4L, y + 19.2L, x + 2.4L, y + 14.4L);
        Line(g, x + 2.4L, y + 14.4L, x, y + 12);
        Line(g, x + 2.4L, y + 9.6L, x, y + 12);
        Line(g, x + 2.4L, y + 9.6L, x, y + 7.2L);
        Line(g, x + 2.4L, y + 4.8L, x, y + 7.2L);
        Line(g, x + 2.4L, y + 4.8L, x + 2.4L, y);
    } else {
        // The spring's free end stays put while the body moves, so it shortens when actuated.
        const LD end = r.Actuated == 1 ? y0 + 84 : y0 + 60;
        DrawZigzagV(g, true, F32(x), F32(y0 + 48), F32(end), 12);
    }
}

// The sensor that a vertical rod pushes sideways: the same valve lying down, roller on the left.
void DrawLyingSensor(DrawState& g, const SignalDeviceRecord& r) {
    const LD y = r.Y;
    const LD x0 = LD(r.X) + Displacement(r);

    Rect(g, x0, y - 12, x0 + 24, y + 12);
    Rect(g, x0 + 24, y - 12, x0 + 48, y + 12);

    Line(g, x0, y + kStem, x0 - 12, y + kStem);
    Line(g, x0, y - kStem, x0 - 12, y - kStem);
    DrawCircle(g, F32(x0 - 16.5L), F32(y), 6);
    DrawCircle(g, F32(x0 - 16.5L), F32(y), 3);

    ClosedPortUp(g, x0 + 6, y + 12);
    ClosedPortUp(g, x0 + 42, y + 12);

    Line(g, x0 + 18, y - 12, x0 + 18, y + 12);
    Line(g, x0 + 18, y - 12, x0 + 21, y - 6);
    Line(g, x0 + 18, y - 12, x0 + 15, y - 6);

    Line(g, x0 + 30, y + 12, x0 + 42, y - 12);
    Line(g, x0 + 30, y + 12, x0 + 30, y + 6);
    Line(g, x0 + 30, y + 12, x0 + 34.8L, y + 8);

    const LD end = r.Actuated == 1 ? x0 + 84 : x0 + 60;
    DrawZigzagH(g, true, F32(x0 + 48), F32(y), F32(end), 12);
}

void DrawLogicCell(DrawState& g, const SignalDeviceRecord& r) {
    const LD x = r.X, y = r.Y;
    Rect(g, x - 12, y, x + 12, y + 24);
    SetLogicCellFont(g);

    switch (r.SignalKind) {
        case SignalKind::And:
            DrawText(g, TextPosition(x - 6), TextPosition(y + 8), "&");
            g.ActiveCanvas->SetFontHeight(8);
            break;
        case SignalKind::Or:
            Line(g, x - 10, y + 8, x - 6, y + 12);
            Line(g, x - 10, y + 16, x - 6, y + 12);
            Line(g, x - 8, y + 18, x - 4, y + 14);
            DrawText(g, TextPosition(x - 2), TextPosition(y + 8), "1");
            break;
        default:
            DrawText(g, TextPosition(x - 6), TextPosition(y + 8), "&");
            break;
    }

    Line(g, x - 18, y + 6, x - 12, y + 6);
    if (r.SignalKind == SignalKind::Inhibition) {
        // The inhibiting input is cut short to make room for its negation circle.
        Line(g, x - 18, y + 18, x - 16.8L, y + 18);
        DrawCircle(g, F32(x - 14.4L), F32(y + 18), 2.4f);
    } else {
        Line(g, x - 18, y + 18, x - 12, y + 18);
    }
    Line(g, x + 18, y + 18, x + 12, y + 18);
}

}  // namespace

void DrawSignalDevice(DrawState& g, const Document& doc, int index, Color ink, bool) {
    if (!doc.SignalDevices.Has(index)) return;
    const SignalDeviceRecord& r = doc.SignalDevices[index];

    BeginSvgGroup(g);
    // Callers that want black and white pass black ink themselves.
    SetInk(g, ink);
    switch (r.SignalKind) {
        case SignalKind::And:
        case SignalKind::Or:
        case SignalKind::Inhibition:
            DrawLogicCell(g, r);
            break;
        case SignalKind::RollerVertical:
            DrawLyingSensor(g, r);
            break;
        default:
            DrawUprightDevice(g, r);
            break;
    }
    SetInk(g, kBlack);
    EndSvgGroup(g);
}

void SetLogicCellFont(DrawState& g) {
    const LD zoom = g.ZoomFactor;
    // Below zoom 1 the sign keeps whatever height the canvas has.
    if (zoom > 2.6L) {
        g.ActiveCanvas->SetFontHeight(48);
    } else if (zoom > 1.9L) {
        g.ActiveCanvas->SetFontHeight(24);
    } else if (zoom >= 1.0L) {
        g.ActiveCanvas->SetFontHeight(16);
    }
}

}  // namespace zarn
