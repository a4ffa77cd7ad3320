// Control lines: drawn after the power lines, picked by the middle of their first segment.
#pragma once

#include "document/document.h"
#include "document/kinds/kind_row.h"

namespace zarn {

inline constexpr KindRow kControlLineRow{
    .Kind = ElementKind::ControlLine,
    .Table = TableId::ControlLines,
    .JsonKey = "controlLines",
    .NameFr = "ligne de commande",
    .NamesFr = "lignes de commande",
    .Shape = Shape::Line,
};

}  // namespace zarn
