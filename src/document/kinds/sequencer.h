// Sequencers: 22 control ports holding 0 or 1; those of the steps above its step count take no
// line.
#pragma once

#include "document/document.h"
#include "document/kinds/kind_row.h"

namespace zarn {

inline constexpr KindRow kSequencerRow{
    .Kind = ElementKind::Sequencer,
    .Table = TableId::Sequencers,
    .JsonKey = "sequencers",
    .NameFr = "séquenceur",
    .NamesFr = "séquenceurs",
    .Placement = PortPlacement::InRecord,
    .Ports = {{{SequencerRecord::kFirstPort, SequencerRecord::kLastPort, Circuit::Control, 1}}},
    .PortInUse = [](const Document& doc, int index, int port,
                    Circuit) { return SequencerPortInUse(doc.Sequencers[index].StepCount, port); },
    .Move = MoveRule::Exactly,
    .PaletteRoomBelow = 4,
    .OperatedByHand = true,
    .ShownInPhases = true,
};

}  // namespace zarn
