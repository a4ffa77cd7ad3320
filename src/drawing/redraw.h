// The whole picture: every table drawn in one fixed order, and the clock face.
#pragma once

#include <functional>

#include <array>

#include "document/document.h"
#include "document/kinds/registry.h"
#include "drawing/draw_state.h"

namespace zarn {

// The order the picture is drawn in: lines first, so that every symbol is painted over the lines
// reaching it, then the symbols, kind by kind, texts last. Every kind is in its list once.
inline constexpr std::array kLineOrder{ElementKind::PowerLine, ElementKind::ControlLine};
static_assert(NamesEveryKind(kLineOrder, [](const KindRow& r) { return r.Shape == Shape::Line; }),
              "kLineOrder must name every kind of line, once");

inline constexpr std::array kSymbolOrder {
    ElementKind::Cylinder, ElementKind::Valve, ElementKind::SignalDevice, ElementKind::PowerSupply,
        ElementKind::ControlSupply, ElementKind::ControlJunction, ElementKind::PowerJunction,
        ElementKind::Memory, ElementKind::Sequencer, ElementKind::TimeDelayValve,
        ElementKind::Counter, ElementKind::FlowControl,
#if defined(ZARN_SCRATCH_KIND) && !defined(ZARN_SCRATCH_LEFT_OUT_OF_SYMBOL_ORDER)
        ElementKind::Scratch,
#endif
        ElementKind::TextLabel,
};
static_assert(NamesEveryKind(kSymbolOrder,
                             [](const KindRow& r) { return r.Shape == Shape::Element; }),
              "kSymbolOrder must name every kind drawn as a symbol, once");

// Draws record `index` of a kind drawn as a symbol, in `ink` (black, or white to wipe it); nothing
// for any other kind.
void DrawSymbolOf(DrawState& g, const Document& doc, ElementKind kind, int index, Color ink,
                  bool monochrome);
// Draws every line, in kLineOrder.
void DrawLines(DrawState& g, const Document& doc, bool monochrome);

// Every element but the lines, in the order they are drawn: `each` gets the point the element
// stands at (diagram coordinates) and what draws it.
using SymbolVisitor = std::function<void(float x, float y, const std::function<void()>& draw)>;
void ForEachSymbol(DrawState& g, const Document& doc, bool monochrome, const SymbolVisitor& each);
// Draws every record of every table, without clearing, starting with black ink.
void DrawAll(DrawState& g, const Document& doc, bool monochrome);
// Wipes the surface, then draws everything.
void Redraw(DrawState& g, const Document& doc, bool monochrome);
// Draws or refreshes the clock face centred on the diagram point (x, y). `dayFraction` is the
// local time of day as a fraction of a day. Without `force`, nothing is painted while the hands
// would not move.
void DrawClock(DrawState& g, bool force, float x, float y, double dayFraction);
// Whether the clock's hands, as last drawn, show that time of day.
bool ClockShows(const DrawState& g, double dayFraction);

}  // namespace zarn
