// Text labels: no port; placed by "Texte", not by the palette.
#pragma once

#include "document/document.h"
#include "document/kinds/kind_row.h"

namespace zarn {

inline constexpr KindRow kTextLabelRow{
    .Kind = ElementKind::TextLabel,
    .Table = TableId::TextLabels,
    .JsonKey = "textLabels",
    .NameFr = "texte",
    .NamesFr = "textes",
    .Move = MoveRule::ByWholeUnits,
};

}  // namespace zarn
