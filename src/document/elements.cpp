/*
 * Answers questions about element kinds, tables and ports, mostly by looking up the kind's
 * registry row. Where the answer lies in the document, two arrays of functions, built at compile
 * time with one entry per table, turn a run-time TableId into access to a table of the right type.
 * A kind without a row, or an id outside the tables, gets an empty or neutral answer rather than a
 * fault.
 */
#include "document/elements.h"

#include <array>
#include <tuple>
#include <utility>

#include "document/document.h"
#include "document/kinds/registry.h"

namespace zarn {

namespace {

bool IsTable(TableId id) {
    return static_cast<int>(id) >= 0 && static_cast<int>(id) < kTableCount;
}

// Each table's count, by TableId.
constexpr auto kCountOf = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<std::int16_t (*)(const Document&), sizeof...(I)>{
        [](const Document& d) { return (d.*std::get<I>(kDocumentTables)).Count; }...};
}
(std::make_index_sequence<kTableCount>{});

// Where port `port` of record `index` of each table sits, by TableId.
template <typename TableT>
std::optional<PortPoint> PortOf(const TableT& table, PortPlacement placement, int index, int port) {
    using R = typename TableT::RecordType;
    // Must come before the indexing below: operator[] aborts on a number outside the capacity, and
    // accepts slots above Count that are not in use.
    if (!table.Has(index)) return std::nullopt;
    if (placement == PortPlacement::AtReference)
        return port == 0 ? std::optional(PortPoint{table[index].X, table[index].Y}) : std::nullopt;
    // Drops this branch at compile time for record types without HasPort, which need not have
    // PortXAt or PortYAt either.
    if constexpr (requires { R::HasPort(port); }) {
        if (placement == PortPlacement::InRecord && R::HasPort(port))
            return PortPoint{table[index].PortXAt(port), table[index].PortYAt(port)};
    }
    return std::nullopt;
}
constexpr auto kPortOf = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<std::optional<PortPoint> (*)(const Document&, int, int), sizeof...(I)>{
        [](const Document& d, int index, int port) {
            return PortOf(d.*std::get<I>(kDocumentTables), RowOf(static_cast<TableId>(I)).Placement,
                          index, port);
        }...};
}
(std::make_index_sequence<kTableCount>{});

}  // namespace

std::optional<TableId> TableOf(ElementKind kind) {
    if (const KindRow* row = FindKindRow(kind)) return row->Table;
    return std::nullopt;
}

ElementKind KindOfTable(TableId table) {
    return IsTable(table) ? RowOf(table).Kind : ElementKind::Nothing;
}

bool IsLineEndCode(int code) {
    // Tested before the cast, which would wrap a larger code into a byte: 256 would become 0 and
    // pass for a cylinder.
    if (code < 0 || code > 255) return false;
    const auto kind = static_cast<ElementKind>(code);
    return kind == ElementKind::Nothing || TableOf(kind).has_value();
}

const char* TableKey(TableId id) {
    return IsTable(id) ? RowOf(id).JsonKey : "?";
}

const char* TableNameFr(TableId id) {
    return IsTable(id) ? RowOf(id).NamesFr : "?";
}

const char* ElementNameFr(TableId id) {
    return IsTable(id) ? RowOf(id).NameFr : "?";
}

int RecordCount(const Document& doc, TableId table) {
    return IsTable(table) ? kCountOf[static_cast<std::size_t>(table)](doc) : 0;
}

bool RecordExists(const Document& doc, ElementKind kind, int index) {
    const KindRow* row = FindKindRow(kind);
    return row && index >= 1 && index <= RecordCount(doc, row->Table);
}

PortSlots PortSlotsOf(ElementKind kind) {
    const KindRow* row = FindKindRow(kind);
    return row ? row->Slots() : PortSlots{};
}

std::optional<Circuit> PortCircuit(ElementKind kind, int port) {
    const KindRow* row = FindKindRow(kind);
    const PortGroup* group = row ? row->GroupOf(port) : nullptr;
    if (!group) return std::nullopt;
    return group->On;
}

int MaxPortState(ElementKind kind, int port) {
    const KindRow* row = FindKindRow(kind);
    const PortGroup* group = row ? row->GroupOf(port) : nullptr;
    // A port in no group gets 3, PressureState::Blocked, the highest state there is.
    return group ? group->MaxState : 3;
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
    // Ports from the step-one output up belong to no numbered step, so the step count does not
    // matter to them.
    if (port >= Q::kStepOneOutputPort && port <= Q::kLastPort) return true;
    // Folds transitions and outputs onto their step: with 8 steps at most, port 12 gives step 4
    // and is in use from a step count of 4. Port 0 would give step 0, so the lower bound below is
    // what refuses it.
    const int step = port > Q::kMaxSteps ? port - Q::kMaxSteps : port;
    return port >= Q::kFirstPort && port <= Q::StepOutputPort(Q::kMaxSteps) && step <= stepCount;
}

bool PortTakesLine(const Document& doc, const LineEnd& end, Circuit circuit) {
    const int n = end.EndIndex, p = end.EndPort;
    const KindRow* row = FindKindRow(end.EndKind);
    const PortGroup* group = row ? row->GroupOf(p) : nullptr;
    // A group implies a row, so row may be dereferenced after the first test. The record number is
    // checked here so that PortInUse is called only for a record in use.
    if (!group || group->On != circuit || n < 1 || n > RecordCount(doc, row->Table)) return false;
    return !row->PortInUse || row->PortInUse(doc, n, p, circuit);
}

std::optional<PortPoint> PortPosition(const Document& doc, ElementKind kind, int index, int port) {
    const KindRow* row = FindKindRow(kind);
    if (!row || row->Placement == PortPlacement::None) return std::nullopt;
    return kPortOf[static_cast<std::size_t>(row->Table)](doc, index, port);
}

}  // namespace zarn
