// Shifting the coordinate fields of records: what panning does to the whole diagram and moving
// does to one element. Each sum is formed in extended precision and rounded once to f32.
#pragma once

#include "document/document.h"

namespace zarn {

enum class Axis { X, Y };

// Every coordinate field of the record along one axis: the reference point and the port points;
// for lines, all eleven point slots but not X and Y, which record where the line was drawn from.
// A valve's actuators are records of their own.
void ShiftRecord(LineRecord& r, Axis axis, float delta);

namespace detail {
void ShiftCoordinate(float& v, float delta);
}  // namespace detail

template <typename Record>
void ShiftRecord(Record& r, Axis axis, float delta) {
    detail::ShiftCoordinate(axis == Axis::X ? r.X : r.Y, delta);
    if constexpr (requires { r.PortX; })
        for (float& v : axis == Axis::X ? r.PortX : r.PortY)
            detail::ShiftCoordinate(v, delta);
}

// Both axes; an axis whose delta is zero is left alone, so that no stored -0 turns into +0.
template <typename Record>
void ShiftRecord(Record& r, float dx, float dy) {
    if (dx != 0) ShiftRecord(r, Axis::X, dx);
    if (dy != 0) ShiftRecord(r, Axis::Y, dy);
}

// Every record of every table, the actuator records left behind by erased valves included.
void ShiftDocument(Document& doc, Axis axis, float delta);

}  // namespace zarn
