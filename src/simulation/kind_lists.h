// The checks that a list of entries naming kinds (the loops of the passes, the resets, the rows
// of the phase diagram...) holds every kind its rows say it must: used in static_asserts, so
// that a kind added to the registry and left out of a list does not build.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>

#include "document/kinds/registry.h"

namespace zarn {

// Calls f(std::integral_constant<std::size_t, I>{}) for each entry I of `List`, in order: each
// entry is then a constant, so that the call through it is a direct one.
template <const auto& List, typename F>
constexpr void ForEachEntry(F&& f) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (f(std::integral_constant<std::size_t, I>{}), ...);
    }
    (std::make_index_sequence<std::size(List)>{});
}

// The kind of the lines of a circuit. (Kept here until the rows of the lines say which circuit
// they belong to.)
constexpr ElementKind LineKindOf(Circuit circuit) {
    return circuit == Circuit::Control ? ElementKind::ControlLine : ElementKind::PowerLine;
}

// True when the lists together name every kind with ports on `circuit` at least once, and each
// names only such kinds and the circuit's lines: what a circuit's loops are checked with, where a
// kind has several loops.
template <typename... Lists>
constexpr bool CoversCircuit(Circuit circuit, const Lists&... lists) {
    const auto allowed = [circuit](ElementKind kind) {
        return kind == LineKindOf(circuit) || RowOfKindHas(kind, [circuit](const KindRow& row) {
                   return row.HasPortsOn(circuit);
               });
    };
    bool onlyThose = true;
    const auto check = [&](const auto& list) {
        for (const auto& entry : list)
            onlyThose = onlyThose && allowed(entry.Kind);
    };
    (check(lists), ...);
    for (const KindRow& row : kKindRows) {
        if (row.Kind == ElementKind::Nothing || !row.HasPortsOn(circuit)) continue;
        bool named = false;
        const auto find = [&](const auto& list) {
            for (const auto& entry : list)
                named = named || entry.Kind == row.Kind;
        };
        (find(lists), ...);
        if (!named) return false;
    }
    return onlyThose;
}

// True when two lists name the same kinds, each as many times as it likes.
template <typename A, std::size_t N, typename B, std::size_t M>
constexpr bool SameKinds(const A (&a)[N], const B (&b)[M]) {
    const auto in = [](ElementKind kind, const auto& list) {
        for (const auto& entry : list)
            if (entry.Kind == kind) return true;
        return false;
    };
    for (const A& entry : a)
        if (!in(entry.Kind, b)) return false;
    for (const B& entry : b)
        if (!in(entry.Kind, a)) return false;
    return true;
}

// Whether a kind's records hold a pressure state that a step clears: every kind with ports (a
// supply's list entry says it holds none) and the lines.
constexpr bool HoldsPressure(const KindRow& row) {
    return !row.Ports[0].IsEmpty() || row.Shape == Shape::Line;
}

}  // namespace zarn
