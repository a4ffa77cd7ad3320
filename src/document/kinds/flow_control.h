// One-way flow controls: the valve side and the cylinder side, power ports.
#pragma once

#include "document/document.h"
#include "document/kinds/kind_row.h"

namespace zarn {

inline constexpr KindRow kFlowControlRow{
    .Kind = ElementKind::FlowControl,
    .Table = TableId::FlowControls,
    .JsonKey = "flowControls",
    .NameFr = "réducteur de débit",
    .NamesFr = "réducteurs de débit",
    .Placement = PortPlacement::InRecord,
    .Ports = {{{FlowControlRecord::kFirstPort, FlowControlRecord::kLastPort, Circuit::Power, 3}}},
    .Move = MoveRule::Exactly,
    .PaletteRoomBelow = 39,
    .PalettePage = 2,
    .OperatedByHand = true,
};

}  // namespace zarn
