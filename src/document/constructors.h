// Record constructors. Each appends one record to its table, fills the fields it names and
// returns the new record number; every other field keeps what the slot held. The caller makes
// sure the table has room (a full table is a programming fault and stops the program).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "document/document.h"
#include "document/numeric.h"

namespace zarn {

// Sums and products of positions are formed in extended precision and rounded once to f32,
// so stored points do not depend on the order of float roundings.
inline float StoreF32(long double value) {
    return static_cast<float>(value);
}

// The mechanical states a newly placed element starts in: the rod fully in, the spool in position
// 1, the button or sensor released, the memory reset, the sequencer before its first step.
inline constexpr std::int16_t kPlacedRodPosition = 2;
inline constexpr std::uint8_t kPlacedSpoolPosition = 1;
inline constexpr std::uint8_t kPlacedActuated = 1;
inline constexpr std::uint8_t kPlacedMemoryState = 1;
inline constexpr std::uint8_t kPlacedSequencerStep = 0;
// A power junction starts vented, a control junction with nothing propagated to it yet.
inline constexpr PressureState kPlacedPowerJunctionState = PressureState::Vented;
inline constexpr PressureState kPlacedControlJunctionState = PressureState::Undetermined;

int AddCylinder(Document& doc, CylinderKind kind, float x, float y);
int AddValve(Document& doc, ValveType type, ActuatorKind leftKind, ActuatorKind rightKind,
             std::uint8_t position, float x, float y);
int AddValveActuator(Document& doc, ActuatorKind kind, float x, float y);
int AddSignalDevice(Document& doc, SignalKind kind, std::uint8_t actuated, float x, float y);
int AddMemory(Document& doc, std::uint8_t state, float x, float y);
int AddSequencer(Document& doc, int steps, float x, float y);
int AddPowerSupply(Document& doc, float x, float y);
int AddControlSupply(Document& doc, float x, float y);
int AddPowerJunction(Document& doc, float x, float y);
int AddControlJunction(Document& doc, float x, float y);
// Records of these kinds start clean; the settings are stored as given (the commands that
// place them ask for one in range).
int AddTimeDelayValve(Document& doc, int delay, float x, float y);
int AddCounter(Document& doc, int preset, float x, float y);
int AddFlowControl(Document& doc, int throttle, float x, float y);
#ifdef ZARN_SCRATCH_KIND
int AddScratch(Document& doc, float x, float y);
void PlaceScratchPorts(ScratchRecord& r);  // port 1 on the left of the symbol
#endif

// "Remise à zéro": every element of the diagram back to the states placing it gives, the layout
// untouched. Mechanical states as above (a valve's actuator records with it); every port and line
// vented, as a cleared record holds them; junctions as their constructors set them.
void PutAtRest(Document& doc);

// Port points, as the constructors compute them from the reference point and the kind. Exposed
// so that readers of hand-written diagrams can fill in what was left out.
void PlaceCylinderPorts(CylinderRecord& r);
void PlaceValvePorts(ValveRecord& r);
void PlaceSignalDevicePorts(SignalDeviceRecord& r);
void PlaceMemoryPorts(MemoryRecord& r);
void PlaceSequencerPorts(SequencerRecord& r);
void PlaceTimeDelayValvePorts(TimeDelayValveRecord& r);
void PlaceCounterPorts(CounterRecord& r);
void PlaceFlowControlPorts(FlowControlRecord& r);
// Where AddValve puts the right actuator of a valve of this type at x.
float RightActuatorX(ValveType valveType, float x);

// A completed line, as the line tool leaves it: the record cleared to zeros (so LineState is
// vented on the control side too, until the next state reset), then its points (at most 11, more
// are cut), X and Y copied from the first point, and both ends.
struct LinePoint {
    float X = 0, Y = 0;
};
// A line end on port `port` of record `index` of the element table of `kind`.
LineEnd AttachedTo(ElementKind kind, int index, int port);
int AddPowerLine(Document& doc, std::span<const LinePoint> points, LineEnd origin, LineEnd end);
int AddControlLine(Document& doc, std::span<const LinePoint> points, LineEnd origin, LineEnd end);

// A text label: `cp1252` cut to 16 bytes, height factor 1 or 2.
int AddTextLabel(Document& doc, float x, float y, std::string_view cp1252, int heightFactor);

// Text labels hold at most 16 Windows-1252 bytes after a length byte.
void SetLabelText(TextLabelRecord& r, std::string_view cp1252);
std::string LabelText(const TextLabelRecord& r);  // Windows-1252 bytes, length clamped to 16

// The valve-actuator table. Actuator records of erased valves stay in the table; when a new valve
// needs two records and the table has no room, the records that no valve owns are reclaimed.
int UnownedValveActuatorCount(const Document& doc);
// Closes up the actuator table, keeping only records that a valve owns, and renumbers the valves'
// LeftActuator and RightActuator. Must not run while palette samples sit above the floors.
void ReclaimValveActuators(Document& doc);
// How many more valves (each with its two actuator records) can be added, reclaiming if need be.
int ValveRoom(const Document& doc);
inline bool ValveFits(const Document& doc) {
    return ValveRoom(doc) >= 1;
}

}  // namespace zarn
