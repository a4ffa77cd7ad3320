// Cylinders: ports 1 and 2 in the power circuit; a single-acting kind takes a line on one of
// them only.
#pragma once

#include "document/document.h"
#include "document/kinds/kind_row.h"

namespace zarn {

inline constexpr KindRow kCylinderRow{
    .Kind = ElementKind::Cylinder,
    .Table = TableId::Cylinders,
    .JsonKey = "cylinders",
    .NameFr = "vérin",
    .NamesFr = "vérins",
    .Placement = PortPlacement::InRecord,
    .Ports = {{{CylinderRecord::kFirstPort, CylinderRecord::kLastPort, Circuit::Power, 3}}},
    .PortInUse =
        [](const Document& doc, int index, int port, Circuit) {
            return CylinderPortTakesLine(doc.Cylinders[index].CylinderKind, port);
        },
    .Move = MoveRule::Exactly,
    .PaletteRoomBelow = 26,
    .OperatedByHand = true,
    .ShownInPhases = true,
};

}  // namespace zarn
