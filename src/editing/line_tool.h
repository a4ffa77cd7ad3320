// The line tool of the power and control circuits. Each line starts on an attachment point, runs
// through free points as an orthogonal polyline and ends on another attachment point; both ends
// are recorded as references to the element and port they are attached to.
//
// Unlike the pick loop, the tool takes the mouse position in surface pixels as a diagram
// position, and so are its free points and its attachment points; the crosshair, markers and
// segments go through the zooming primitives, so they line up with each other at any zoom.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "document/constructors.h"
#include "document/elements.h"
#include "document/records.h"
#include "platform/host.h"
#include "session/session.h"

namespace zarn {

// "Circuit de Puissance" and "Circuit de Commande": under the command lock, refused with a message
// when the circuit has no supply; otherwise the document is marked modified and lines are drawn
// until a cancel, a line with too many points or a full table.
void DrawPowerCircuit(Session& s, Host& host);
void DrawControlCircuit(Session& s, Host& host);

// The body of both commands.
void DrawCircuitLines(Session& s, Host& host, Circuit circuit);

// An attachment point and the line end it gives.
struct Attachment {
    PortPoint Point;
    LineEnd End;
};

// The attachment point a click at diagram point (x, y) lands on: the nearest candidate of the
// circuit closer than 6 units, the first in scan order on a tie. The candidates are more than the
// marked points: pilots of any valve, port 2 of any cylinder, ports of unused sequencer steps.
std::optional<Attachment> AttachmentNear(const Document& doc, Circuit circuit, float x, float y);

// The points the tool marks, in marking order, which is also the order in which they pull the
// mouse.
std::vector<PortPoint> MarkedPoints(const Document& doc, Circuit circuit);

// Whether a finished line between ends a and b stays: lines that would join two supplies, two
// ports of one valve or one signal device, two cylinder ports, or the port a single-acting
// cylinder has no connection on, are dropped.
bool LineKept(const Document& doc, Circuit circuit, const LineEnd& a, const LineEnd& b);

// The crosshair at (x, y) and, once the origin is placed, the rubber segment from the previous
// point (x0, y0) in the dominant direction, in invert mode: drawn a second time, it is gone.
void DrawLineCursor(Session& s, std::int16_t x, std::int16_t y, std::int16_t x0, std::int16_t y0,
                    bool originPlaced);

}  // namespace zarn
