// What the program knows of one kind of element, as one constant row: its codes, its table, its
// names, its ports and what a user and a run do with it. Each kind's row is in a file of its own
// beside this one; registry.h gathers them. Behaviour that depends on a record (a cylinder's
// kind, a valve's type, a sequencer's steps) is a function of the row; orders of behaviour
// (drawing, picking, the passes of a step) are lists of kinds in the layers that follow them,
// each checked against the rows by the compiler.
#pragma once

#include <array>
#include <cstdint>

#include "document/elements.h"

namespace zarn {

struct Document;

// What a record of the table is on the drawing.
enum class Shape : std::uint8_t {
    Element,  // a symbol at its reference point (X, Y), picked there
    Line,     // a line of points between two ends, picked by its first segment
    Part,     // part of another element's record (the valve actuators)
};

// Where the ports of a record sit.
enum class PortPlacement : std::uint8_t {
    None,         // no port
    InRecord,     // the record's PortX and PortY, slot by slot
    AtReference,  // the one port 0, at the element's reference point
};

// How "Déplacer" moves an element: by exactly the pointer's displacement, or by whole units.
enum class MoveRule : std::uint8_t { None, Exactly, ByWholeUnits };

// Consecutive port slots taking lines of one circuit, holding pressure states up to MaxState.
struct PortGroup {
    int First = 1, Last = 0;  // empty unless First <= Last
    Circuit On = Circuit::Power;
    int MaxState = 3;

    constexpr bool Contains(int port) const { return port >= First && port <= Last; }
    constexpr bool IsEmpty() const { return First > Last; }
};

struct KindRow {
    ElementKind Kind = ElementKind::Nothing;  // Nothing for a table of parts
    TableId Table{};
    const char* JsonKey = "";  // the table's key in the JSON form
    const char* NameFr = "";   // singular, in messages: "vérin"
    const char* NamesFr = "";  // plural: "vérins"
    zarn::Shape Shape = Shape::Element;
    PortPlacement Placement = PortPlacement::None;
    // The port slots, lowest first; an element's ports never belong to two circuits but the
    // valves', whose pilots are control ports and whose ports 1 to 5 are power ports.
    std::array<PortGroup, 2> Ports{};
    // Beyond its slot and circuit, whether port `port` of record `index`, which exists, takes a
    // line: a cylinder's kind, a valve's type, a sequencer's steps decide. Null: every slot does.
    bool (*PortInUse)(const Document& doc, int index, int port, Circuit circuit) = nullptr;
    MoveRule Move = MoveRule::None;
    // Offered on the palette of "Nouveau Composant": its samples are shown while the table holds
    // fewer records than this (room for the samples and the one placed after them); 0: never.
    int PaletteRoomBelow = 0;
    int PalettePage = 1;          // the page of "Nouveau Composant" its samples are on
    bool OperatedByHand = false;  // "Manoeuvrer" changes it
    // A run lets a click press it, and a held button hold it; ClickedRecord says which of its
    // records (null where none is).
    bool ClickedInRun = false;
    bool (*ClickedRecord)(const Document& doc, int index) = nullptr;
    bool ShownInPhases = false;  // has rows of its own in the phase diagram

    constexpr PortSlots Slots() const {
        if (Ports[0].IsEmpty()) return {};
        return {Ports[0].First, Ports[1].IsEmpty() ? Ports[0].Last : Ports[1].Last};
    }
    constexpr const PortGroup* GroupOf(int port) const {
        for (const PortGroup& g : Ports)
            if (g.Contains(port)) return &g;
        return nullptr;
    }
    constexpr bool HasPortsOn(Circuit circuit) const {
        for (const PortGroup& g : Ports)
            if (!g.IsEmpty() && g.On == circuit) return true;
        return false;
    }
};

}  // namespace zarn
