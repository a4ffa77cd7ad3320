// Time-delay valves: command, supply and output, control ports holding 0 or 1.
#pragma once

#include "document/document.h"
#include "document/kinds/kind_row.h"

namespace zarn {

// With PortInUse left null, the three ports take lines whatever the record's Delay. A table of 18
// records still shows the palette samples, one of 19 no longer does. The initializers must keep
// KindRow's member order to compile.
inline constexpr KindRow kTimeDelayValveRow{
    .Kind = ElementKind::TimeDelayValve,
    .Table = TableId::TimeDelayValves,
    .JsonKey = "timeDelayValves",
    .NameFr = "temporisation",
    .NamesFr = "temporisations",
    .Placement = PortPlacement::InRecord,
    .Ports = {{{TimeDelayValveRecord::kFirstPort, TimeDelayValveRecord::kLastPort, Circuit::Control,
                1}}},
    .Move = MoveRule::Exactly,
    .PaletteRoomBelow = 19,
    .PalettePage = 2,
    .OperatedByHand = true,
    .ShownInPhases = true,
};

}  // namespace zarn
