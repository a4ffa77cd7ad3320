// Signal devices (buttons, roller sensors, logic cells): ports 1 to 3 in the control circuit.
#pragma once

#include "document/document.h"
#include "document/kinds/kind_row.h"

namespace zarn {

// PortInUse stays null, so all three slots take a line whatever the record's SignalKind.
// ClickedInRun speaks for the table as a whole; ClickedRecord then narrows it record by record,
// and reads SignalDevices[index] unchecked, so index must name an existing record.
inline constexpr KindRow kSignalDeviceRow{
    .Kind = ElementKind::SignalDevice,
    .Table = TableId::SignalDevices,
    .JsonKey = "signalDevices",
    .NameFr = "organe de signal",
    .NamesFr = "organes de signal",
    .Placement = PortPlacement::InRecord,
    .Ports = {{{SignalDeviceRecord::kFirstPort, SignalDeviceRecord::kLastPort, Circuit::Control,
                3}}},
    .Move = MoveRule::Exactly,
    .PaletteRoomBelow = 53,
    .OperatedByHand = true,
    .ClickedInRun = true,
    .ClickedRecord = [](const Document& doc,
                        int index) { return IsClickedInRun(doc.SignalDevices[index].SignalKind); },
    .ShownInPhases = true,
};

}  // namespace zarn
