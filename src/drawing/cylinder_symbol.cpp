// Cylinder symbols: body, piston, rod, rod end, port stubs, springs, exhaust marks
// and the marks on the attachment points, drawn at the record's RodPosition.
//
// Every coordinate is formed in long double from the record's floats and the constants, in the
// order the geometry is written, and rounded once to f32 (F32) when handed to a primitive.
#include "drawing/primitives.h"
#include "drawing/symbols.h"

namespace zarn {

namespace {

using LD = long double;

// The rod end's span, from the cap wall, at positions 9 and 2, where its outlines stand.
constexpr LD kRodEndAt9[] = {296.4L, 312}, kRodEndAt2[] = {187.2L, 202.8L};

// The part shared by every kind: long sides, rod-end wall, piston, cushion marks, rod, rod end
// and port stubs, with the piston at position p. `vertical` is the form of kind 7, rod up.
void DrawCylinderBody(DrawState& g, const CylinderRecord& r, int p, bool cushioned, bool vertical) {
    const LD X = r.X, Y = r.Y;
    const LD P = p;
    const LD s = (P - 1) * kRodStep;  // offset of the piston's left (lower) face from the anchor
    const LD F = cushioned ? 12 : 0;

    if (vertical) {
        // The outlines of the rod end at positions 9 and 2, on the canvas only.
        if (!g.SvgRecording) {
            SetPenStyle(g, PenStyle::Dotted, 0);
            DrawRect(g, F32(X - 7.2L), F32(Y - kRodEndAt9[0]), F32(X + 7.2L),
                     F32(Y - kRodEndAt9[1]));
            DrawRect(g, F32(X - 7.2L), F32(Y - kRodEndAt2[0]), F32(X + 7.2L),
                     F32(Y - kRodEndAt2[1]));
            SetPenStyle(g, PenStyle::Solid, 0);
        }
        DrawLine(g, F32(X + kBarrelHalfWidth), F32(Y), F32(X + kBarrelHalfWidth),
                 F32(Y - kBarrelLength));
        DrawLine(g, F32(X - kBarrelHalfWidth), F32(Y), F32(X - kBarrelHalfWidth),
                 F32(Y - kBarrelLength));
        DrawLine(g, F32(X - kBarrelHalfWidth), F32(Y - kBarrelLength), F32(X - 4.8L),
                 F32(Y - kBarrelLength));
        DrawLine(g, F32(X + kBarrelHalfWidth), F32(Y - kBarrelLength), F32(X + 4.8L),
                 F32(Y - kBarrelLength));
        DrawRect(g, F32(X - kBarrelHalfWidth), F32(Y - s), F32(X + kBarrelHalfWidth),
                 F32(Y - s - kRodStep));
        DrawRect(g, F32(X - 4.8L), F32(Y - P * kRodStep - F / 5), F32(X + 4.8L),
                 F32(Y - s - kRodEndBack));
        DrawRect(g, F32(X - 7.2L), F32(Y - s - kRodEndBack), F32(X + 7.2L), F32(Y - s - kRodTip));
        DrawLine(g, F32(X + kBarrelHalfWidth), F32(Y - kCylinderPort1Along),
                 F32(X + kCylinderPortOffAxis), F32(Y - kCylinderPort1Along));
        DrawLine(g, F32(X + kBarrelHalfWidth), F32(Y - kCylinderPort2Along),
                 F32(X + kCylinderPortOffAxis), F32(Y - kCylinderPort2Along));
        return;
    }

    if (!g.SvgRecording) {
        SetPenStyle(g, PenStyle::Dotted, 0);
        DrawRect(g, F32(X + kRodEndAt9[0]), F32(Y - 7.2L), F32(X + kRodEndAt9[1]), F32(Y + 7.2L));
        DrawRect(g, F32(X + kRodEndAt2[0]), F32(Y - 7.2L), F32(X + kRodEndAt2[1]), F32(Y + 7.2L));
        SetPenStyle(g, PenStyle::Solid, 0);
    }
    DrawLine(g, F32(X), F32(Y + kBarrelHalfWidth), F32(X + kBarrelLength),
             F32(Y + kBarrelHalfWidth));
    DrawLine(g, F32(X), F32(Y - kBarrelHalfWidth), F32(X + kBarrelLength),
             F32(Y - kBarrelHalfWidth));
    DrawLine(g, F32(X + kBarrelLength), F32(Y - kBarrelHalfWidth), F32(X + kBarrelLength),
             F32(Y - 4.8L));
    DrawLine(g, F32(X + kBarrelLength), F32(Y + kBarrelHalfWidth), F32(X + kBarrelLength),
             F32(Y + 4.8L));
    DrawRect(g, F32(X + s), F32(Y - kBarrelHalfWidth), F32(X + s + kRodStep),
             F32(Y + kBarrelHalfWidth));
    // Cushion marks: with F = 0 they collapse to points, and the SVG still gets their lines.
    DrawRect(g, F32(X + s), F32(Y - F), F32(X + s - F / 5), F32(Y + F));
    DrawRect(g, F32(X + P * kRodStep), F32(Y - F), F32(X + P * kRodStep + F / 5), F32(Y + F));
    DrawRect(g, F32(X + P * kRodStep + F / 5), F32(Y - 4.8L), F32(X + s + kRodEndBack),
             F32(Y + 4.8L));
    DrawRect(g, F32(X + s + kRodEndBack), F32(Y - 7.2L), F32(X + s + kRodTip), F32(Y + 7.2L));
    DrawLine(g, F32(X + kCylinderPort1Along), F32(Y + kBarrelHalfWidth),
             F32(X + kCylinderPort1Along), F32(Y + kCylinderPortOffAxis));
    DrawLine(g, F32(X + kCylinderPort2Along), F32(Y + kBarrelHalfWidth),
             F32(X + kCylinderPort2Along), F32(Y + kCylinderPortOffAxis));
}

// The cap wall of the horizontal kinds, closed.
void DrawCapWall(DrawState& g, const CylinderRecord& r) {
    const LD X = r.X, Y = r.Y;
    DrawLine(g, F32(X), F32(Y - kBarrelHalfWidth), F32(X), F32(Y + kBarrelHalfWidth));
}

}  // namespace

void DrawCylinder(DrawState& g, const Document& doc, int index, Color ink, bool monochrome) {
    if (!doc.Cylinders.Has(index)) return;
    const CylinderRecord& r = doc.Cylinders[index];
    const LD X = r.X, Y = r.Y;
    const int p = r.RodPosition;
    const CylinderKind kind = r.CylinderKind;

    BeginSvgGroup(g);
    SetInk(g, monochrome ? kBlack : ink);

    switch (kind) {
        case CylinderKind::DoubleActingExhaustMark:
        case CylinderKind::DoubleActing:
        case CylinderKind::Cushioned:
            DrawCapWall(g, r);
            DrawCylinderBody(g, r, p, kind == CylinderKind::Cushioned, false);
            if (kind == CylinderKind::DoubleActingExhaustMark)
                DrawTriangleDown(g, F32(X + kCylinderPort2Along), F32(Y + kCylinderPortOffAxis));
            break;
        case CylinderKind::SpringReturn: {
            const LD s = (LD(p) - 1) * kRodStep;
            DrawCapWall(g, r);
            DrawCylinderBody(g, r, p, false, false);
            DrawZigzagH(g, true, F32(X + s + kRodStep), F32(Y), F32(X + kBarrelLength), 28);
            DrawTriangleDown(g, F32(X + kCylinderPort2Along), F32(Y + kCylinderPortOffAxis));
            break;
        }
        case CylinderKind::SpringExtend:
            // Spring extend: drawn as if the rod stood at 11 − p, the spring on the cap side.
            DrawCapWall(g, r);
            DrawCylinderBody(g, r, 11 - p, false, false);
            DrawZigzagH(g, true, F32(X), F32(Y), F32(X + (10 - LD(p)) * kRodStep), 28);
            DrawTriangleDown(g, F32(X + kCylinderPort1Along), F32(Y + kCylinderPortOffAxis));
            break;
        case CylinderKind::ThroughRod:
        case CylinderKind::CushionedThroughRod: {
            const LD s = (LD(p) - 1) * kRodStep;
            const bool cushioned = kind == CylinderKind::CushionedThroughRod;
            const LD e = cushioned ? 2.4L : 0;
            DrawLine(g, F32(X), F32(Y - kBarrelHalfWidth), F32(X), F32(Y - 4.8L));
            DrawLine(g, F32(X), F32(Y + kBarrelHalfWidth), F32(X), F32(Y + 4.8L));
            DrawCylinderBody(g, r, p, cushioned, false);
            DrawRect(g, F32(X + s - kBarrelLength), F32(Y - 4.8L), F32(X + s - e), F32(Y + 4.8L));
            DrawRect(g, F32(X + s - kRodEndBack), F32(Y - 7.2L), F32(X + s - kBarrelLength),
                     F32(Y + 7.2L));
            break;
        }
        case CylinderKind::Vertical:
            DrawLine(g, F32(X - kBarrelHalfWidth), F32(Y), F32(X + kBarrelHalfWidth), F32(Y));
            DrawCylinderBody(g, r, p, false, true);
            break;
        default:
            break;  // unknown kinds: only the port-1 mark
    }

    if (!monochrome) {
        const Color mark = ink == kWhite ? kWhite : kRed;
        FillSmallSquare(g, mark, r.PortXAt(1), r.PortYAt(1));
        if (kind == CylinderKind::DoubleActing || kind == CylinderKind::Vertical)
            FillSmallSquare(g, mark, r.PortXAt(2), r.PortYAt(2));
    }
    SetInk(g, kWhite);
    EndSvgGroup(g);
}

}  // namespace zarn
