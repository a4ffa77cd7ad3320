/*
 * Clears the pressures of the whole circuit through one table of resets by kind, and changes
 * valves and signal devices between a before and an after call to the observer. The observer finds
 * the old state in the records at the first call and the new one at the second, so the writes must
 * stay between the two. A valve or device number outside its table ends the operation with no call
 * at all.
 */
#include "simulation/circuit_state.h"

#include "simulation/kind_rules.h"

namespace zarn {

const char* WarningText(CylinderWarning warning) {
    return warning == CylinderWarning::BothChambers ? "Les deux chambres du vérin sont alimentées !"
                                                    : "Aucune chambre n'est alimentée !";
}

namespace {

// Every kind that holds a pressure state, each cleared by its rule; a step's pressures are found
// again from these.
constexpr ResetEntry kResets[] = {
    {ElementKind::Cylinder, CylinderRule::Reset},
    {ElementKind::Valve, ValveRule::Reset},
    {ElementKind::PowerLine, PowerLineRule::Reset},
    {ElementKind::ControlLine, ControlLineRule::Reset},
    {ElementKind::PowerSupply, PowerSupplyRule::Reset},
    {ElementKind::SignalDevice, SignalDeviceRule::Reset},
    {ElementKind::ControlSupply, ControlSupplyRule::Reset},
    {ElementKind::PowerJunction, PowerJunctionRule::Reset},
    {ElementKind::ControlJunction, ControlJunctionRule::Reset},
    {ElementKind::Memory, MemoryRule::Reset},
    {ElementKind::Sequencer, SequencerRule::Reset},
    {ElementKind::TimeDelayValve, TimeDelayValveRule::Reset},
    {ElementKind::Counter, CounterRule::Reset},
    {ElementKind::FlowControl, FlowControlRule::Reset},
#ifdef ZARN_SCRATCH_KIND
    {ElementKind::Scratch, ScratchRule::Reset},
#endif
};
// A kind left out would carry its pressure from one step into the next, so the build stops
// instead.
static_assert(NamesEveryKind(kResets, HoldsPressure),
              "kResets must name, once each, every kind with ports and the lines");

}  // namespace

void ResetCircuitState(Document& doc) {
    // The index arrives as a compile-time constant, which lets each reset be read into a constexpr
    // and called directly.
    ForEachEntry<kResets>([&](auto i) {
        constexpr ResetLoop reset = kResets[i].Reset;
        reset(doc);
    });
}

void SetSpoolPosition(Document& doc, CircuitObserver& observer, int valve, std::uint8_t position) {
    if (!doc.Valves.Has(valve)) return;
    ValveRecord& v = doc.Valves[valve];
    // A missing actuator counts as holding the position; otherwise a valve with fewer than two
    // could never be told as unchanged.
    const auto holds = [&](int actuator) {
        return !doc.ValveActuators.Has(actuator) ||
               doc.ValveActuators[actuator].SpoolPosition == position;
    };
    // With the valve at 2 and one actuator at 1, a request for 2 takes the change path and brings
    // that actuator into line.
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
    // Swaps the two valid states: 3 - 1 = 2 and 3 - 2 = 1.
    actuated = static_cast<std::uint8_t>(3 - actuated);
    observer.AfterChange(ElementKind::SignalDevice, device);
}

void EnsureActuated(Document& doc, CircuitObserver& observer, int device, std::uint8_t wanted) {
    // A device already in the wanted state is left without a call to the observer, whereas
    // SetSpoolPosition reports Unchanged.
    if (!doc.SignalDevices.Has(device) || doc.SignalDevices[device].Actuated == wanted) return;
    // Set, not swapped: a damaged state (neither 1 nor 2) becomes the one wanted too.
    observer.BeforeChange(ElementKind::SignalDevice, device);
    doc.SignalDevices[device].Actuated = wanted;
    observer.AfterChange(ElementKind::SignalDevice, device);
}

}  // namespace zarn
