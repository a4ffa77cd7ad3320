// Power lines: drawn first, picked by the middle of their first segment.
#pragma once

#include "document/document.h"
#include "document/kinds/kind_row.h"

namespace zarn {

inline constexpr KindRow kPowerLineRow{
    .Kind = ElementKind::PowerLine,
    .Table = TableId::PowerLines,
    .JsonKey = "powerLines",
    .NameFr = "ligne de puissance",
    .NamesFr = "lignes de puissance",
    .Shape = Shape::Line,
};

}  // namespace zarn
