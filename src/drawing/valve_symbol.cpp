// Valve and actuator symbols: a row of boxes shifted by the spool position, flow
// arrows and closed-port marks inside them, exhaust marks, actuators, pilot links and the
// centring springs of the three-position valves.
//
// Every coordinate is formed in long double from the record's floats and the constants, in the
// order the geometry is written, and rounded once to f32 (F32) when handed to a primitive.
#include <array>
#include <cstdint>
#include <span>

#include "drawing/primitives.h"
#include "drawing/symbols.h"

namespace zarn {

namespace {

using LD = long double;

constexpr LD kBox = 36;   // side of a box
constexpr LD kHalf = 18;  // half side: the boxes span Y − 18 to Y + 18

// ---- Flow elements ------------------------------------------------------------------------

enum class Flow : std::uint8_t {
    Up,    // flow up at x
    Down,  // flow down at x
    ClosedBottom,
    ClosedTop,
    DiagonalDown,  // diagonal down from (x, Y − 18)
    DiagonalUp,    // diagonal up from (x, Y + 18)
    SteepRight,    // steep right from (x, Y + 18)
    SteepLeft,     // steep left from (x, Y + 18)
};

struct FlowElement {
    Flow kind;
    LD dx;  // start x relative to the box's left edge
};

// A line given as offsets from the element's start point (x, y). The vertical elements are
// written from Y itself (Y + 18, Y − 10.8, ...), the diagonal and steep ones from their start
// y (y + 36, y − 28.8, ...), which is Y − 18 for the diagonal down and Y + 18 otherwise.
struct Segment {
    LD x1, y1, x2, y2;
};

bool FromStartY(Flow kind) {
    return kind == Flow::DiagonalDown || kind == Flow::DiagonalUp || kind == Flow::SteepRight ||
           kind == Flow::SteepLeft;
}

std::span<const Segment> SegmentsOf(Flow kind) {
    // y relative to Y.
    static constexpr Segment kUp[] = {
        {0, 18, 0, -18}, {0, -18, -1.8L, -10.8L}, {0, -18, 1.8L, -10.8L}};
    static constexpr Segment kDown[] = {
        {0, 18, 0, -18}, {0, 18, -1.8L, 10.8L}, {0, 18, 1.8L, 10.8L}};
    static constexpr Segment kClosedBottom[] = {{0, 18, 0, 10.8L}, {-3.6L, 10.8L, 3.6L, 10.8L}};
    static constexpr Segment kClosedTop[] = {{0, -18, 0, -10.8L}, {-3.6L, -10.8L, 3.6L, -10.8L}};
    // y relative to the start y.
    static constexpr Segment kDiagonalDown[] = {
        {0, 0, 21.6L, 36}, {21.6L, 36, 20.4L, 28.8L}, {21.6L, 36, 15.48L, 32.4L}};
    static constexpr Segment kDiagonalUp[] = {
        {0, 0, 21.6L, -36}, {21.6L, -36, 20.4L, -28.8L}, {21.6L, -36, 15.48L, -32.4L}};
    static constexpr Segment kSteepRight[] = {
        {0, 0, 10.8L, -36}, {10.8L, -36, 12, -28.8L}, {10.8L, -36, 5.76L, -31.32L}};
    static constexpr Segment kSteepLeft[] = {
        {0, 0, -10.8L, -36}, {-10.8L, -36, -12, -28.8L}, {-10.8L, -36, -5.76L, -31.32L}};
    switch (kind) {
        case Flow::Up:
            return kUp;
        case Flow::Down:
            return kDown;
        case Flow::ClosedBottom:
            return kClosedBottom;
        case Flow::ClosedTop:
            return kClosedTop;
        case Flow::DiagonalDown:
            return kDiagonalDown;
        case Flow::DiagonalUp:
            return kDiagonalUp;
        case Flow::SteepRight:
            return kSteepRight;
        case Flow::SteepLeft:
            return kSteepLeft;
    }
    return {};
}

// Draws one element whose start x is x (bx + dx, formed in that order).
void DrawFlowElement(DrawState& g, LD Y, Flow kind, LD x) {
    const bool fromStart = FromStartY(kind);
    const LD y0 = kind == Flow::DiagonalDown ? Y - kHalf : Y + kHalf;  // the start y
    for (const Segment& s : SegmentsOf(kind)) {
        const LD y1 = fromStart ? y0 + s.y1 : Y + s.y1;
        const LD y2 = fromStart ? y0 + s.y2 : Y + s.y2;
        DrawLine(g, F32(x + s.x1), F32(y1), F32(x + s.x2), F32(y2));
    }
}

// ---- Box patterns -------------------------------------------------------------------------

enum class Pattern : std::uint8_t { A, B, C, D, E, F, G, H, I, J };

struct PatternContents {
    std::array<FlowElement, 4> elements;
    int count;
};

constexpr PatternContents kPatterns[] = {
    /* A */ {{{{Flow::Up, 7.2L}, {Flow::Down, 28.8L}}}, 2},
    /* B */ {{{{Flow::Up, 18}}}, 1},
    /* C */ {{{{Flow::Up, 7.2L}, {Flow::ClosedBottom, 28.8L}}}, 2},
    /* D */ {{{{Flow::ClosedBottom, 18}, {Flow::ClosedTop, 18}}}, 2},
    /* E */ {{{{Flow::ClosedBottom, 7.2L}, {Flow::DiagonalDown, 7.2L}}}, 2},
    /* F */ {{{{Flow::DiagonalDown, 7.2L}, {Flow::DiagonalUp, 7.2L}}}, 2},
    /* G */ {{{{Flow::Down, 7.2L}, {Flow::ClosedBottom, 28.8L}, {Flow::SteepRight, 18}}}, 3},
    /* H */ {{{{Flow::Down, 28.8L}, {Flow::ClosedBottom, 7.2L}, {Flow::SteepLeft, 18}}}, 3},
    /* I */
    {{{{Flow::ClosedBottom, 7.2L},
       {Flow::ClosedBottom, 28.8L},
       {Flow::ClosedTop, 7.2L},
       {Flow::ClosedTop, 28.8L}}},
     4},
    /* J */ {{{{Flow::Down, 7.2L}, {Flow::Down, 28.8L}, {Flow::ClosedBottom, 18}}}, 3},
};

// A box with its left edge at bx (formed in long double as X + d, X + d + 36 or X + d + 72).
void DrawBox(DrawState& g, Pattern pattern, LD bx, LD Y) {
    DrawRect(g, F32(bx), F32(Y - kHalf), F32(bx + kBox), F32(Y + kHalf));
    const PatternContents& contents = kPatterns[static_cast<std::size_t>(pattern)];
    for (int i = 0; i < contents.count; ++i) {
        const FlowElement& e = contents.elements[static_cast<std::size_t>(i)];
        DrawFlowElement(g, Y, e.kind, bx + e.dx);
    }
}

void DrawExhaust(DrawState& g, LD x, LD Y) {
    DrawLine(g, F32(x), F32(Y + kHalf), F32(x), F32(Y + 22.5L));
    DrawTriangleDown(g, F32(x), F32(Y + 22.5L));
}

// ---- Valve types --------------------------------------------------------------------------

struct ValveLayout {
    std::array<Pattern, 3> boxes;
    int boxCount;
    // Exhaust marks: x relative to X; `moving` adds the shift d.
    std::array<LD, 2> exhausts;
    int exhaustCount;
    bool exhaustsMove;
};

// Indexed by ValveType.
constexpr auto kValveLayouts = [] {
    using enum Pattern;
    return std::array<ValveLayout, kValveTypeCount>{{
        /* 0 "3/2" */ {{C, E}, 2, {64.8L}, 1, false},
        /* 1 "4/2" */ {{A, F}, 2, {64.8L}, 1, false},
        /* 2 "5/2" */ {{H, G}, 2, {64.8L, 43.2L}, 2, true},
        /* 3 "2/2" */ {{B, D}, 2, {}, 0, false},
        /* 4 "2/2" */ {{D, B}, 2, {}, 0, false},
        /* 5 "4/3" */ {{A, I, F}, 3, {64.8L}, 1, false},
        /* 6 "5/3" */ {{H, J, G}, 3, {64.8L, 43.2L}, 2, false},
    }};
}();

LD ShiftOf(int spoolPosition) {
    switch (spoolPosition) {
        case 2:
            return 36;
        case 3:
            return -36;
        default:
            return 0;  // 1, and what a damaged file may hold
    }
}

}  // namespace

void DrawValve(DrawState& g, const Document& doc, int index, Color ink, bool monochrome) {
    if (!doc.Valves.Has(index)) return;
    const ValveRecord& v = doc.Valves[index];
    const LD X = v.X, Y = v.Y;
    const int type = CodeOf(v.ValveType);
    const int position = v.SpoolPosition;
    const LD d = ShiftOf(position);
    const bool known = type < kValveTypeCount;
    const bool three = IsThreePosition(v.ValveType);

    BeginSvgGroup(g);
    SetInk(g, ink);

    // Boxes, then exhaust marks.
    if (known) {
        const ValveLayout& layout = kValveLayouts[static_cast<std::size_t>(type)];
        for (int i = 0; i < layout.boxCount; ++i) {
            DrawBox(g, layout.boxes[static_cast<std::size_t>(i)], X + d + i * kBox, Y);
        }
        for (int i = 0; i < layout.exhaustCount; ++i) {
            const LD dx = layout.exhausts[static_cast<std::size_t>(i)];
            DrawExhaust(g, layout.exhaustsMove ? X + dx + d : X + dx, Y);
        }
    }

    // Pilot links, from the fixed pilot ports to the ends of the moving pilot symbols.
    const Color linkInk = monochrome ? kBlack : ink == kWhite ? kWhite : kMagenta;
    SetInk(g, linkInk);
    if (known && IsPilot(v.LeftActuatorKind)) {
        const LD px = v.PortXAt(-1);
        if (three) {
            DrawLine(g, F32(px), F32(Y), F32(px + d + 36), F32(Y));
        } else {
            DrawLine(g, F32(px), F32(Y), F32(px + d), F32(Y));
        }
    }
    if (known && IsPilot(v.RightActuatorKind)) {
        const LD qx = v.PortXAt(0);
        if (three) {
            DrawLine(g, F32(qx + d - 36), F32(Y), F32(qx), F32(Y));
        } else {
            DrawLine(g, F32(qx - d), F32(Y), F32(qx - 36), F32(Y));
        }
    }

    // Actuators; a reference outside the actuator table is skipped.
    if (doc.ValveActuators.Has(v.LeftActuator)) {
        DrawValveActuator(g, doc, v.LeftActuator, ink, monochrome, F32(d), position);
    }
    if (doc.ValveActuators.Has(v.RightActuator)) {
        DrawValveActuator(g, doc, v.RightActuator, ink, monochrome, F32(d), position);
    }
    SetInk(g, ink);

    // Centring springs of the three-position valves, below the axis.
    if (three) {
        const float y = F32(Y + 12);
        if (position == 3) {
            DrawZigzagH(g, true, F32(X - 9 + d), y, F32(X + d), 9);
        } else {
            DrawZigzagH(g, true, F32(X - 36 + d), y, F32(X + d), 9);
        }
        if (position == 2) {
            DrawZigzagH(g, true, F32(X + 108 + d), y, F32(X + 117 + d), 9);
        } else {
            DrawZigzagH(g, true, F32(X + 108 + d), y, F32(X + 144 + d), 9);
        }
    }
    SetInk(g, kBlack);
    EndSvgGroup(g);
}

void DrawValveActuator(DrawState& g, const Document& doc, int actuator, Color ink, bool monochrome,
                       float shift, int /*position*/) {
    if (!doc.ValveActuators.Has(actuator)) return;
    const ValveActuatorRecord& a = doc.ValveActuators[actuator];
    const LD AX = a.X, AY = a.Y;
    const LD XX = AX + shift;

    SetInk(g, monochrome ? kBlack : ink);
    switch (a.ActuatorKind) {
        case ActuatorKind::PushButton:
            DrawLine(g, F32(XX), F32(AY - 5.25L), F32(XX - 26), F32(AY - 5.25L));
            DrawLine(g, F32(XX), F32(AY + 5.25L), F32(XX - 26), F32(AY + 5.25L));
            DrawLine(g, F32(XX - 26), F32(AY - 7), F32(XX - 26), F32(AY + 7));
            DrawArc(g, F32(XX - 26), F32(AY), 90, 270, 7);
            break;
        case ActuatorKind::Spring:
            // The record's copy of the spool position decides: released in position 1.
            DrawZigzagH(g, true, F32(XX), F32(AY), F32(XX + (a.SpoolPosition == 1 ? 36 : 9)),
                        10.5f);
            break;
        case ActuatorKind::PilotLeft:
            DrawRect(g, F32(XX - 18), F32(AY - 6), F32(XX), F32(AY + 6));
            DrawLine(g, F32(XX - 18), F32(AY - 6), F32(XX - 12), F32(AY));
            DrawLine(g, F32(XX - 18), F32(AY + 6), F32(XX - 12), F32(AY));
            break;
        case ActuatorKind::PilotRight:
            DrawRect(g, F32(XX + 18), F32(AY - 6), F32(XX), F32(AY + 6));
            DrawLine(g, F32(XX + 18), F32(AY - 6), F32(XX + 12), F32(AY));
            DrawLine(g, F32(XX + 18), F32(AY + 6), F32(XX + 12), F32(AY));
            break;
        case ActuatorKind::Detent: {
            static constexpr Segment kNotchedBar[] = {
                {0, 2.88L, 23.04L, 2.88L},        {23.04L, 2.88L, 23.04L, -2.88L},
                {23.04L, -2.88L, 17.28L, -2.88L}, {14.4L, 0, 17.28L, -2.88L},
                {14.4L, 0, 11.52L, -2.88L},       {8.64L, 0, 11.52L, -2.88L},
                {8.64L, 0, 5.76L, -2.88L},        {0, -2.88L, 5.76L, -2.88L},
            };
            for (const Segment& s : kNotchedBar) {
                DrawLine(g, F32(XX + s.x1), F32(AY + s.y1), F32(XX + s.x2), F32(AY + s.y2));
            }
            break;
        }
        default:
            break;  // 1, 3 and anything above 6: nothing
    }
    SetInk(g, kBlack);
}

}  // namespace zarn
