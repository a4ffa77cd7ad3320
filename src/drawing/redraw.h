// The whole picture: every table drawn in one fixed order, and the clock face.
#pragma once

#include <functional>

#include "document/document.h"
#include "drawing/draw_state.h"

namespace zarn {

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
