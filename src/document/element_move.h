// Moving one element of the diagram: its record, a valve's actuator symbols, and the lines that
// end on it, stretched so that they still meet it and stay orthogonal where their shape allows.
#pragma once

#include <optional>

#include "document/document.h"

namespace zarn {

struct Displacement {
    float Dx = 0, Dy = 0;
};

// The displacement that brings the reference point of element `n` of `kind` to (x, y).
// Components (cylinders, valves, signal devices, memories, sequencers) land there exactly;
// supplies, junctions and text labels move by whole units from their reference point rounded to
// the nearest integer (halves to even), so they keep the fractional part they had. Nothing for
// lines, for other kinds, and for a record that does not exist.
std::optional<Displacement> DisplacementTo(const Document& doc, ElementKind kind, int n, float x,
                                           float y);

enum class LineSide { Origin, End };

// Moves one end point of the line by `d` and adjusts the point next to it so that the two
// segments at that end keep their directions: a corner slides with the end, the middle point of
// a straight run becomes a corner. A shape that is none of these (a diagonal segment) keeps its
// points, and the end no longer meets what it is attached to. A two-point line first gains a
// middle point halfway along. Lines with fewer than two points, which only a file can hold, are
// left alone. True when the record changed.
bool StretchLineEnd(LineRecord& line, LineSide side, Displacement d);

// Stretches every line of `lines` at each end it has on record `n` of the element table of
// `kind`, the origin first. True when a line changed.
template <int Capacity>
bool FollowLineEnds(Table<LineRecord, Capacity>& lines, ElementKind kind, int n, Displacement d) {
    bool changed = false;
    for (LineRecord& line : lines) {
        if (line.Origin.EndKind == kind && line.Origin.EndIndex == n)
            changed = StretchLineEnd(line, LineSide::Origin, d) || changed;
        if (line.End.EndKind == kind && line.End.EndIndex == n)
            changed = StretchLineEnd(line, LineSide::End, d) || changed;
    }
    return changed;
}

// Moves element `n` of `kind` by `d`: every coordinate field of its record, for a valve the two
// actuator records it names, and the lines of both circuits that end on it. Lines are not moved
// on their own. True when the document changed; nothing changes for a record that does not
// exist or a displacement that is not a finite number.
bool MoveElementBy(Document& doc, ElementKind kind, int n, Displacement d);

}  // namespace zarn
