#include <algorithm>

#include "drawing/primitives.h"
#include "drawing/symbols.h"

namespace zarn {

namespace {

using LD = long double;

// Width of one step cell; the head and end cells are a quarter of it.
constexpr LD kStepWidth = 43.2L;

void Line(DrawState& g, LD x1, LD y1, LD x2, LD y2) {
    DrawLine(g, F32(x1), F32(y1), F32(x2), F32(y2));
}

void Rect(DrawState& g, LD x1, LD y1, LD x2, LD y2) {
    DrawRect(g, F32(x1), F32(y1), F32(x2), F32(y2));
}

// The file reader keeps the count within 2..8; a damaged one still draws a bounded symbol.
int StepCount(const SequencerRecord& r) {
    return std::min<int>(r.StepCount, SequencerRecord::kMaxSteps);
}

}  // namespace

void DrawSequencer(DrawState& g, const Document& doc, int index, bool) {
    if (!doc.Sequencers.Has(index)) return;
    const SequencerRecord& r = doc.Sequencers[index];
    const LD x = r.X, y = r.Y;
    const int n = StepCount(r);

    // A sequencer is black in both colour modes.
    BeginSvgGroup(g);
    SetInk(g, kBlack);

    Rect(g, x, y - 21.6L, x + 10.8L, y + 21.6L);
    Rect(g, x + kStepWidth * n + 10.8L, y - 21.6L, x + kStepWidth * n + 21.6L, y + 21.6L);

    for (int k = 1; k <= n; ++k) {
        const LD xs = x + 10.8L + kStepWidth * (k - 1);
        const LD xp = x + 32.4L + kStepWidth * (k - 1);
        Rect(g, xs, y - 21.6L, xs + kStepWidth, y + 21.6L);
        Line(g, xp, y + 21.6L, xp, y + 32.4L);
        Line(g, xp, y - 21.6L, xp, y - 32.4L);
        DrawDashDotLine(g, F32(xs), F32(y + 21.6L), F32(xs + kStepWidth), F32(y - 21.6L));
    }

    for (int j = 1; j <= 4; ++j) {
        const LD t = kStepWidth * j / 5 - 21.6L;
        Line(g, x, y + t, x - 10.8L, y + t);
    }

    Line(g, x + kStepWidth * n + 21.6L, y - 12.96L, x + kStepWidth * n + 32.4L, y - 12.96L);
    Line(g, x + kStepWidth * n + 21.6L, y + 12.96L, x + kStepWidth * n + 32.4L, y + 12.96L);

    DrawSequencerSteps(g, doc, index);

    SetInk(g, kBlack);
    EndSvgGroup(g);
}

void DrawSequencerSteps(DrawState& g, const Document& doc, int index) {
    if (!doc.Sequencers.Has(index)) return;
    const SequencerRecord& r = doc.Sequencers[index];
    const LD x = r.X, y = r.Y;
    const int n = StepCount(r);
    // Every other dot is painted white, which moves the active-step dot without a redraw.
    for (int k = 1; k <= n; ++k) {
        FillSquare(g, k == r.CurrentStep ? kBlack : kWhite, F32(x + 21.6L + kStepWidth * (k - 1)),
                   F32(y - 10.8L));
    }
}

}  // namespace zarn
