// "Déplacer": the user points at an element, then at its new position; the element moves there
// with its attachment points and the lines that end on it follow. The command offers one move
// after another until a cancel.
#pragma once

#include "platform/host.h"
#include "session/session.h"

namespace zarn {

// One move: pick (components, supplies, junctions and text labels), position prompt, move,
// redraw. A cancel in either wait leaves the cancel request set and moves nothing. True when the
// document changed.
bool MoveElement(Session& s, Host& host);

// The menu command: holds the command lock and repeats MoveElement until a run ends with the
// cancel request set. The document is marked modified as soon as a move changed it, so that
// closing the window asks before the moves are lost.
void MoveCommand(Session& s, Host& host);

}  // namespace zarn
