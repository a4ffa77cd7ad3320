// "Manoeuvrer": the user sets the mechanical state of components by hand, to prepare a starting
// situation for a run or to correct one. Pressures are not recomputed: the lines keep the colours
// of the last clock step until the next one.
#pragma once

#include "document/document.h"
#include "platform/host.h"
#include "session/session.h"

namespace zarn {

// The prompt and marker colour of the command (orange).
inline constexpr Color kManualOperationColor{255, 98, 0};
inline constexpr const char* kManualOperationPrompt = "<Manoeuvrer>  Choix du composant ?";

// One click of the command on element `index` of kind `kind`: a rod one position further out
// (from fully out back to fully in), a valve to its next position (its actuators following), a
// button or sensor actuated or released, a memory set or reset, a sequencer to its next step.
// Logic cells, supplies, junctions and labels do not change. Values outside their ranges enter
// the cycle at its lowest position. A time-delay valve, a counter or a flow control has its
// setting asked again through `host` (nothing changes without one, or when the user cancels; a
// counter's count is kept within its new preset). True when a value changed.
bool OperateOn(Document& doc, ElementKind kind, int index, Host* host = nullptr);

// The loop: pick, change, redraw, until the user cancels. The caller holds the command lock.
// Sets Modified when a click changed a state, so that closing the window asks before the
// prepared situation is lost.
void OperateManually(Session& s, Host& host);

// The menu command: the lock around the loop.
void ManualOperation(Session& s, Host& host);

// "Remise à zéro": the diagram as placing its elements leaves it (PutAtRest), drawn again; Modified
// when a state changed. The menu runs it as one undo step.
void ResetToRest(Session& s, Host& host);

}  // namespace zarn
