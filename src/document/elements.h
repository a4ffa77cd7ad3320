// Everything the program knows about a kind of element: its codes, its table, its French name,
// which ports it has, which circuit each port takes and where each port sits. Tools, drawers,
// the codecs, the checker and the simulation ask here rather than compare bare numbers.
#pragma once

#include <cstdint>
#include <optional>

namespace zarn {

struct Document;
struct LineEnd;

// The codes are stored in records and files: every value below is part of the file format.
// A byte read from a damaged file may hold any value, so every switch over them keeps a default.

// What a pick returns and what a line end names. 9, 12 and 20 are the pick loop's request modes,
// 18 and 19 belong to the position prompt, 2 and 13 are not assigned. 21 and above are the kinds
// stored in the file's extension section, which older readers do not know.
enum class ElementKind : std::uint8_t {
    Cylinder = 0,
    Valve = 1,
    PowerSupply = 3,
    ControlSupply = 4,
    PowerLine = 5,
    Nothing = 6,  // a cancelled pick; a line end attached to nothing
    SignalDevice = 7,
    ControlLine = 8,
    PowerJunction = 10,
    ControlJunction = 11,
    Clock = 14,  // the execution clock, offered by the pick loop while a run waits
    Memory = 15,
    Sequencer = 16,
    TextLabel = 17,
    TimeDelayValve = 21,
    Counter = 22,
    FlowControl = 23,
    PaletteCaption = 250,  // the palette's caption that turns its page, while the palette is shown
#ifdef ZARN_SCRATCH_KIND
    Scratch = 30,  // a build-time proof that a new kind reaches every list; never shipped
#endif
};

// The centre of the execution clock's face, in diagram units.
inline constexpr float kClockX = 20, kClockY = 30;

// The pressure of a line, a junction or a port. In the control circuit 1 is a signal; pilot,
// memory and sequencer ports only ever hold 0 or 1.
enum class PressureState : std::uint8_t {
    Vented = 0,
    Pressure = 1,
    Undetermined = 2,  // control circuit: nothing propagated to it yet
    Blocked = 3,       // power circuit: shut off by a closed valve port
};

enum class CylinderKind : std::uint8_t {
    DoubleActingExhaustMark = 0,  // double-acting body, exhaust mark on port 2
    SpringReturn = 1,             // single-acting; only port 1 takes a line
    SpringExtend = 2,             // single-acting; only port 2 takes a line
    DoubleActing = 3,
    ThroughRod = 4,
    Cushioned = 5,
    CushionedThroughRod = 6,
    Vertical = 7,  // double-acting, rod pointing up
};
inline constexpr int kCylinderKindCount = 8;

// ---- Cylinder geometry ----
// Measured from the anchor (X, Y), the middle of the cap wall, along the rod (towards +X, or −Y
// on a vertical cylinder): the barrel is kBarrelLength long and 2 × kBarrelHalfWidth wide; each
// rod position moves the piston, which is kRodStep thick, by kRodStep. At position p the rod end
// spans from (p − 1) × kRodStep + kRodEndBack to (p − 1) × kRodStep + kRodTip. Ports 1 and 2
// stand kCylinderPort1Along and kCylinderPort2Along from the cap wall, kCylinderPortOffAxis off the
// axis (below a horizontal cylinder, right of a vertical one).
inline constexpr int kBarrelLength = 156;
inline constexpr int kBarrelHalfWidth = 21;
inline constexpr long double kRodStep = 15.6L;
inline constexpr long double kRodEndBack = kBarrelLength + kRodStep;
inline constexpr long double kRodTip = kBarrelLength + 2 * kRodStep;
static_assert(kRodEndBack == 171.6L && kRodTip == 187.2L);
inline constexpr long double kCylinderPort1Along = 7.8L, kCylinderPort2Along = 148.2L,
                             kCylinderPortOffAxis = 30.6L;

// The valve types, named by their ports/positions. 4/3 and 5/3 have three positions.
enum class ValveType : std::uint8_t {
    V32 = 0,
    V42 = 1,
    V52 = 2,
    V22Closed = 3,
    V22Open = 4,
    V43 = 5,
    V53 = 6,
};
inline constexpr int kValveTypeCount = 7;

enum class ActuatorKind : std::uint8_t {
    PushButton = 0,  // the only left actuator that lets a run switch the valve by a click
    None1 = 1,       // nothing drawn
    Spring = 2,
    None3 = 3,  // nothing drawn
    PilotLeft = 4,
    PilotRight = 5,
    Detent = 6,
};
inline constexpr int kActuatorKindCount = 7;

// Kinds 1, 2 and 5 are made by no command but may come from files; 2 and 5 are clicked during a
// run like push buttons.
enum class SignalKind : std::uint8_t {
    PushButton = 0,
    Unnamed1 = 1,
    Unnamed2 = 2,
    RollerHorizontal = 3,  // roller sensor for horizontal cylinders
    PushButtonDetent = 4,
    Unnamed5 = 5,
    And = 6,
    Or = 7,
    Inhibition = 8,  // port 1 and not port 2
    RollerVertical = 9,
};
inline constexpr int kSignalKindCount = 10;

// The stored byte of a code.
template <typename Code>
constexpr std::uint8_t CodeOf(Code code) {
    return static_cast<std::uint8_t>(code);
}

// The kinds driven by both ports, whose port 2 the line tool marks: the double-acting kinds but
// the one whose port 2 is an exhaust.
inline constexpr bool DrivenByBothPorts(CylinderKind kind) {
    return CodeOf(kind) >= CodeOf(CylinderKind::DoubleActing) &&
           CodeOf(kind) <= CodeOf(CylinderKind::Vertical);
}

inline constexpr bool IsThreePosition(ValveType type) {
    return type == ValveType::V43 || type == ValveType::V53;
}
// Spool positions 1..n: rest and switched, or centre and the two outer positions.
inline constexpr int SpoolPositionCount(ValveType type) {
    return IsThreePosition(type) ? 3 : 2;
}

inline constexpr bool IsPilot(ActuatorKind kind) {
    return kind == ActuatorKind::PilotLeft || kind == ActuatorKind::PilotRight;
}

inline constexpr bool IsRollerSensor(SignalKind kind) {
    return kind == SignalKind::RollerHorizontal || kind == SignalKind::RollerVertical;
}
inline constexpr bool IsLogicCell(SignalKind kind) {
    return kind == SignalKind::And || kind == SignalKind::Or || kind == SignalKind::Inhibition;
}
// The devices a user presses during a run.
inline constexpr bool IsClickedInRun(SignalKind kind) {
    return kind == SignalKind::PushButton || kind == SignalKind::Unnamed2 ||
           kind == SignalKind::PushButtonDetent || kind == SignalKind::Unnamed5;
}

// The tables: the thirteen of the file's fixed part, in file order, then those of the kinds added
// since, stored in the file's extension section.
enum class TableId : int {
    Cylinders = 0,
    Valves,
    ValveActuators,
    PowerLines,
    ControlLines,
    PowerSupplies,
    SignalDevices,
    ControlSupplies,
    PowerJunctions,
    ControlJunctions,
    Memories,
    Sequencers,
    TextLabels,
    TimeDelayValves,
    Counters,
    FlowControls,
#ifdef ZARN_SCRATCH_KIND
    Scratches,
#endif
};
// The fixed part of the file: these thirteen tables never change, in number, order or layout.
inline constexpr int kFileTableCount = 13;
#ifdef ZARN_SCRATCH_KIND
inline constexpr TableId kLastTable = TableId::Scratches;
#else
inline constexpr TableId kLastTable = TableId::FlowControls;
#endif
inline constexpr int kTableCount = static_cast<int>(kLastTable) + 1;
static_assert(static_cast<int>(TableId::TextLabels) + 1 == kFileTableCount);

// The table holding an element kind; nothing for Nothing, the clock and unassigned codes.
std::optional<TableId> TableOf(ElementKind kind);
// The element kind of a table's records; Nothing for the valve actuators, which are part of a
// valve.
ElementKind KindOfTable(TableId table);
// True for the codes a line end may hold: an element kind with a table, or Nothing.
bool IsLineEndCode(int code);

// The records in use in a table; whether record `index` of a kind's table is one of them (false
// for a kind without a table).
int RecordCount(const Document& doc, TableId table);
bool RecordExists(const Document& doc, ElementKind kind, int index);

const char* TableKey(TableId id);       // the JSON key: "cylinders", "valves", ...
const char* TableNameFr(TableId id);    // plural, for messages: "vérins", "distributeurs", ...
const char* ElementNameFr(TableId id);  // singular: "vérin", "ligne de commande", ...

// ---- Ports ----

enum class Circuit : std::uint8_t { Power, Control };

// The port slots a record of the kind has: cylinders 1..2, valves −1..5 (−1 and 0 the left and
// right pilots), signal devices 1..3, memories 1..4 (set, reset, output, supply), sequencers
// 1..22 (1-8 transitions and 9-16 outputs of steps 1-8, 17 step-1 output, 18 reset, 19 supply,
// 20 start, 21 never driven, 22 end of cycle); supplies and junctions have the one port 0 at
// their reference point; lines, labels and the rest have none (First > Last).
struct PortSlots {
    int First = 1, Last = 0;
    bool Contains(int port) const { return port >= First && port <= Last; }
};
PortSlots PortSlotsOf(ElementKind kind);

// The circuit whose lines a port slot takes: valve pilots and every port of signal devices,
// memories, sequencers, control supplies and control junctions take control lines; cylinder
// ports, the valves' ports 1 to 5, power supplies and power junctions take power lines. Nothing
// outside the kind's slots.
std::optional<Circuit> PortCircuit(ElementKind kind, int port);

// Which ports take a line, kind by kind (those of a sequencer's steps above its step count
// belong to no step and take none).
bool CylinderPortTakesLine(CylinderKind kind, int port);
bool ValvePneumaticPortExists(ValveType type, int port);
bool SequencerPortInUse(int stepCount, int port);

// The highest PressureState a port holds: valve pilots and the ports of memories and sequencers
// hold only 0 or 1.
int MaxPortState(ElementKind kind, int port);

// True when the end names an existing record whose port exists and takes a line of `circuit`.
bool PortTakesLine(const Document& doc, const LineEnd& end, Circuit circuit);

struct PortPoint {
    float X = 0, Y = 0;
};
// Where port `port` of record `index` sits; nothing when the record or the port slot does not
// exist.
std::optional<PortPoint> PortPosition(const Document& doc, ElementKind kind, int index, int port);

}  // namespace zarn
