// The circuit's state lives in the records themselves: mechanical state (spools, rods, buttons,
// memories, sequencers) carries over from step to step; pressure state (lines, ports, junctions)
// is cleared and recomputed at every clock step. These operations change it and tell an
// observer, so that the window can erase and redraw the element (drawing/redrawing_observer.h)
// while headless runs draw nothing.
#pragma once

#include <cstdint>

#include "document/document.h"

namespace zarn {

// Why a double-acting cylinder stayed where it was at the end of a clock step.
enum class CylinderWarning : std::uint8_t {
    BothChambers,  // both ports under pressure
    NoChamber,     // neither port under pressure
};
// The French text of the prompt bar.
const char* WarningText(CylinderWarning warning);

// Told around every change of an element's mechanical state (valves, signal devices, cylinders),
// and of what a clock step shows besides: memories, sequencer steps, line colours, warnings.
class CircuitObserver {
  public:
    virtual ~CircuitObserver() = default;
    virtual void BeforeChange(ElementKind kind, int index) = 0;
    virtual void AfterChange(ElementKind kind, int index) = 0;
    // The element's mechanical state has been set again to what it held; by default told as a
    // change, before and after.
    virtual void Unchanged(ElementKind kind, int index) {
        BeforeChange(kind, index);
        AfterChange(kind, index);
    }
    // A memory's state has been recomputed: every memory, once a clock step after the control
    // passes, changed or not.
    virtual void MemoryUpdated(int) {}
    // A sequencer's active step has been recomputed, likewise once a step, after the memories.
    virtual void SequencerUpdated(int) {}
    // Every line holds its pressure for the step; the cylinders have not moved yet.
    virtual void LinesUpdated() {}
    // A double-acting cylinder stays put, in table order among the rods that move.
    virtual void Warned(int /*cylinder*/, CylinderWarning) {}
};

// For runs without a screen.
class NoObserver final : public CircuitObserver {
  public:
    void BeforeChange(ElementKind, int) override {}
    void AfterChange(ElementKind, int) override {}
};

// The pressure state of records 1..count of every table back to its reset value: power lines,
// valve ports, cylinder ports, memory and sequencer ports and power junctions vented; control
// lines, signal-device ports and control junctions undetermined. Mechanical state is untouched.
void ResetCircuitState(Document& doc);

// Stores `position` in the valve and in its two actuator records (an actuator number outside the
// table is skipped). Always tells the observer: Unchanged when all three held it already.
void SetSpoolPosition(Document& doc, CircuitObserver& observer, int valve, std::uint8_t position);

// Actuated := 3 − Actuated: a device at rest is actuated, an actuated one released.
void ToggleActuated(Document& doc, CircuitObserver& observer, int device);

// Toggles the device only when its Actuated differs from `wanted`.
void EnsureActuated(Document& doc, CircuitObserver& observer, int device, std::uint8_t wanted);

}  // namespace zarn
