// Taking elements out of the document. Records are numbered from 1 without gaps, so removing one
// renumbers every record after it; the line ends are the only references that hold those
// numbers, and they are kept in step here. The valves' actuator numbers need no care: the
// actuator table is never closed up by a removal.
#pragma once

#include "document/document.h"

namespace zarn {

// Removes record `n` by closing the gap: the records after it move down one place, byte for
// byte, and the count drops by one. The slot above the new count keeps a stale copy that nothing
// reads. A number that names no record removes nothing.
template <typename Record, int Capacity>
void RemoveRecord(Table<Record, Capacity>& table, int n) {
    if (!table.Has(n)) return;
    for (int i = n + 1; i <= table.Count; ++i)
        table[i - 1] = table[i];
    --table.Count;
}

// Removes every line of `lines` with an end on record `n` of the element table of `kind`, and
// renumbers the ends on later records of that table so that they name the same records once
// record `n` is gone. Ends on other kinds are left alone.
template <int Capacity>
void DetachLines(Table<LineRecord, Capacity>& lines, ElementKind kind, int n) {
    int j = 1;
    while (j <= lines.Count) {
        bool attached = false;
        for (LineEnd* end : {&lines[j].Origin, &lines[j].End}) {
            if (end->EndKind != kind) continue;
            if (end->EndIndex == n)
                attached = true;
            else if (end->EndIndex > n)
                --end->EndIndex;
        }
        // The next line moves into number j and is examined in turn.
        if (attached)
            RemoveRecord(lines, j);
        else
            ++j;
    }
}

// Removes element `n` of `kind` (a component, supply, junction, line or text label) with every
// line that ends on it. A valve leaves its two actuator records behind. False, and nothing
// changed, when (kind, n) names no record.
bool RemoveElement(Document& doc, ElementKind kind, int n);

}  // namespace zarn
