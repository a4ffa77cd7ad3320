// "Effacer": the user points at elements one after another, each is removed with the lines that
// end on it, until a cancel.
#pragma once

#include "platform/host.h"
#include "session/session.h"

namespace zarn {

// The tool: pick, remove, redraw, until the pick is cancelled. Nothing is undone by the cancel.
void EraseElements(Session& s, Host& host);

// The menu command: holds the command lock and marks the document modified, even when nothing
// ends up erased.
void EraseCommand(Session& s, Host& host);

}  // namespace zarn
