// Roller sensors that no rod can reach: such a sensor is never actuated by the running circuit,
// so the cycle that waits for it stops there without a word. The rule is the clock step's own
// (RodTipAtRoller), tried at every position of the rod's stroke.
#pragma once

#include <vector>

#include "document/diagram_check.h"
#include "document/document.h"

namespace zarn {

// One problem per roller sensor that no cylinder's rod tip meets at any position from 2 to 9, in
// record order, under the running circuit's rule (`RodTipAtRoller`): what `zarn-cli check`
// reports. (The palette's CheckSensorReach only warns, as a sensor is placed.) A rod that the clock
// step never moves (a cylinder kind outside the single- and double-acting ones) meets only what its
// tip stands at. A sensor whose coordinates are not finite numbers is left to CheckDiagram, which
// reports them.
std::vector<Problem> ReportUnreachableSensors(const Document& doc);

}  // namespace zarn
