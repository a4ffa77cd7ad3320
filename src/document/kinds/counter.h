// Counters with preset: count, reset, output and supply, control ports holding 0 or 1.
#pragma once

#include "document/document.h"
#include "document/kinds/kind_row.h"

namespace zarn {

inline constexpr KindRow kCounterRow{
    .Kind = ElementKind::Counter,
    .Table = TableId::Counters,
    .JsonKey = "counters",
    .NameFr = "compteur",
    .NamesFr = "compteurs",
    .Placement = PortPlacement::InRecord,
    .Ports = {{{CounterRecord::kFirstPort, CounterRecord::kLastPort, Circuit::Control, 1}}},
    .Move = MoveRule::Exactly,
    .PaletteRoomBelow = 19,
    .PalettePage = 2,
    .OperatedByHand = true,
    .ShownInPhases = true,
};

}  // namespace zarn
