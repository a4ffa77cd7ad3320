// Shifting the coordinate fields of records: what panning does to the whole diagram and moving
// does to one element. Each sum is formed in extended precision and rounded once to f32.
#pragma once

#include "document/document.h"

namespace zarn {

enum class Axis { X, Y };

// Every coordinate field of the record along one axis: the reference point and the port points;
// for lines, all eleven point slots but not X and Y, which record where the line was drawn from.
void ShiftRecord(CylinderRecord& r, Axis axis, float delta);
void ShiftRecord(ValveRecord& r, Axis axis, float delta);  // not its actuator records
void ShiftRecord(ValveActuatorRecord& r, Axis axis, float delta);
void ShiftRecord(LineRecord& r, Axis axis, float delta);
void ShiftRecord(SupplyRecord& r, Axis axis, float delta);
void ShiftRecord(SignalDeviceRecord& r, Axis axis, float delta);
void ShiftRecord(JunctionRecord& r, Axis axis, float delta);
void ShiftRecord(MemoryRecord& r, Axis axis, float delta);
void ShiftRecord(SequencerRecord& r, Axis axis, float delta);
void ShiftRecord(TextLabelRecord& r, Axis axis, float delta);
#ifdef ZARN_SCRATCH_KIND
void ShiftRecord(ScratchRecord& r, Axis axis, float delta);
#endif

// Both axes; an axis whose delta is zero is left alone, so that no stored -0 turns into +0.
template <typename Record>
void ShiftRecord(Record& r, float dx, float dy) {
    if (dx != 0) ShiftRecord(r, Axis::X, dx);
    if (dy != 0) ShiftRecord(r, Axis::Y, dy);
}

// Every record of every table, the actuator records left behind by erased valves included.
void ShiftDocument(Document& doc, Axis axis, float delta);

}  // namespace zarn
