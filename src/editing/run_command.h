// "Pas à pas" and "Continu": the circuit runs, one clock step per click on the clock (or per tick
// of Timer2 in a continuous run), while the user operates valves and signal devices between
// steps. The propagation itself lives in the simulation; this is the interactive loop around it.
#pragma once

#include <string>

#include "platform/host.h"
#include "session/session.h"

namespace zarn {

// The prompt of a running circuit; its runs of blanks are part of it. Its end tells how to hold
// a push button down across steps or, while one is held (`holding`), how to let it go.
std::string ExecutionPrompt(bool holding);

// Runs until the user cancels (right click, Escape, "Retour", closing the window), reading
// StepByStep to know whether Timer2 clicks the clock. The document keeps the last computed
// states. The caller holds the command lock.
void RunExecution(Session& s, Host& host);

// The menu commands: the lock, StepByStep 1 ("Pas à pas") or 0 ("Continu"), the run.
void RunStepByStep(Session& s, Host& host);
void RunContinuous(Session& s, Host& host);

}  // namespace zarn
