// Memories: set, reset, output and supply, control ports holding 0 or 1.
#pragma once

#include "document/document.h"
#include "document/kinds/kind_row.h"

namespace zarn {

inline constexpr KindRow kMemoryRow{
    .Kind = ElementKind::Memory,
    .Table = TableId::Memories,
    .JsonKey = "memories",
    .NameFr = "mémoire",
    .NamesFr = "mémoires",
    .Placement = PortPlacement::InRecord,
    .Ports = {{{MemoryRecord::kFirstPort, MemoryRecord::kLastPort, Circuit::Control, 1}}},
    .Move = MoveRule::Exactly,
    .PaletteRoomBelow = 19,
    .OperatedByHand = true,
    .ShownInPhases = true,
};

}  // namespace zarn
