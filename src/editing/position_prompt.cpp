#include "editing/position_prompt.h"

#include <initializer_list>

#include "document/records.h"
#include "drawing/primitives.h"

namespace zarn {

namespace {

using LD = long double;

// A segment of an outline, as offsets from the position.
struct Offsets {
    LD X1, Y1, X2, Y2;
};

void DrawSegments(DrawState& g, float x, float y, std::initializer_list<Offsets> segments) {
    for (const Offsets& o : segments)
        DrawLine(g, F32(x + o.X1), F32(y + o.Y1), F32(x + o.X2), F32(y + o.Y2));
}

// The roller of a position sensor: the single-precision value nearest to 36/7.
constexpr float kRollerRadius = static_cast<float>(36.0L / 7);

void DrawOutline(const Session& s, DrawState& g, float x, float y, PreviewKind kind) {
    switch (kind) {
        case PreviewKind::Cylinder:
            if (s.PreviewVerticalCylinder)
                DrawSegments(g, x, y,
                             {{kBarrelHalfWidth, 0, kBarrelHalfWidth, -kBarrelLength},
                              {-kBarrelHalfWidth, 0, -kBarrelHalfWidth, -kBarrelLength},
                              {-kBarrelHalfWidth, -kBarrelLength, kBarrelHalfWidth, -kBarrelLength},
                              {kBarrelHalfWidth, -148, 52, -148},
                              {kBarrelHalfWidth, -8, 52, -8}});
            else
                DrawSegments(g, x, y,
                             {{0, kBarrelHalfWidth, kBarrelLength, kBarrelHalfWidth},
                              {0, -kBarrelHalfWidth, kBarrelLength, -kBarrelHalfWidth},
                              {kBarrelLength, -kBarrelHalfWidth, kBarrelLength, kBarrelHalfWidth},
                              {148, kBarrelHalfWidth, 148, 52},
                              {8, kBarrelHalfWidth, 8, 52}});
            return;
        case PreviewKind::Valve:
            DrawSegments(g, x, y,
                         {{0, -18, 72, -18},
                          {0, 18, 72, 18},
                          {103, -18, 108, -18},
                          {103, 18, 108, 18},
                          {72, 18, 72, -18},
                          {108, 18, 108, -18},
                          {45, -18, 45, -46},
                          {45, 18, 45, 46},
                          {54, 18, 54, 46},
                          {63, -18, 63, -46}});
            return;
        case PreviewKind::PowerSupply:
        case PreviewKind::ControlSupply:
            DrawCircle(g, x, y, 5);
            return;
        case PreviewKind::SignalDevice:
            if (s.PreviewVerticalSensor) {
                DrawSegments(g, x, y, {{0, -12, 48, -12}, {0, 12, 48, 12}, {42, 50, 42, -50}});
                DrawArc(g, F32(x - 16.5L), y, 0, 360, kRollerRadius);
            } else {
                DrawSegments(g, x, y, {{-12, 0, -12, 48}, {12, 0, 12, 48}, {50, 42, -50, 42}});
                DrawArc(g, x, F32(y - 16.5L), 0, 360, kRollerRadius);
            }
            return;
        case PreviewKind::Memory:
            DrawRect(g, F32(x - 28.8L), y, F32(x + 28.8L), F32(y + 28.8L));
            return;
        case PreviewKind::LogicCell:
            DrawRect(g, x - 12, y, x + 12, y + 24);
            DrawSegments(g, x, y, {{-12, 6, -50, 6}, {50, 18, -50, 18}});
            return;
        default:
            // Junctions, sequencers, text labels and whatever else: a plain cross.
            DrawSegments(g, x, y, {{-20, 0, 20, 0}, {0, -20, 0, 20}});
            return;
    }
}

}  // namespace

void DrawPlacementPreview(Session& s, std::int16_t x, std::int16_t y, PreviewKind kind) {
    SetPenMode(s.Draw, PenMode::Invert);
    DrawOutline(s, s.Draw, x, y, kind);
    SetPenMode(s.Draw, PenMode::Copy);
}

std::optional<PromptedPosition> PromptPosition(Session& s, Host& host, PreviewKind kind) {
    InputState& in = s.Input;
    host.ShowPointer(false);
    SetInk(s.Draw, kBlack);
    std::int16_t a = in.MouseX, b = in.MouseY;
    for (;;) {
        DrawPlacementPreview(s, a, b, kind);
        host.Repaint();
        in.LeftClick = 0;
        in.RightClick = 0;
        while (!in.LeftClick && !in.RightClick && in.MouseX == a && in.MouseY == b)
            host.WaitForInput();
        // Drawn a second time at the same place, the outline is gone.
        DrawPlacementPreview(s, a, b, kind);
        a = in.MouseX;
        b = in.MouseY;
        if (in.LeftClick || in.RightClick) break;
    }
    host.Repaint();
    SetInk(s.Draw, kBlack);
    host.ShowPointer(true);
    host.SetCursor(CursorShape::Arrow);
    if (!in.LeftClick) return std::nullopt;
    return PromptedPosition{a, b};
}

}  // namespace zarn
