/*
 * Paints the document by walking its tables kind by kind in the fixed orders, lines before
 * symbols. ForEachSymbol is the shared walk: DrawAll runs each drawing at once, while another
 * visitor may decide by position. The clock stands apart and remembers its last hands in the
 * DrawState, to wipe them and to skip needless repaints. Redraw leaves that memory alone, so a
 * clock on the same surface needs `force` afterwards.
 */
#include "drawing/redraw.h"

#include <cmath>

#include "document/numeric.h"
#include "drawing/primitives.h"
#include "drawing/symbols.h"

namespace zarn {

namespace {

constexpr int kDefaultFontHeight = 10;

}  // namespace

void DrawLines(DrawState& g, const Document& doc, bool mono) {
    ForEachKindOf<kLineOrder>([&](auto kind, auto) {
        for (int i = 1; i <= (doc.*TableOfKind<kind.value>).Count; ++i)
            DrawLineRecord(kind, g, doc, i, mono);
    });
}

void DrawAll(DrawState& g, const Document& doc, bool mono) {
    g.ActiveCanvas->SetFontHeight(kDefaultFontHeight);
    // Control lines drawn in black and white, or in a state without a colour, keep the current
    // ink; after the wipe, with no power line before them, that would be white on white.
    SetInk(g, kBlack);
    DrawLines(g, doc, mono);
    ForEachSymbol(g, doc, mono, [](float, float, const std::function<void()>& draw) { draw(); });
    g.ActiveCanvas->SetFontHeight(kDefaultFontHeight);
}

void ForEachSymbol(DrawState& g, const Document& doc, bool mono, const SymbolVisitor& each) {
    ForEachKindOf<kSymbolOrder>([&](auto kind, auto) {
        const auto& table = doc.*TableOfKind<kind.value>;
        // Records count from 1. The drawing passed on refers to this loop's variables, so a
        // visitor must run it before returning and not store it.
        for (int i = 1; i <= table.Count; ++i)
            each(table[i].X, table[i].Y, [&] { DrawSymbol(kind, g, doc, i, kBlack, mono); });
    });
}

void DrawSymbolOf(DrawState& g, const Document& doc, ElementKind kind, int index, Color ink,
                  bool mono) {
    // Turns a kind known only at run time into the compile-time one that DrawSymbol takes; a line
    // kind matches none.
    ForEachKindOf<kSymbolOrder>([&](auto k, auto) {
        if (k.value == kind) DrawSymbol(k, g, doc, index, ink, mono);
    });
}

void Redraw(DrawState& g, const Document& doc, bool monochrome) {
    ClearSurface(g);
    DrawAll(g, doc, monochrome);
}

namespace {

using LD = long double;

void DrawHands(DrawState& g, float x, float y, int hour, int minute) {
    // Twelve o'clock is a quarter turn up from the right, and the hour hand moves half a degree a
    // minute: at 3:00 the angle is 0, pointing right.
    const LD a = kPi / 2 - (60.0L * hour + minute) * kPi / 360;
    const LD b = kPi / 2 - minute * kPi / 30;
    DrawLine(g, x, y, F32(x + 12 * std::cos(a)), F32(y - 12 * std::sin(a)));
    DrawLine(g, x, y, F32(x + 18 * std::cos(b)), F32(y - 18 * std::sin(b)));
}

}  // namespace

namespace {

// The hour (0 to 11) and minute the hands show at a time of day.
struct Hands {
    int Hour, Minute;
};
Hands HandsAt(double dayFraction) {
    const float h = static_cast<float>(dayFraction * 24);
    int hour = static_cast<int>(std::floor(h));
    // May round up to 60: 17.995 hours gives hour 5, minute 60, which DrawHands places exactly as
    // 6:00.
    const int minute = RoundHalfEven<int>((LD(h) - hour) * 60);
    if (hour >= 12) hour -= 12;
    return {hour, minute};
}

}  // namespace

bool ClockShows(const DrawState& g, double dayFraction) {
    const Hands hands = HandsAt(dayFraction);
    return hands.Hour == g.ClockHour && hands.Minute == g.ClockMinute;
}

void DrawClock(DrawState& g, bool force, float x, float y, double dayFraction) {
    const auto [hour, minute] = HandsAt(dayFraction);
    if (!force && ClockShows(g, dayFraction)) return;

    // The old hands are wiped from the stored time before it is overwritten. The centre square
    // comes last because the white strokes run through the centre; it also leaves the ink black.
    SetInk(g, kWhite);
    DrawHands(g, x, y, g.ClockHour, g.ClockMinute);
    g.ClockHour = static_cast<std::int16_t>(hour);
    g.ClockMinute = static_cast<std::int16_t>(minute);
    SetInk(g, kGreen);
    DrawHands(g, x, y, hour, minute);
    DrawCircle(g, x, y, 20);
    FillSquare(g, kGreen, x, y);
}

}  // namespace zarn
