/*
 * Adds a delta to the coordinate fields of records along one axis. Three templates cover the
 * layouts that occur: a reference point alone, a reference point with ports, or bare point arrays.
 * Each ShiftRecord overload picks the template that fits its record, and ShiftDocument relies on
 * overload resolution to reach the right one for the rows of each table.
 */
#include "document/coordinates.h"

namespace zarn {

namespace {

void Shift(float& v, float d) {
    // Casting v promotes d as well, so the only narrowing is the final conversion back to float.
    v = static_cast<float>(static_cast<long double>(v) + d);
}

template <std::size_t N>
void ShiftEach(float (&values)[N], float d) {
    for (float& v : values)
        Shift(v, d);
}

template <typename R>
void ShiftReference(R& r, Axis axis, float d) {
    // Both branches are lvalues of one type, so Shift receives the record's own field and not a
    // temporary.
    Shift(axis == Axis::X ? r.X : r.Y, d);
}

template <typename R>
void ShiftWithPorts(R& r, Axis axis, float d) {
    ShiftReference(r, axis, d);
    ShiftEach(axis == Axis::X ? r.PortX : r.PortY, d);
}

}  // namespace

void ShiftRecord(CylinderRecord& r, Axis axis, float d) {
    ShiftWithPorts(r, axis, d);
}
void ShiftRecord(ValveRecord& r, Axis axis, float d) {
    ShiftWithPorts(r, axis, d);
}
void ShiftRecord(ValveActuatorRecord& r, Axis axis, float d) {
    ShiftReference(r, axis, d);
}
void ShiftRecord(LineRecord& r, Axis axis, float d) {
    ShiftEach(axis == Axis::X ? r.PointX : r.PointY, d);
}
void ShiftRecord(SupplyRecord& r, Axis axis, float d) {
    ShiftReference(r, axis, d);
}
void ShiftRecord(SignalDeviceRecord& r, Axis axis, float d) {
    ShiftWithPorts(r, axis, d);
}
void ShiftRecord(JunctionRecord& r, Axis axis, float d) {
    ShiftReference(r, axis, d);
}
void ShiftRecord(MemoryRecord& r, Axis axis, float d) {
    ShiftWithPorts(r, axis, d);
}
void ShiftRecord(SequencerRecord& r, Axis axis, float d) {
    ShiftWithPorts(r, axis, d);
}
void ShiftRecord(TextLabelRecord& r, Axis axis, float d) {
    ShiftReference(r, axis, d);
}
#ifdef ZARN_SCRATCH_KIND
void ShiftRecord(ScratchRecord& r, Axis axis, float d) {
    ShiftWithPorts(r, axis, d);
}
#endif

void ShiftDocument(Document& doc, Axis axis, float delta) {
    doc.ForEachTable([axis, delta](auto& table, TableId) {
        // There is no zero test here, unlike the two-axis template: a delta of +0 still turns a
        // stored -0 into +0.
        for (auto& r : table)
            ShiftRecord(r, axis, delta);
    });
}

}  // namespace zarn
