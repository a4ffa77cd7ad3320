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

constexpr LD kStep = 15.6L;  // one rod position

// The part shared by every kind: long sides, rod-end wall, piston, cushion marks, rod, rod end
// and port stubs, with the piston at position p. `vertical` is the form of kind 7, rod up.
void DrawCylinderBody(DrawState& g, const CylinderRecord& r, int p, bool cushioned, bool vertical) {
    const LD X = r.X, Y = r.Y;
    const LD P = p;
    const LD s = (P - 1) * kStep;  // offset of the piston's left (lower) face from the anchor
    const LD F = cushioned ? 12 : 0;

    if (vertical) {
        // The outlines of the rod end at positions 9 and 2, on the canvas only.
        if (!g.SvgRecording) {
            SetPenStyle(g, PenStyle::Dotted, 0);
            DrawRect(g, F32(X - 7.2L), F32(Y - 296.4L), F32(X + 7.2L), F32(Y - 312));
            DrawRect(g, F32(X - 7.2L), F32(Y - 187.2L), F32(X + 7.2L), F32(Y - 202.8L));
            SetPenStyle(g, PenStyle::Solid, 0);
        }
        DrawLine(g, F32(X + 21), F32(Y), F32(X + 21), F32(Y - 156));
        DrawLine(g, F32(X - 21), F32(Y), F32(X - 21), F32(Y - 156));
        DrawLine(g, F32(X - 21), F32(Y - 156), F32(X - 4.8L), F32(Y - 156));
        DrawLine(g, F32(X + 21), F32(Y - 156), F32(X + 4.8L), F32(Y - 156));
        DrawRect(g, F32(X - 21), F32(Y - s), F32(X + 21), F32(Y - s - 15.6L));
        DrawRect(g, F32(X - 4.8L), F32(Y - P * kStep - F / 5), F32(X + 4.8L), F32(Y - s - 171.6L));
        DrawRect(g, F32(X - 7.2L), F32(Y - s - 171.6L), F32(X + 7.2L), F32(Y - s - 187.2L));
        DrawLine(g, F32(X + 21), F32(Y - 7.8L), F32(X + 30.6L), F32(Y - 7.8L));
        DrawLine(g, F32(X + 21), F32(Y - 148.2L), F32(X + 30.6L), F32(Y - 148.2L));
        return;
    }

    if (!g.SvgRecording) {
        SetPenStyle(g, PenStyle::Dotted, 0);
        DrawRect(g, F32(X + 296.4L), F32(Y - 7.2L), F32(X + 312), F32(Y + 7.2L));
        DrawRect(g, F32(X + 187.2L), F32(Y - 7.2L), F32(X + 202.8L), F32(Y + 7.2L));
        SetPenStyle(g, PenStyle::Solid, 0);
    }
    DrawLine(g, F32(X), F32(Y + 21), F32(X + 156), F32(Y + 21));
    DrawLine(g, F32(X), F32(Y - 21), F32(X + 156), F32(Y - 21));
    DrawLine(g, F32(X + 156), F32(Y - 21), F32(X + 156), F32(Y - 4.8L));
    DrawLine(g, F32(X + 156), F32(Y + 21), F32(X + 156), F32(Y + 4.8L));
    DrawRect(g, F32(X + s), F32(Y - 21), F32(X + s + 15.6L), F32(Y + 21));
    // Cushion marks: with F = 0 they collapse to points, and the SVG still gets their lines.
    DrawRect(g, F32(X + s), F32(Y - F), F32(X + s - F / 5), F32(Y + F));
    DrawRect(g, F32(X + P * kStep), F32(Y - F), F32(X + P * kStep + F / 5), F32(Y + F));
    DrawRect(g, F32(X + P * kStep + F / 5), F32(Y - 4.8L), F32(X + s + 171.6L), F32(Y + 4.8L));
    DrawRect(g, F32(X + s + 171.6L), F32(Y - 7.2L), F32(X + s + 187.2L), F32(Y + 7.2L));
    DrawLine(g, F32(X + 7.8L), F32(Y + 21), F32(X + 7.8L), F32(Y + 30.6L));
    DrawLine(g, F32(X + 148.2L), F32(Y + 21), F32(X + 148.2L), F32(Y + 30.6L));
}

// The cap wall of the horizontal kinds, closed.
void DrawCapWall(DrawState& g, const CylinderRecord& r) {
    const LD X = r.X, Y = r.Y;
    DrawLine(g, F32(X), F32(Y - 21), F32(X), F32(Y + 21));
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
                DrawTriangleDown(g, F32(X + 148.2L), F32(Y + 30.6L));
            break;
        case CylinderKind::SpringReturn: {
            const LD s = (LD(p) - 1) * kStep;
            DrawCapWall(g, r);
            DrawCylinderBody(g, r, p, false, false);
            DrawZigzagH(g, true, F32(X + s + 15.6L), F32(Y), F32(X + 156), 28);
            DrawTriangleDown(g, F32(X + 148.2L), F32(Y + 30.6L));
            break;
        }
        case CylinderKind::SpringExtend:
            // Spring extend: drawn as if the rod stood at 11 − p, the spring on the cap side.
            DrawCapWall(g, r);
            DrawCylinderBody(g, r, 11 - p, false, false);
            DrawZigzagH(g, true, F32(X), F32(Y), F32(X + (10 - LD(p)) * kStep), 28);
            DrawTriangleDown(g, F32(X + 7.8L), F32(Y + 30.6L));
            break;
        case CylinderKind::ThroughRod:
        case CylinderKind::CushionedThroughRod: {
            const LD s = (LD(p) - 1) * kStep;
            const bool cushioned = kind == CylinderKind::CushionedThroughRod;
            const LD e = cushioned ? 2.4L : 0;
            DrawLine(g, F32(X), F32(Y - 21), F32(X), F32(Y - 4.8L));
            DrawLine(g, F32(X), F32(Y + 21), F32(X), F32(Y + 4.8L));
            DrawCylinderBody(g, r, p, cushioned, false);
            DrawRect(g, F32(X + s - 156), F32(Y - 4.8L), F32(X + s - e), F32(Y + 4.8L));
            DrawRect(g, F32(X + s - 171.6L), F32(Y - 7.2L), F32(X + s - 156), F32(Y + 7.2L));
            break;
        }
        case CylinderKind::Vertical:
            DrawLine(g, F32(X - 21), F32(Y), F32(X + 21), F32(Y));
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
