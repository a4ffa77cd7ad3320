// The scratch kind (a build with ZARN_SCRATCH_KIND only): one control port, its record in a table
// of the file's extension section.
#pragma once

#include "document/document.h"
#include "document/kinds/kind_row.h"

namespace zarn {

#ifdef ZARN_SCRATCH_KIND
inline constexpr KindRow kScratchRow{
    .Kind = ElementKind::Scratch,
    .Table = TableId::Scratches,
    .JsonKey = "scratches",
    .NameFr = "élément d'essai",
    .NamesFr = "éléments d'essai",
    .Placement = PortPlacement::InRecord,
    .Ports = {{{ScratchRecord::kFirstPort, ScratchRecord::kLastPort, Circuit::Control, 1}}},
    .Move = MoveRule::Exactly,
    .PaletteRoomBelow = 9,
};
#endif

}  // namespace zarn
