#include "simulation/circuit_state.h"

#include <algorithm>

namespace zarn {

const char* WarningText(CylinderWarning warning) {
    return warning == CylinderWarning::BothChambers ? "Les deux chambres du vérin sont alimentées !"
                                                    : "Aucune chambre n'est alimentée !";
}

namespace {

template <std::size_t N>
void Fill(PressureState (&states)[N], PressureState value) {
    std::fill(std::begin(states), std::end(states), value);
}

void ResetState(LineRecord& r, PressureState rest) {
    r.LineState = rest;
}
void ResetState(JunctionRecord& r, PressureState rest) {
    r.JunctionState = rest;
}
template <typename R>
void ResetState(R& r, PressureState rest) {
    if constexpr (requires { r.PortState; }) Fill(r.PortState, rest);
}

}  // namespace

void ResetCircuitState(Document& doc) {
    doc.ForEachTable([](auto& table, TableId id) {
        // Nothing propagated yet on the control side: its lines, junctions and signal-device
        // ports are undetermined; everything else that holds a state is vented.
        const PressureState rest = id == TableId::ControlLines || id == TableId::ControlJunctions ||
                                           id == TableId::SignalDevices
                                       ? PressureState::Undetermined
                                       : PressureState::Vented;
        for (auto& r : table)
            ResetState(r, rest);
    });
}

void SetSpoolPosition(Document& doc, CircuitObserver& observer, int valve, std::uint8_t position) {
    if (!doc.Valves.Has(valve)) return;
    ValveRecord& v = doc.Valves[valve];
    const auto holds = [&](int actuator) {
        return !doc.ValveActuators.Has(actuator) ||
               doc.ValveActuators[actuator].SpoolPosition == position;
    };
    if (v.SpoolPosition == position && holds(v.LeftActuator) && holds(v.RightActuator)) {
        observer.Unchanged(ElementKind::Valve, valve);
        return;
    }
    observer.BeforeChange(ElementKind::Valve, valve);
    v.SpoolPosition = position;
    for (int actuator : {int(v.LeftActuator), int(v.RightActuator)})
        if (doc.ValveActuators.Has(actuator)) doc.ValveActuators[actuator].SpoolPosition = position;
    observer.AfterChange(ElementKind::Valve, valve);
}

void ToggleActuated(Document& doc, CircuitObserver& observer, int device) {
    if (!doc.SignalDevices.Has(device)) return;
    observer.BeforeChange(ElementKind::SignalDevice, device);
    std::uint8_t& actuated = doc.SignalDevices[device].Actuated;
    actuated = static_cast<std::uint8_t>(3 - actuated);
    observer.AfterChange(ElementKind::SignalDevice, device);
}

void EnsureActuated(Document& doc, CircuitObserver& observer, int device, std::uint8_t wanted) {
    if (!doc.SignalDevices.Has(device) || doc.SignalDevices[device].Actuated == wanted) return;
    // Set, not swapped: a damaged state (neither 1 nor 2) becomes the one wanted too.
    observer.BeforeChange(ElementKind::SignalDevice, device);
    doc.SignalDevices[device].Actuated = wanted;
    observer.AfterChange(ElementKind::SignalDevice, device);
}

}  // namespace zarn
