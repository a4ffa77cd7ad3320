// Power supplies: one port 0 at the reference point, in the power circuit.
#pragma once

#include "document/document.h"
#include "document/kinds/kind_row.h"

namespace zarn {

inline constexpr KindRow kPowerSupplyRow{
    .Kind = ElementKind::PowerSupply,
    .Table = TableId::PowerSupplies,
    .JsonKey = "powerSupplies",
    .NameFr = "alimentation de puissance",
    .NamesFr = "alimentations de puissance",
    .Placement = PortPlacement::AtReference,
    .Ports = {{{0, 0, Circuit::Power, 3}}},
    .Move = MoveRule::ByWholeUnits,
    .PaletteRoomBelow = 49,
};

}  // namespace zarn
