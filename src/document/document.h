// The document: fixed-capacity tables of records, numbered from 1; the thirteen of the file's
// fixed part first, then those of the kinds stored in its extension section.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "document/kinds/counter_record.h"
#include "document/kinds/flow_control_record.h"
#include "document/kinds/time_delay_valve_record.h"
#include "document/records.h"
#ifdef ZARN_SCRATCH_KIND
#include "document/kinds/scratch_record.h"
#endif

namespace zarn {

[[noreturn]] void TableIndexFault(int number, int capacity);

template <typename Record, int Capacity>
struct Table {
    static_assert(std::is_trivially_copyable_v<Record>);
    static constexpr int kCapacity = Capacity;
    using RecordType = Record;

    std::int16_t Count = 0;
    // Only records numbered above the floor can be picked; the palette raises it while shown.
    std::int16_t PickFloor = 0;
    std::array<Record, Capacity> Slots{};

    // Record `number` (1-based). Any slot up to the capacity may be addressed, since constructors
    // fill slot Count + 1 before counting it; beyond the capacity is a programming fault.
    Record& operator[](int number) {
        if (number < 1 || number > Capacity) TableIndexFault(number, Capacity);
        return Slots[static_cast<std::size_t>(number - 1)];
    }
    const Record& operator[](int number) const {
        if (number < 1 || number > Capacity) TableIndexFault(number, Capacity);
        return Slots[static_cast<std::size_t>(number - 1)];
    }

    // True when `number` names a record in use: what every stored reference must be checked with.
    bool Has(int number) const { return number >= 1 && number <= Count; }
    bool IsFull() const { return Count >= Capacity; }
    int Room() const { return Capacity - Count; }

    Record* begin() { return Slots.data(); }
    Record* end() { return Slots.data() + Count; }
    const Record* begin() const { return Slots.data(); }
    const Record* end() const { return Slots.data() + Count; }
};

struct Document {
    Table<CylinderRecord, 30> Cylinders;
    Table<ValveRecord, 35> Valves;
    Table<ValveActuatorRecord, 70> ValveActuators;
    Table<PowerLineRecord, 100> PowerLines;
    Table<ControlLineRecord, 200> ControlLines;
    Table<PowerSupplyRecord, 50> PowerSupplies;
    Table<SignalDeviceRecord, 60> SignalDevices;
    Table<ControlSupplyRecord, 50> ControlSupplies;
    Table<PowerJunctionRecord, 50> PowerJunctions;
    Table<ControlJunctionRecord, 50> ControlJunctions;
    Table<MemoryRecord, 20> Memories;
    Table<SequencerRecord, 5> Sequencers;
    Table<TextLabelRecord, 80> TextLabels;
    Table<TimeDelayValveRecord, 20> TimeDelayValves;
    Table<CounterRecord, 20> Counters;
    Table<FlowControlRecord, 40> FlowControls;
#ifdef ZARN_SCRATCH_KIND
    Table<ScratchRecord, 10> Scratches;
#endif

    // Calls f(table, id) for every table, in TableId order.
    template <typename F>
    void ForEachTable(F&& f);
    template <typename F>
    void ForEachTable(F&& f) const;
};

// The thirteen tables of the file's fixed part in file order, the position of each being its
// TableId.
inline constexpr std::tuple kFileTables{
    &Document::Cylinders,        &Document::Valves,          &Document::ValveActuators,
    &Document::PowerLines,       &Document::ControlLines,    &Document::PowerSupplies,
    &Document::SignalDevices,    &Document::ControlSupplies, &Document::PowerJunctions,
    &Document::ControlJunctions, &Document::Memories,        &Document::Sequencers,
    &Document::TextLabels,
};
static_assert(std::tuple_size_v<decltype(kFileTables)> == kFileTableCount);

// The tables of the kinds added since, stored in the file's extension section, in TableId order
// after the thirteen.
inline constexpr std::tuple kExtensionTables{
    &Document::TimeDelayValves,
    &Document::Counters,
    &Document::FlowControls,
#ifdef ZARN_SCRATCH_KIND
    &Document::Scratches,
#endif
};

// Every table, the position of each being its TableId: the one list that every walk over the
// whole document goes through.
inline constexpr auto kDocumentTables = std::tuple_cat(kFileTables, kExtensionTables);
static_assert(std::tuple_size_v<decltype(kDocumentTables)> == kTableCount);

namespace detail {
template <typename F, std::size_t... I>
constexpr void ForEachTableMemberAt(F& f, std::index_sequence<I...>) {
    (f(std::get<I>(kDocumentTables), static_cast<TableId>(I)), ...);
}
}  // namespace detail

// Calls f(member, id) for each table's member pointer, in TableId order.
template <typename F>
constexpr void ForEachTableMember(F&& f) {
    detail::ForEachTableMemberAt(f, std::make_index_sequence<kTableCount>{});
}
// The same for the thirteen tables of the file's fixed part only.
template <typename F>
constexpr void ForEachFileTableMember(F&& f) {
    detail::ForEachTableMemberAt(f, std::make_index_sequence<kFileTableCount>{});
}

template <typename F>
void Document::ForEachTable(F&& f) {
    ForEachTableMember([this, &f](auto member, TableId id) { f(this->*member, id); });
}
template <typename F>
void Document::ForEachTable(F&& f) const {
    ForEachTableMember([this, &f](auto member, TableId id) { f(this->*member, id); });
}

// Calls f(table, id) for the thirteen tables of the file's fixed part, in file order.
template <typename F>
void ForEachFileTable(Document& doc, F&& f) {
    ForEachFileTableMember([&doc, &f](auto member, TableId id) { f(doc.*member, id); });
}
template <typename F>
void ForEachFileTable(const Document& doc, F&& f) {
    ForEachFileTableMember([&doc, &f](auto member, TableId id) { f(doc.*member, id); });
}

// The document and the state that travels with it.
struct DocumentState {
    Document Doc;
    bool Modified = false;
    std::string DocumentPath;
};

// Empties the document: counts and floors to 0, and the clean values of the line, valve and
// signal-device slots.
void ClearDocument(Document& doc);

}  // namespace zarn
