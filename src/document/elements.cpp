#include "document/elements.h"

#include "document/document.h"

namespace zarn {

std::optional<TableId> TableOf(ElementKind kind) {
    switch (kind) {
        case ElementKind::Cylinder:
            return TableId::Cylinders;
        case ElementKind::Valve:
            return TableId::Valves;
        case ElementKind::PowerSupply:
            return TableId::PowerSupplies;
        case ElementKind::ControlSupply:
            return TableId::ControlSupplies;
        case ElementKind::PowerLine:
            return TableId::PowerLines;
        case ElementKind::SignalDevice:
            return TableId::SignalDevices;
        case ElementKind::ControlLine:
            return TableId::ControlLines;
        case ElementKind::PowerJunction:
            return TableId::PowerJunctions;
        case ElementKind::ControlJunction:
            return TableId::ControlJunctions;
        case ElementKind::Memory:
            return TableId::Memories;
        case ElementKind::Sequencer:
            return TableId::Sequencers;
        case ElementKind::TextLabel:
            return TableId::TextLabels;
        default:
            return std::nullopt;
    }
}

ElementKind KindOfTable(TableId table) {
    switch (table) {
        case TableId::Cylinders:
            return ElementKind::Cylinder;
        case TableId::Valves:
            return ElementKind::Valve;
        case TableId::ValveActuators:
            return ElementKind::Nothing;
        case TableId::PowerLines:
            return ElementKind::PowerLine;
        case TableId::ControlLines:
            return ElementKind::ControlLine;
        case TableId::PowerSupplies:
            return ElementKind::PowerSupply;
        case TableId::SignalDevices:
            return ElementKind::SignalDevice;
        case TableId::ControlSupplies:
            return ElementKind::ControlSupply;
        case TableId::PowerJunctions:
            return ElementKind::PowerJunction;
        case TableId::ControlJunctions:
            return ElementKind::ControlJunction;
        case TableId::Memories:
            return ElementKind::Memory;
        case TableId::Sequencers:
            return ElementKind::Sequencer;
        case TableId::TextLabels:
            return ElementKind::TextLabel;
    }
    return ElementKind::Nothing;
}

bool IsLineEndCode(int code) {
    if (code < 0 || code > 255) return false;
    const auto kind = static_cast<ElementKind>(code);
    return kind == ElementKind::Nothing || TableOf(kind).has_value();
}

const char* TableKey(TableId id) {
    switch (id) {
        case TableId::Cylinders:
            return "cylinders";
        case TableId::Valves:
            return "valves";
        case TableId::ValveActuators:
            return "valveActuators";
        case TableId::PowerLines:
            return "powerLines";
        case TableId::ControlLines:
            return "controlLines";
        case TableId::PowerSupplies:
            return "powerSupplies";
        case TableId::SignalDevices:
            return "signalDevices";
        case TableId::ControlSupplies:
            return "controlSupplies";
        case TableId::PowerJunctions:
            return "powerJunctions";
        case TableId::ControlJunctions:
            return "controlJunctions";
        case TableId::Memories:
            return "memories";
        case TableId::Sequencers:
            return "sequencers";
        case TableId::TextLabels:
            return "textLabels";
    }
    return "?";
}

const char* TableNameFr(TableId id) {
    switch (id) {
        case TableId::Cylinders:
            return "vérins";
        case TableId::Valves:
            return "distributeurs";
        case TableId::ValveActuators:
            return "commandes de distributeur";
        case TableId::PowerLines:
            return "lignes de puissance";
        case TableId::ControlLines:
            return "lignes de commande";
        case TableId::PowerSupplies:
            return "alimentations de puissance";
        case TableId::SignalDevices:
            return "organes de signal";
        case TableId::ControlSupplies:
            return "alimentations de commande";
        case TableId::PowerJunctions:
            return "jonctions de puissance";
        case TableId::ControlJunctions:
            return "jonctions de commande";
        case TableId::Memories:
            return "mémoires";
        case TableId::Sequencers:
            return "séquenceurs";
        case TableId::TextLabels:
            return "textes";
    }
    return "?";
}

const char* ElementNameFr(TableId id) {
    switch (id) {
        case TableId::Cylinders:
            return "vérin";
        case TableId::Valves:
            return "distributeur";
        case TableId::ValveActuators:
            return "commande de distributeur";
        case TableId::PowerLines:
            return "ligne de puissance";
        case TableId::ControlLines:
            return "ligne de commande";
        case TableId::PowerSupplies:
            return "alimentation de puissance";
        case TableId::SignalDevices:
            return "organe de signal";
        case TableId::ControlSupplies:
            return "alimentation de commande";
        case TableId::PowerJunctions:
            return "jonction de puissance";
        case TableId::ControlJunctions:
            return "jonction de commande";
        case TableId::Memories:
            return "mémoire";
        case TableId::Sequencers:
            return "séquenceur";
        case TableId::TextLabels:
            return "texte";
    }
    return "?";
}

PortSlots PortSlotsOf(ElementKind kind) {
    switch (kind) {
        case ElementKind::Cylinder:
            return {CylinderRecord::kFirstPort, CylinderRecord::kLastPort};
        case ElementKind::Valve:
            return {ValveRecord::kFirstPort, ValveRecord::kLastPort};
        case ElementKind::SignalDevice:
            return {SignalDeviceRecord::kFirstPort, SignalDeviceRecord::kLastPort};
        case ElementKind::Memory:
            return {MemoryRecord::kFirstPort, MemoryRecord::kLastPort};
        case ElementKind::Sequencer:
            return {SequencerRecord::kFirstPort, SequencerRecord::kLastPort};
        case ElementKind::PowerSupply:
        case ElementKind::ControlSupply:
        case ElementKind::PowerJunction:
        case ElementKind::ControlJunction:
            return {0, 0};
        default:
            return {};
    }
}

std::optional<Circuit> PortCircuit(ElementKind kind, int port) {
    if (!PortSlotsOf(kind).Contains(port)) return std::nullopt;
    switch (kind) {
        case ElementKind::Cylinder:
        case ElementKind::PowerSupply:
        case ElementKind::PowerJunction:
            return Circuit::Power;
        case ElementKind::Valve:
            return port <= 0 ? Circuit::Control : Circuit::Power;
        default:
            return Circuit::Control;
    }
}

int MaxPortState(ElementKind kind, int port) {
    switch (kind) {
        case ElementKind::Valve:
            return port <= 0 ? 1 : 3;
        case ElementKind::Memory:
        case ElementKind::Sequencer:
            return 1;
        default:
            return 3;
    }
}

bool CylinderPortTakesLine(CylinderKind kind, int port) {
    if (kind == CylinderKind::SpringReturn) return port == 1;
    if (kind == CylinderKind::SpringExtend) return port == 2;
    return port == 1 || port == 2;
}

bool ValvePneumaticPortExists(ValveType type, int port) {
    switch (type) {
        case ValveType::V32:
            return port == 1 || port == 2 || port == 4;
        case ValveType::V42:
        case ValveType::V43:
            return port >= 1 && port <= 4;
        case ValveType::V52:
        case ValveType::V53:
            return port >= 1 && port <= 5;
        case ValveType::V22Closed:
        case ValveType::V22Open:
            return port == 1 || port == 4;
        default:
            return false;
    }
}

bool SequencerPortInUse(int stepCount, int port) {
    using Q = SequencerRecord;
    if (port >= Q::kStepOneOutputPort && port <= Q::kLastPort) return true;
    const int step = port > Q::kMaxSteps ? port - Q::kMaxSteps : port;
    return port >= Q::kFirstPort && port <= Q::StepOutputPort(Q::kMaxSteps) && step <= stepCount;
}

bool PortTakesLine(const Document& doc, const LineEnd& end, Circuit circuit) {
    const int n = end.EndIndex, p = end.EndPort;
    if (PortCircuit(end.EndKind, p) != circuit) return false;
    switch (end.EndKind) {
        case ElementKind::PowerSupply:
            return doc.PowerSupplies.Has(n);
        case ElementKind::PowerJunction:
            return doc.PowerJunctions.Has(n);
        case ElementKind::ControlSupply:
            return doc.ControlSupplies.Has(n);
        case ElementKind::ControlJunction:
            return doc.ControlJunctions.Has(n);
        case ElementKind::Cylinder:
            return doc.Cylinders.Has(n) && CylinderPortTakesLine(doc.Cylinders[n].CylinderKind, p);
        case ElementKind::Valve:
            return doc.Valves.Has(n) && (circuit == Circuit::Control ||
                                         ValvePneumaticPortExists(doc.Valves[n].ValveType, p));
        case ElementKind::SignalDevice:
            return doc.SignalDevices.Has(n);
        case ElementKind::Memory:
            return doc.Memories.Has(n);
        case ElementKind::Sequencer:
            return doc.Sequencers.Has(n) && SequencerPortInUse(doc.Sequencers[n].StepCount, p);
        default:
            return false;
    }
}

namespace {

template <typename TableT>
std::optional<PortPoint> RecordPort(const TableT& table, int index, int port) {
    using R = typename TableT::RecordType;
    if (!table.Has(index) || !R::HasPort(port)) return std::nullopt;
    return PortPoint{table[index].PortXAt(port), table[index].PortYAt(port)};
}

template <typename TableT>
std::optional<PortPoint> ReferencePort(const TableT& table, int index, int port) {
    if (!table.Has(index) || port != 0) return std::nullopt;
    return PortPoint{table[index].X, table[index].Y};
}

}  // namespace

std::optional<PortPoint> PortPosition(const Document& doc, ElementKind kind, int index, int port) {
    switch (kind) {
        case ElementKind::Cylinder:
            return RecordPort(doc.Cylinders, index, port);
        case ElementKind::Valve:
            return RecordPort(doc.Valves, index, port);
        case ElementKind::SignalDevice:
            return RecordPort(doc.SignalDevices, index, port);
        case ElementKind::Memory:
            return RecordPort(doc.Memories, index, port);
        case ElementKind::Sequencer:
            return RecordPort(doc.Sequencers, index, port);
        case ElementKind::PowerSupply:
            return ReferencePort(doc.PowerSupplies, index, port);
        case ElementKind::ControlSupply:
            return ReferencePort(doc.ControlSupplies, index, port);
        case ElementKind::PowerJunction:
            return ReferencePort(doc.PowerJunctions, index, port);
        case ElementKind::ControlJunction:
            return ReferencePort(doc.ControlJunctions, index, port);
        default:
            return std::nullopt;
    }
}

}  // namespace zarn
