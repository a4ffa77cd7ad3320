// Control supplies: one port 0 at the reference point, in the control circuit.
#pragma once

#include "document/document.h"
#include "document/kinds/kind_row.h"

namespace zarn {

inline constexpr KindRow kControlSupplyRow{
    .Kind = ElementKind::ControlSupply,
    .Table = TableId::ControlSupplies,
    .JsonKey = "controlSupplies",
    .NameFr = "alimentation de commande",
    .NamesFr = "alimentations de commande",
    .Placement = PortPlacement::AtReference,
    .Ports = {{{0, 0, Circuit::Control, 3}}},
    .Move = MoveRule::ByWholeUnits,
    .PaletteRoomBelow = 49,
};

}  // namespace zarn
