// Any diagram that loads goes through a script of erasures, moves and placements taken from the
// input, as the editing tools make them, without stepping outside a table; and when every line
// end named an existing record before, every one still does after each operation.
// The input: one byte giving the number of operations (0 to 15), four bytes per operation, then
// the diagram.
#include <array>

#include "document/constructors.h"
#include "document/element_move.h"
#include "document/removal.h"
#include "fuzz_support.h"

using namespace zarn;

namespace {

constexpr std::array kKinds = {
    ElementKind::Cylinder,      ElementKind::Valve,         ElementKind::PowerLine,
    ElementKind::ControlLine,   ElementKind::PowerSupply,   ElementKind::SignalDevice,
    ElementKind::ControlSupply, ElementKind::PowerJunction, ElementKind::ControlJunction,
    ElementKind::Memory,        ElementKind::Sequencer,     ElementKind::TextLabel,
};

int CountOf(const Document& doc, TableId wanted) {
    int count = -1;
    doc.ForEachTable([&](const auto& table, TableId id) {
        if (id == wanted) count = table.Count;
    });
    return count;
}

// Every end of every line is attached to nothing or to an existing record of a kind that takes
// lines. An end naming a line or a label is damage of its own, which the checker reports and
// which the editing tools leave as it stands.
bool EndsNameRecords(const Document& doc) {
    bool sound = true;
    const auto check = [&](const LineEnd& end) {
        if (end.EndKind == ElementKind::Nothing) return;
        const auto table = TableOf(end.EndKind);
        const PortSlots ports = PortSlotsOf(end.EndKind);
        if (!table || ports.First > ports.Last || end.EndIndex < 1 ||
            end.EndIndex > CountOf(doc, *table))
            sound = false;
    };
    for (int i = 1; i <= doc.PowerLines.Count; ++i) {
        check(doc.PowerLines[i].Origin);
        check(doc.PowerLines[i].End);
    }
    for (int i = 1; i <= doc.ControlLines.Count; ++i) {
        check(doc.ControlLines[i].Origin);
        check(doc.ControlLines[i].End);
    }
    return sound;
}

// A placement as the palette makes it, where the table has room.
void Place(Document& doc, std::uint8_t what, float x, float y) {
    switch (what % 6) {
        case 0:
            if (!doc.Cylinders.IsFull()) AddCylinder(doc, CylinderKind(what / 6 % 8), x, y);
            break;
        case 1:
            if (!doc.Valves.IsFull() && ValveRoom(doc) >= 1)
                AddValve(doc, ValveType(what / 6 % 7), ActuatorKind::PushButton,
                         ActuatorKind::Spring, 1, x, y);
            break;
        case 2:
            if (!doc.SignalDevices.IsFull())
                AddSignalDevice(doc, SignalKind(what / 6 % 10), 1, x, y);
            break;
        case 3:
            if (!doc.Memories.IsFull()) AddMemory(doc, 1, x, y);
            break;
        case 4:
            if (!doc.Sequencers.IsFull()) AddSequencer(doc, 2 + what / 6 % 7, x, y);
            break;
        default:
            if (!doc.PowerSupplies.IsFull()) AddPowerSupply(doc, x, y);
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const int operations = data[0] % 16;
    const std::size_t script = 1 + 4 * static_cast<std::size_t>(operations);
    if (size < script) return 0;
    auto doc = fuzz::LoadInput(data + script, size - script);
    if (!doc) return 0;
    const bool sound = EndsNameRecords(*doc);
    for (int op = 0; op < operations; ++op) {
        const std::uint8_t* o = data + 1 + 4 * op;
        const ElementKind kind = kKinds[o[1] % kKinds.size()];
        const int n = o[2] % 64;
        switch (o[0] % 3) {
            case 0:
                RemoveElement(*doc, kind, n);
                break;
            case 1:
                MoveElementBy(*doc, kind, n,
                              Displacement{float(o[3] & 0x0F) * 7 - 50, float(o[3] >> 4) * 5 - 40});
                break;
            default:
                Place(*doc, o[1], float(o[2]) * 4, float(o[3]) * 3);
                break;
        }
        if (sound && !EndsNameRecords(*doc)) fuzz::Broken();
    }
    return 0;
}
