#include "document/removal.h"

#include <optional>

namespace zarn {

bool RemoveElement(Document& doc, ElementKind kind, int n) {
    const std::optional<TableId> id = TableOf(kind);
    if (!id) return false;
    bool removed = false;
    doc.ForEachTable([&](auto& table, TableId t) {
        if (t != *id || !table.Has(n)) return;
        // Only elements with ports take lines. A sound diagram has lines of one circuit only on
        // each kind, but a file may attach a line to the wrong circuit: both tables are searched
        // so that no end is left naming a record that has gone or moved.
        if (PortSlotsOf(kind).First <= PortSlotsOf(kind).Last) {
            DetachLines(doc.PowerLines, kind, n);
            DetachLines(doc.ControlLines, kind, n);
        }
        RemoveRecord(table, n);
        removed = true;
    });
    return removed;
}

}  // namespace zarn
