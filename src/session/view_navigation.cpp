/*
 * Zooming changes only the scale factor in the draw state, while panning moves the document's own
 * coordinates by a fixed step and tells the undo history, so that its copies follow. How far a pan
 * may go depends on the leftmost or topmost reference point, scanned afresh for each step. Wheel
 * turns become repeated runs of the same commands, so one notch acts exactly as one command. The
 * pan commands redraw even when a limit stopped the move; the zoom commands return without
 * drawing.
 */
#include <algorithm>
#include <cstdlib>

#include "document/coordinates.h"
#include "drawing/primitives.h"
#include "session/commands.h"

namespace zarn {

namespace {

using LD = long double;

constexpr LD kZoomStep = 1.1L;
// The tests come before the step, so the factor can end one step beyond either limit.
constexpr float kZoomInLimit = 3.5f;
constexpr float kZoomOutLimit = 0.9f;

constexpr float kPanStep = 15;
constexpr float kNearEdgeLimit = 30;
constexpr float kFarEdgeLimit = 300;
// What the extreme search gives when no element counts: a document of lines only.
constexpr float kNoExtreme = 10000;

// The reference points that bound panning: every table but the lines and the valve actuators.
template <typename F>
void EachReferencePoint(const Document& d, F&& f) {
    d.ForEachTable([&f](const auto& table, TableId id) {
        if (id == TableId::PowerLines || id == TableId::ControlLines ||
            id == TableId::ValveActuators)
            return;
        for (const auto& r : table)
            f(r.X, r.Y);
    });
}

// The undo history replays the shift on the copies it keeps.
void Pan(Session& s, Axis axis, float delta) {
    ShiftDocument(s.Doc, axis, delta);
    s.Edits.NotePan(axis, delta);
}

}  // namespace

// From a factor of 1, thirteen steps give about 3.45, still allowed, so a fourteenth ends near
// 3.80 and the next is refused.
void ZoomIn(Session& s, Host& host) {
    if (s.Draw.ZoomFactor > kZoomInLimit) return;
    s.Draw.ZoomFactor = F32(s.Draw.ZoomFactor * kZoomStep);
    RedrawColour(s, host);
}

// From a factor of 1, one step gives about 0.909, not yet below 0.9, so a second is taken to about
// 0.826 and a third does nothing.
void ZoomOut(Session& s, Host& host) {
    if (s.Draw.ZoomFactor < kZoomOutLimit) return;
    s.Draw.ZoomFactor = F32(s.Draw.ZoomFactor / kZoomStep);
    RedrawColour(s, host);
}

void TurnWheel(Session& s, Host& host, WheelAction action, int notches) {
    if (s.Input.Busy || notches == 0) return;
    using Step = void (*)(Session&, Host&);
    Step away = nullptr, towards = nullptr;
    switch (action) {
        case WheelAction::Pan:
            away = PanDown;
            towards = PanUp;
            break;
        case WheelAction::PanSideways:
            away = PanRight;
            towards = PanLeft;
            break;
        case WheelAction::Zoom:
            away = ZoomIn;
            towards = ZoomOut;
            break;
    }
    const Step step = notches > 0 ? away : towards;
    // Each notch runs the whole command, so its limit is tested again between steps: three notches
    // near an edge may move the drawing only once.
    for (int k = std::abs(notches); k > 0; --k)
        step(s, host);
}

float LeftmostX(const Document& doc) {
    float least = kNoExtreme;
    // std::min keeps its first argument when the comparison fails, so a NaN coordinate leaves the
    // extreme as it was.
    EachReferencePoint(doc, [&least](float x, float) { least = std::min(least, x); });
    return least;
}

float TopmostY(const Document& doc) {
    float least = kNoExtreme;
    EachReferencePoint(doc, [&least](float, float y) { least = std::min(least, y); });
    return least;
}

// Shifts without a note to the undo history, unlike the pan commands.
void ShiftAllX(Document& doc, float d) {
    ShiftDocument(doc, Axis::X, d);
}
void ShiftAllY(Document& doc, float d) {
    ShiftDocument(doc, Axis::Y, d);
}

void PanLeft(Session& s, Host& host) {
    // A leftmost point at 31 still moves, to 16; at 30 the drawing stays.
    if (LeftmostX(s.Doc) > kNearEdgeLimit) Pan(s, Axis::X, -kPanStep);
    RedrawColour(s, host);
}

void PanRight(Session& s, Host& host) {
    if (LeftmostX(s.Doc) < kFarEdgeLimit) Pan(s, Axis::X, kPanStep);
    RedrawColour(s, host);
}

void PanUp(Session& s, Host& host) {
    if (TopmostY(s.Doc) > kNearEdgeLimit) Pan(s, Axis::Y, -kPanStep);
    RedrawColour(s, host);
}

void PanDown(Session& s, Host& host) {
    if (TopmostY(s.Doc) < kFarEdgeLimit) Pan(s, Axis::Y, kPanStep);
    RedrawColour(s, host);
}

}  // namespace zarn
