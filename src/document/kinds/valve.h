// Valves: the pilots −1 (left) and 0 (right) in the control circuit, the ports 1 to 5 that its
// type has in the power circuit. Their actuators are records of a table of their own, part of
// the valve that names them.
#pragma once

#include "document/document.h"
#include "document/kinds/kind_row.h"

namespace zarn {

inline constexpr KindRow kValveRow{
    .Kind = ElementKind::Valve,
    .Table = TableId::Valves,
    .JsonKey = "valves",
    .NameFr = "distributeur",
    .NamesFr = "distributeurs",
    .Placement = PortPlacement::InRecord,
    .Ports = {{{ValveRecord::kFirstPort, 0, Circuit::Control, 1},
               {1, ValveRecord::kLastPort, Circuit::Power, 3}}},
    .PortInUse =
        [](const Document& doc, int index, int port, Circuit circuit) {
            return circuit == Circuit::Control ||
                   ValvePneumaticPortExists(doc.Valves[index].ValveType, port);
        },
    .Move = MoveRule::Exactly,
    .PaletteRoomBelow = 21,
    .OperatedByHand = true,
    // Only a push button on the left lets a run switch the valve by a click.
    .ClickedInRun = true,
    .ClickedRecord =
        [](const Document& doc, int index) {
            return doc.Valves[index].LeftActuatorKind == ActuatorKind::PushButton;
        },
    .ShownInPhases = true,
};

inline constexpr KindRow kValveActuatorRow{
    .Kind = ElementKind::Nothing,
    .Table = TableId::ValveActuators,
    .JsonKey = "valveActuators",
    .NameFr = "commande de distributeur",
    .NamesFr = "commandes de distributeur",
    .Shape = Shape::Part,
};

}  // namespace zarn
