// Every kind of element, one row a table in TableId order, and the questions asked of them. A kind
// added to the program adds its file beside this one and its row here; the lists of kinds that
// behaviour follows (drawing, picking, the passes of a step) are checked against these rows with
// NamesEveryKind, so that a list that leaves the new kind out does not compile.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>

#include "document/kinds/control_junction.h"
#include "document/kinds/control_line.h"
#include "document/kinds/control_supply.h"
#include "document/kinds/counter.h"
#include "document/kinds/cylinder.h"
#include "document/kinds/flow_control.h"
#include "document/kinds/kind_row.h"
#include "document/kinds/memory.h"
#include "document/kinds/power_junction.h"
#include "document/kinds/power_line.h"
#include "document/kinds/power_supply.h"
#include "document/kinds/scratch.h"
#include "document/kinds/sequencer.h"
#include "document/kinds/signal_device.h"
#include "document/kinds/text_label.h"
#include "document/kinds/time_delay_valve.h"
#include "document/kinds/valve.h"

namespace zarn {

inline constexpr std::array<KindRow, kTableCount> kKindRows{
    kCylinderRow,      kValveRow,           kValveActuatorRow, kPowerLineRow,
    kControlLineRow,   kPowerSupplyRow,     kSignalDeviceRow,  kControlSupplyRow,
    kPowerJunctionRow, kControlJunctionRow, kMemoryRow,        kSequencerRow,
    kTextLabelRow,     kTimeDelayValveRow,  kCounterRow,       kFlowControlRow,
#ifdef ZARN_SCRATCH_KIND
    kScratchRow,
#endif
};

namespace detail {
constexpr bool RowsFollowTheTables() {
    for (std::size_t i = 0; i < kKindRows.size(); ++i)
        if (static_cast<std::size_t>(kKindRows[i].Table) != i) return false;
    return true;
}
constexpr bool EveryKindHasOneTable() {
    for (std::size_t i = 0; i < kKindRows.size(); ++i)
        for (std::size_t j = i + 1; j < kKindRows.size(); ++j)
            if (kKindRows[i].Kind == kKindRows[j].Kind && kKindRows[i].Kind != ElementKind::Nothing)
                return false;
    return true;
}
}  // namespace detail
static_assert(detail::RowsFollowTheTables(), "kKindRows: one row a table, in TableId order");
static_assert(detail::EveryKindHasOneTable(), "kKindRows: a kind has one table");

constexpr const KindRow& RowOf(TableId table) {
    return kKindRows[static_cast<std::size_t>(table)];
}

// Where a kind's row is in kKindRows; -1 for Nothing, the clock and the codes no kind has. The
// checks below run in static_asserts and stay clear of pointers: GCC's null-pointer sanitizer
// keeps a comparison of an address with null out of constant expressions.
constexpr int KindRowIndex(ElementKind kind) {
    if (kind == ElementKind::Nothing) return -1;
    for (std::size_t i = 0; i < kKindRows.size(); ++i)
        if (kKindRows[i].Kind == kind) return static_cast<int>(i);
    return -1;
}

// Each code's row index (-1 where none), for the lookups made at run time.
inline constexpr auto kKindRowByCode = [] {
    std::array<std::int8_t, 256> byCode{};
    for (std::size_t code = 0; code < byCode.size(); ++code)
        byCode[code] = static_cast<std::int8_t>(KindRowIndex(static_cast<ElementKind>(code)));
    return byCode;
}();

// The row of a kind, or null for Nothing, the clock and the codes no kind has.
inline const KindRow* FindKindRow(ElementKind kind) {
    const int i = kKindRowByCode[CodeOf(kind)];
    return i < 0 ? nullptr : &kKindRows[static_cast<std::size_t>(i)];
}

// The row of a kind that has one, at compile time.
template <ElementKind Kind>
constexpr const KindRow& kRowOfKind = kKindRows[static_cast<std::size_t>(KindRowIndex(Kind))];

// Whether `kind` has a row of which `has` holds.
template <typename Has>
constexpr bool RowOfKindHas(ElementKind kind, Has has) {
    const int i = KindRowIndex(kind);
    return i >= 0 && has(kKindRows[static_cast<std::size_t>(i)]);
}

// The table member of a kind, at compile time: doc.*TableOfKind<ElementKind::Valve> is doc.Valves.
template <ElementKind Kind>
inline constexpr auto TableOfKind =
    std::get<static_cast<std::size_t>(kRowOfKind<Kind>.Table)>(kDocumentTables);

// A kind as a type, for overloads that each kind's rule provides: a kind added without its own
// overload is a compile error where a list reaches it.
template <ElementKind Kind>
using KindTag = std::integral_constant<ElementKind, Kind>;

// The kind of an entry of a list: the entry itself, or its Kind member.
constexpr ElementKind KindIn(ElementKind kind) {
    return kind;
}
template <typename Entry>
constexpr ElementKind KindIn(const Entry& entry) {
    return entry.Kind;
}

// True when `list` names, once each, every kind whose row `needs`, and no other kind. What each
// list of kinds that behaviour follows is checked with.
template <typename List, typename Needs>
constexpr bool NamesEveryKind(const List& list, Needs needs) {
    for (const KindRow& row : kKindRows) {
        if (row.Kind == ElementKind::Nothing) continue;
        int named = 0;
        for (const auto& entry : list)
            named += KindIn(entry) == row.Kind ? 1 : 0;
        if (named != (needs(row) ? 1 : 0)) return false;
    }
    for (const auto& entry : list)
        if (KindRowIndex(KindIn(entry)) < 0) return false;
    return true;
}

// Calls f(KindTag<K>{}, entry) for each entry of `List`, K being its kind, in order.
template <const auto& List, typename F>
constexpr void ForEachKindOf(F&& f) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (f(KindTag<KindIn(List[I])>{}, List[I]), ...);
    }
    (std::make_index_sequence<std::size(List)>{});
}

}  // namespace zarn
