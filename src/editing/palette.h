// "Nouveau Composant": the work area is wiped and shows one sample of every sort of component
// that still has room; the user points at one, then at the place where a component of that sort
// is to be created.
//
// The samples are ordinary records appended above each table's PickFloor, so that the ordinary
// drawers draw them and the ordinary pick loop offers only them. Closing the palette puts every
// count, floor and the zoom back; the samples are left in the free slots above the counts.
#pragma once

#include "document/document.h"
#include "platform/host.h"
#include "session/session.h"

namespace zarn {

// The menu command: the document counts as modified even when the user gives up at once; the
// command lock is held throughout.
void NewComponent(Session& s, Host& host);

// The palette, the choice and the placement, without the lock.
void PlaceNewComponent(Session& s, Host& host);

// The step count of a new sequencer. The input box starts from an invalid "9" and comes back,
// cancelled or not, until it holds a single digit from 2 to 8.
int AskStepCount(Host& host);

// Whether the rod of some cylinder of the diagram can reach roller sensor `device`, as placing it
// judges (the band a rod tip sweeps, or above a vertical rod), before any run: the warning of a
// new sensor. What a run reaches, under the running circuit's own rule, is
// ReportUnreachableSensors's question. False for any other kind of device.
bool CheckSensorReach(const Document& doc, int device);

}  // namespace zarn
