// Power junctions: one port 0 at the reference point, in the power circuit.
#pragma once

#include "document/document.h"
#include "document/kinds/kind_row.h"

namespace zarn {

inline constexpr KindRow kPowerJunctionRow{
    .Kind = ElementKind::PowerJunction,
    .Table = TableId::PowerJunctions,
    .JsonKey = "powerJunctions",
    .NameFr = "jonction de puissance",
    .NamesFr = "jonctions de puissance",
    .Placement = PortPlacement::AtReference,
    .Ports = {{{0, 0, Circuit::Power, 3}}},
    .Move = MoveRule::ByWholeUnits,
    .PaletteRoomBelow = 49,
};

}  // namespace zarn
