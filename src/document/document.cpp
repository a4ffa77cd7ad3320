/*
 * Resets a document in place by zeroing counts and restoring resting values in some slots, and
 * ends the program when a table is indexed outside its capacity.
 */
#include "document/document.h"

#include <cstdio>

namespace zarn {

void TableIndexFault(int number, int capacity) {
    std::fprintf(stderr, "zarn: record %d addressed in a table of %d slots\n", number, capacity);
    std::abort();
}

void ClearDocument(Document& doc) {
    doc.ForEachTable([](auto& table, TableId) {
        table.Count = 0;
        table.PickFloor = 0;
    });
    // Goes through Slots because iterating the table itself would stop at Count, which is already
    // 0 here.
    for (LineRecord& line : doc.PowerLines.Slots) {
        line.LineState = PressureState::Vented;
        line.Origin.EndKind = kNotAttached;
        line.End.EndKind = kNotAttached;
    }
    for (LineRecord& line : doc.ControlLines.Slots) {
        line.LineState = PressureState::Undetermined;
        line.Origin.EndKind = kNotAttached;
        line.End.EndKind = kNotAttached;
    }
    for (ValveRecord& valve : doc.Valves.Slots) {
        std::fill(std::begin(valve.PortState), std::end(valve.PortState), PressureState::Vented);
    }
    for (SignalDeviceRecord& device : doc.SignalDevices.Slots)
        device.Actuated = 0;
}

}  // namespace zarn
