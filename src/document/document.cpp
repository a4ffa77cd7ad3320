#include "document/document.h"

#include <cstdio>

namespace zarn {

void TableIndexFault(int number, int capacity) {
    std::fprintf(stderr, "zarn: record %d addressed in a table of %d slots\n", number, capacity);
    std::abort();
}

const char* TableKey(TableId id) {
    switch (id) {
        case TableId::Cylinders: return "cylinders";
        case TableId::Valves: return "valves";
        case TableId::ValveActuators: return "valveActuators";
        case TableId::PowerLines: return "powerLines";
        case TableId::ControlLines: return "controlLines";
        case TableId::PowerSupplies: return "powerSupplies";
        case TableId::SignalDevices: return "signalDevices";
        case TableId::ControlSupplies: return "controlSupplies";
        case TableId::PowerJunctions: return "powerJunctions";
        case TableId::ControlJunctions: return "controlJunctions";
        case TableId::Memories: return "memories";
        case TableId::Sequencers: return "sequencers";
        case TableId::TextLabels: return "textLabels";
    }
    return "?";
}

const char* TableNameFr(TableId id) {
    switch (id) {
        case TableId::Cylinders: return "vérins";
        case TableId::Valves: return "distributeurs";
        case TableId::ValveActuators: return "commandes de distributeur";
        case TableId::PowerLines: return "lignes de puissance";
        case TableId::ControlLines: return "lignes de commande";
        case TableId::PowerSupplies: return "alimentations de puissance";
        case TableId::SignalDevices: return "organes de signal";
        case TableId::ControlSupplies: return "alimentations de commande";
        case TableId::PowerJunctions: return "jonctions de puissance";
        case TableId::ControlJunctions: return "jonctions de commande";
        case TableId::Memories: return "mémoires";
        case TableId::Sequencers: return "séquenceurs";
        case TableId::TextLabels: return "textes";
    }
    return "?";
}

void ClearDocument(Document& doc) {
    doc.ForEachTable([](auto& table, TableId) {
        table.Count = 0;
        table.PickFloor = 0;
    });
    for (LineRecord& line : doc.PowerLines.Slots) {
        line.LineState = Vented;
        line.Origin.EndKind = kNotAttached;
        line.End.EndKind = kNotAttached;
    }
    for (LineRecord& line : doc.ControlLines.Slots) {
        line.LineState = Undetermined;
        line.Origin.EndKind = kNotAttached;
        line.End.EndKind = kNotAttached;
    }
    for (ValveRecord& valve : doc.Valves.Slots) {
        std::fill(std::begin(valve.PortState), std::end(valve.PortState), std::uint8_t{0});
    }
    for (SignalDeviceRecord& device : doc.SignalDevices.Slots) device.Actuated = 0;
}

}  // namespace zarn
