/*
 * Lets the user place an element by dragging an inverted outline of it under the hidden pointer
 * until a click. PromptPosition runs the loop: it draws the outline, sleeps until the mouse moves
 * or a button is pressed, draws the same outline again to remove it, and only then takes the new
 * position. Each drawing goes through DrawPlacementPreview, which sets the pen mode around
 * DrawOutline, and that picks the shape from the preview kind. The loop and the input handler
 * share the session's input state, so the click flags are cleared before each wait.
 */
#include "editing/position_prompt.h"

#include <array>
#include <initializer_list>

#include "document/kinds/registry.h"
#include "document/records.h"
#include "drawing/primitives.h"

namespace zarn {

namespace {

using LD = long double;

// A segment of an outline, as offsets from the position.
struct Offsets {
    LD X1, Y1, X2, Y2;
};

// Each sum is formed in long double and narrowed to float once, at the call to DrawLine.
void DrawSegments(DrawState& g, float x, float y, std::initializer_list<Offsets> segments) {
    for (const Offsets& o : segments)
        DrawLine(g, F32(x + o.X1), F32(y + o.Y1), F32(x + o.X2), F32(y + o.Y2));
}

// The roller of a position sensor: the single-precision value nearest to 36/7.
constexpr float kRollerRadius = static_cast<float>(36.0L / 7);

void Cross(DrawState& g, float x, float y) {
    DrawSegments(g, x, y, {{-20, 0, 20, 0}, {0, -20, 0, 20}});
}

// The outline of each kind placed at a position: one overload a kind, reached through the list
// below, so that a kind added without its own does not build.
void Outline(KindTag<ElementKind::Cylinder>, const Session& s, DrawState& g, float x, float y) {
    // The vertical outline is the horizontal one turned a quarter: offset (a, b) becomes (b, -a),
    // so the port line from (148, half width) to (148, 52) runs here from (half width, -148) to
    // (52, -148). A change to one branch needs the same turn in the other. Neither draws the
    // barrel's edge at the position itself.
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
}
void Outline(KindTag<ElementKind::Valve>, const Session&, DrawState& g, float x, float y) {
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
}
void Outline(KindTag<ElementKind::PowerSupply>, const Session&, DrawState& g, float x, float y) {
    DrawCircle(g, x, y, 5);
}
void Outline(KindTag<ElementKind::ControlSupply>, const Session&, DrawState& g, float x, float y) {
    DrawCircle(g, x, y, 5);
}
void Outline(KindTag<ElementKind::SignalDevice>, const Session& s, DrawState& g, float x, float y) {
    if (s.PreviewVerticalSensor) {
        // The horizontal sensor's offsets with x and y swapped, so the roller moves from above the
        // position to its left.
        DrawSegments(g, x, y, {{0, -12, 48, -12}, {0, 12, 48, 12}, {42, 50, 42, -50}});
        DrawArc(g, F32(x - 16.5L), y, 0, 360, kRollerRadius);
    } else {
        DrawSegments(g, x, y, {{-12, 0, -12, 48}, {12, 0, 12, 48}, {50, 42, -50, 42}});
        DrawArc(g, x, F32(y - 16.5L), 0, 360, kRollerRadius);
    }
}
void Outline(KindTag<ElementKind::Memory>, const Session&, DrawState& g, float x, float y) {
    // The position is the middle of the top edge: at (100, 50) the box spans x 71.2 to 128.8 and y
    // 50 to 78.8.
    DrawRect(g, F32(x - 28.8L), y, F32(x + 28.8L), F32(y + 28.8L));
}
// Junctions, sequencers and text labels: a plain cross.
void Outline(KindTag<ElementKind::PowerJunction>, const Session&, DrawState& g, float x, float y) {
    Cross(g, x, y);
}
void Outline(KindTag<ElementKind::ControlJunction>, const Session&, DrawState& g, float x,
             float y) {
    Cross(g, x, y);
}
void Outline(KindTag<ElementKind::Sequencer>, const Session&, DrawState& g, float x, float y) {
    Cross(g, x, y);
}
void Outline(KindTag<ElementKind::TextLabel>, const Session&, DrawState& g, float x, float y) {
    Cross(g, x, y);
}
// The valve's two boxes and the pilot's line; a counter's box; a flow control's line and
// bypass.
void Outline(KindTag<ElementKind::TimeDelayValve>, const Session&, DrawState& g, float x, float y) {
    DrawRect(g, x, F32(y - 18.0L), F32(x + 72.0L), F32(y + 18.0L));
    DrawSegments(g, x, y, {{-80, 0, 0, 0}, {54, 18, 54, 30}, {54, -18, 54, -30}});
}
void Outline(KindTag<ElementKind::Counter>, const Session&, DrawState& g, float x, float y) {
    DrawRect(g, F32(x - 28.8L), y, F32(x + 28.8L), F32(y + 28.8L));
}
void Outline(KindTag<ElementKind::FlowControl>, const Session&, DrawState& g, float x, float y) {
    DrawSegments(g, x, y, {{0, 30, 0, -30}, {0, 18, 20, 18}, {20, 18, 20, -18}, {20, -18, 0, -18}});
}
#ifdef ZARN_SCRATCH_KIND
void Outline(KindTag<ElementKind::Scratch>, const Session&, DrawState& g, float x, float y) {
    DrawCircle(g, x, y, 10);
}
#endif

inline constexpr std::array kOutlinedKinds{
    ElementKind::Cylinder,       ElementKind::Valve,           ElementKind::PowerSupply,
    ElementKind::ControlSupply,  ElementKind::SignalDevice,    ElementKind::Memory,
    ElementKind::PowerJunction,  ElementKind::ControlJunction, ElementKind::Sequencer,
    ElementKind::TimeDelayValve, ElementKind::Counter,         ElementKind::FlowControl,
#ifdef ZARN_SCRATCH_KIND
    ElementKind::Scratch,
#endif
    ElementKind::TextLabel,
};
// Without this check a forgotten kind would still build and show the plain cross of the fallback
// in DrawOutline.
static_assert(NamesEveryKind(kOutlinedKinds,
                             [](const KindRow& r) { return r.Shape == Shape::Element; }),
              "kOutlinedKinds must name every kind placed at a position, once");

void DrawOutline(const Session& s, DrawState& g, float x, float y, PreviewKind kind) {
    // Handled before the table, which lists element kinds only and has no entry for this symbol.
    if (kind == PreviewKind::LogicCell) {
        DrawRect(g, x - 12, y, x + 12, y + 24);
        DrawSegments(g, x, y, {{-12, 6, -50, 6}, {50, 18, -50, 18}});
        return;
    }
    bool drawn = false;
    ForEachKindOf<kOutlinedKinds>([&](auto k, auto) {
        // The two enums are distinct types, so they are compared by code. The visit cannot stop
        // early, but as the list names a kind once, at most one outline is drawn.
        if (CodeOf(k.value) != CodeOf(kind)) return;
        Outline(k, s, g, x, y);
        drawn = true;
    });
    // Whatever else: a plain cross.
    if (!drawn) Cross(g, x, y);
}

}  // namespace

void DrawPlacementPreview(Session& s, std::int16_t x, std::int16_t y, PreviewKind kind) {
    // Segments that cross invert their shared pixels more than once, which does no harm: the
    // second call repeats the same inversions, so the total for a pixel is even. This holds only
    // if the position, the kind and the session's orientation flags are the same in both calls.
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
        // Cleared after the outline is shown, so that a click left over from the menu or an
        // earlier step cannot accept a position.
        in.LeftClick = 0;
        in.RightClick = 0;
        while (!in.LeftClick && !in.RightClick && in.MouseX == a && in.MouseY == b)
            host.WaitForInput();
        // Drawn a second time at the same place, the outline is gone.
        DrawPlacementPreview(s, a, b, kind);
        // Taken only after the erasure, which needs the old position: an outline drawn at (100,
        // 80) is removed there before the next pass draws it at (103, 80). Being read before the
        // exit test, the result includes a move that arrived together with the click.
        a = in.MouseX;
        b = in.MouseY;
        if (in.LeftClick || in.RightClick) break;
    }
    // The last pass erased the outline on the surface; this brings the erasure to the screen.
    host.Repaint();
    SetInk(s.Draw, kBlack);
    host.ShowPointer(true);
    host.SetCursor(CursorShape::Arrow);
    // When both buttons are flagged, the left one wins and the position is accepted.
    if (!in.LeftClick) return std::nullopt;
    return PromptedPosition{a, b};
}

}  // namespace zarn
