/*
 * Appends records to the tables of a Document and works out where their ports lie, then hands back
 * record numbers that count from 1. An Add function takes a slot through Append, stores position
 * and kind, and only then calls the matching Place function, which reads those fields. A valve
 * also takes two records of the actuator table and refers to them by number, so compacting that
 * table has to rewrite the valves as well. The same file returns a whole diagram to its starting
 * states and converts label text to and from its length-prefixed form.
 */
#include "document/constructors.h"

#include <algorithm>
#include <vector>

namespace zarn {

namespace {

using LD = long double;

// Takes the slot just past the last record: with Count at 4, number becomes 5 and Count follows.
// The slot is not cleared here, so a caller either sets each field it depends on or assigns an
// empty record first.
template <typename TableT>
typename TableT::RecordType& Append(TableT& table, int& number) {
    number = table.Count + 1;
    auto& r = table[number];  // stops the program beyond the capacity
    table.Count = static_cast<std::int16_t>(number);
    return r;
}

}  // namespace

// A vertical cylinder swaps the two axes and reverses the long one: the distances along the body
// are subtracted from Y, which grows downwards, so its ports run upwards from the reference point.
// The off-axis distance is added in both orientations.
void PlaceCylinderPorts(CylinderRecord& r) {
    if (r.CylinderKind == CylinderKind::Vertical) {
        r.PortX[0] = StoreF32(LD(r.X) + kCylinderPortOffAxis);
        r.PortY[0] = StoreF32(LD(r.Y) - kCylinderPort1Along);
        r.PortX[1] = StoreF32(LD(r.X) + kCylinderPortOffAxis);
        r.PortY[1] = StoreF32(LD(r.Y) - kCylinderPort2Along);
    } else {
        r.PortX[0] = StoreF32(LD(r.X) + kCylinderPort1Along);
        r.PortY[0] = StoreF32(LD(r.Y) + kCylinderPortOffAxis);
        r.PortX[1] = StoreF32(LD(r.X) + kCylinderPort2Along);
        r.PortY[1] = StoreF32(LD(r.Y) + kCylinderPortOffAxis);
    }
}

// Fills the slots -1 to 5, with -1 and 0 at the two ends, on the height of the reference point. A
// three-position valve has these ends 36 further out on both sides. A V52 at (100, 50) gets port
// -1 at (82, 50), port 0 at (226, 50), port 1 at (154, 68) and port 5 at (143.2, 68).
void PlaceValvePorts(ValveRecord& r) {
    const LD x = r.X, y = r.Y;
    const bool three = IsThreePosition(r.ValveType);
    auto set = [&r](int port, LD px, LD py) {
        r.PortXAt(port) = StoreF32(px);
        r.PortYAt(port) = StoreF32(py);
    };
    set(-1, three ? x - 54 : x - 18, y);
    set(0, three ? x + 162 : x + 126, y);
    set(2, x + 64.8L, y + 18);
    set(3, x + 64.8L, y - 18);
    set(4, x + 43.2L, y - 18);
    // Ports 1 and 5 trade places between the two families: port 1 is at x + 43.2 on the 3/2 and
    // 4/x kinds, and at x + 54 on the 5/x kinds. ValveType must therefore be stored before the
    // ports are placed.
    switch (r.ValveType) {
        case ValveType::V32:
        case ValveType::V42:
        case ValveType::V43:
            set(1, x + 43.2L, y + 18);
            set(5, x + 54, y + 18);
            break;
        case ValveType::V52:
        case ValveType::V53:
            set(1, x + 54, y + 18);
            set(5, x + 43.2L, y + 18);
            break;
        // These kinds overwrite the port 4 point set above, moving it from x + 43.2 to x + 54,
        // opposite port 1. Ports 1 and 5 share one point here, so a position alone does not tell
        // them apart.
        case ValveType::V22Closed:
        case ValveType::V22Open:
            set(1, x + 54, y + 18);
            set(5, x + 54, y + 18);
            set(4, x + 54, y - 18);
            break;
        default:
            // Unknown types (from damaged files) keep the points computed above; ports 1 and 5
            // are placed as on a 3/2 so that every slot holds a point near the symbol.
            set(1, x + 43.2L, y + 18);
            set(5, x + 54, y + 18);
            break;
    }
}

// At x = 100 this gives 172, or 208 for a three-position valve. Port 0 from PlaceValvePorts lies
// 54 to the right of the result in both cases, so the two sets of offsets have to change together.
float RightActuatorX(ValveType valveType, float x) {
    return StoreF32(LD(x) + (IsThreePosition(valveType) ? 108 : 72));
}

// The vertical roller is the general layout turned a quarter turn anticlockwise about the
// reference point: an offset (dx, dy) becomes (dy, -dx), so (-12, 30) becomes (30, 12). Logic
// cells have their own layout, with ports 0 and 1 on the left and port 2 on the right.
void PlaceSignalDevicePorts(SignalDeviceRecord& r) {
    const LD x = r.X, y = r.Y;
    LD px[3], py[3];
    if (r.SignalKind == SignalKind::RollerVertical) {
        px[0] = x + 30, py[0] = y + 12;
        px[1] = x + 42, py[1] = y + 12;
        px[2] = x + 42, py[2] = y - 12;
    } else if (IsLogicCell(r.SignalKind)) {
        px[0] = x - 18, py[0] = y + 6;
        px[1] = x - 18, py[1] = y + 18;
        px[2] = x + 18, py[2] = y + 18;
    } else {
        px[0] = x - 12, py[0] = y + 30;
        px[1] = x - 12, py[1] = y + 42;
        px[2] = x + 12, py[2] = y + 42;
    }
    for (int i = 0; i < 3; ++i) {
        r.PortX[i] = StoreF32(px[i]);
        r.PortY[i] = StoreF32(py[i]);
    }
}

// PlaceCounterPorts repeats these offsets for its count, reset, output and supply ports, so a
// change made here alone would end the match between the two symbols.
void PlaceMemoryPorts(MemoryRecord& r) {
    const LD x = r.X, y = r.Y;
    using M = MemoryRecord;
    r.PortXAt(M::kSetPort) = StoreF32(x - 36), r.PortYAt(M::kSetPort) = StoreF32(y + 7.2L);
    r.PortXAt(M::kResetPort) = StoreF32(x - 36), r.PortYAt(M::kResetPort) = StoreF32(y + 21.6L);
    r.PortXAt(M::kOutputPort) = StoreF32(x + 36), r.PortYAt(M::kOutputPort) = StoreF32(y + 7.2L);
    r.PortXAt(M::kSupplyPort) = StoreF32(x), r.PortYAt(M::kSupplyPort) = StoreF32(y + 36);
}

// StepCount must be set beforehand, since the two ports at the right end depend on it. The step
// ports are placed for all kMaxSteps, not just the steps in use, so their slots hold defined
// points whatever the count.
void PlaceSequencerPorts(SequencerRecord& r) {
    using Q = SequencerRecord;
    constexpr LD kPitch = 43.2L;
    const LD x = r.X, y = r.Y;
    for (int i = 1; i <= Q::kMaxSteps; ++i) {
        // Step 1 falls at x + 32.4 and step 2 at x + 75.6, one pitch further. The transition port
        // and the output port of a step share this abscissa, one below the symbol's reference line
        // and one above.
        const float px = StoreF32(x + (LD(i) - 0.25L) * kPitch);
        r.PortXAt(Q::TransitionPort(i)) = px;
        r.PortXAt(Q::StepOutputPort(i)) = px;
        r.PortYAt(Q::TransitionPort(i)) = StoreF32(y + 32.4L);
        r.PortYAt(Q::StepOutputPort(i)) = StoreF32(y - 32.4L);
    }
    // The step-1 output, reset, supply and start, down the left side.
    for (int i = Q::kStepOneOutputPort; i <= Q::kStartPort; ++i) {
        r.PortXAt(i) = StoreF32(x - 10.8L);
        // The four ports are 8.64 apart and centred on y: the offsets are -12.96, -4.32, 4.32 and
        // 12.96. This relies on their port numbers being consecutive.
        r.PortYAt(i) = StoreF32(y + LD(i - Q::kStepOneOutputPort + 1) * 8.64L - 21.6L);
    }
    // One pitch beyond the port of the last step: with 4 steps, x + 205.2. The heights below are
    // copied from the left-hand ports, so this part has to follow the loop that sets them.
    const float endX = StoreF32(x + (LD(r.StepCount) + 0.75L) * kPitch);
    r.PortXAt(Q::kUndrivenPort) = endX;
    r.PortXAt(Q::kEndOfCyclePort) = endX;
    r.PortYAt(Q::kUndrivenPort) = r.PortYAt(Q::kStepOneOutputPort);
    r.PortYAt(Q::kEndOfCyclePort) = r.PortYAt(Q::kStartPort);
}

int AddCylinder(Document& doc, CylinderKind kind, float x, float y) {
    int n;
    auto& r = Append(doc.Cylinders, n);
    r.X = x, r.Y = y;
    r.RodPosition = kPlacedRodPosition;
    r.CylinderKind = kind;
    PlaceCylinderPorts(r);
    return n;
}

// SpoolPosition is not set here and keeps what the slot held; AddValve writes it straight after
// the call.
int AddValveActuator(Document& doc, ActuatorKind kind, float x, float y) {
    int n;
    auto& r = Append(doc.ValveActuators, n);
    r.X = x, r.Y = y;
    r.ActuatorKind = kind;
    return n;
}

// The spool position is written to three records, the valve and its two actuators, so that they
// start in agreement. The caller should have checked ValveFits: if reclaiming does not free two
// actuator records, Append stops the program.
int AddValve(Document& doc, ValveType type, ActuatorKind leftKind, ActuatorKind rightKind,
             std::uint8_t position, float x, float y) {
    // Done before the new valve is counted. Its slot may still hold old actuator numbers, and once
    // counted these could pass for ownership and keep records that no valve needs.
    if (doc.ValveActuators.Room() < 2) ReclaimValveActuators(doc);
    int n;
    auto& r = Append(doc.Valves, n);
    r.X = x, r.Y = y;
    r.ValveType = type;
    r.SpoolPosition = position;
    PlaceValvePorts(r);

    const int left = AddValveActuator(doc, leftKind, x, y);
    doc.ValveActuators[left].SpoolPosition = position;
    r.LeftActuatorKind = leftKind;
    r.LeftActuator = static_cast<std::int16_t>(left);

    const int right = AddValveActuator(doc, rightKind, RightActuatorX(type, x), y);
    doc.ValveActuators[right].SpoolPosition = position;
    r.RightActuatorKind = rightKind;
    r.RightActuator = static_cast<std::int16_t>(right);
    return n;
}

int AddSignalDevice(Document& doc, SignalKind kind, std::uint8_t actuated, float x, float y) {
    int n;
    auto& r = Append(doc.SignalDevices, n);
    r.X = x, r.Y = y;
    r.SignalKind = kind;
    r.Actuated = actuated;
    PlaceSignalDevicePorts(r);
    return n;
}

int AddMemory(Document& doc, std::uint8_t state, float x, float y) {
    int n;
    auto& r = Append(doc.Memories, n);
    r.X = x, r.Y = y;
    r.MemoryState = state;
    PlaceMemoryPorts(r);
    return n;
}

// The command on the left of the pilot's throttle; the supply under the valve's box at rest, the
// output over it.
void PlaceTimeDelayValvePorts(TimeDelayValveRecord& r) {
    using T = TimeDelayValveRecord;
    const LD x = r.X, y = r.Y;
    r.PortXAt(T::kCommandPort) = StoreF32(x - 80), r.PortYAt(T::kCommandPort) = r.Y;
    r.PortXAt(T::kSupplyPort) = StoreF32(x + 54), r.PortYAt(T::kSupplyPort) = StoreF32(y + 30);
    r.PortXAt(T::kOutputPort) = StoreF32(x + 54), r.PortYAt(T::kOutputPort) = StoreF32(y - 30);
}

// Where a memory has its set, reset, output and supply.
void PlaceCounterPorts(CounterRecord& r) {
    using C = CounterRecord;
    const LD x = r.X, y = r.Y;
    r.PortXAt(C::kCountPort) = StoreF32(x - 36), r.PortYAt(C::kCountPort) = StoreF32(y + 7.2L);
    r.PortXAt(C::kResetPort) = StoreF32(x - 36), r.PortYAt(C::kResetPort) = StoreF32(y + 21.6L);
    r.PortXAt(C::kOutputPort) = StoreF32(x + 36), r.PortYAt(C::kOutputPort) = StoreF32(y + 7.2L);
    r.PortXAt(C::kSupplyPort) = r.X, r.PortYAt(C::kSupplyPort) = StoreF32(y + 36);
}

// Upright: the valve's side below, the cylinder's above.
void PlaceFlowControlPorts(FlowControlRecord& r) {
    using F = FlowControlRecord;
    const LD y = r.Y;
    r.PortXAt(F::kValvePort) = r.X, r.PortYAt(F::kValvePort) = StoreF32(y + 30);
    r.PortXAt(F::kCylinderPort) = r.X, r.PortYAt(F::kCylinderPort) = StoreF32(y - 30);
}

// A clean record of a kind with a setting, at (x, y), its setting stored and its ports placed.
template <typename TableT, typename Field>
int AddWithSetting(TableT& table, Field TableT::RecordType::*setting, int value, float x, float y,
                   void (*place)(typename TableT::RecordType&)) {
    // Field is deduced from the member pointer, so one body serves settings of different integer
    // types. The value is cast without a range check and must already fit the field. Clearing the
    // record first also resets its running state, such as elapsed time or count.
    int n;
    auto& r = Append(table, n);
    r = typename TableT::RecordType{};
    r.X = x, r.Y = y;
    r.*setting = static_cast<Field>(value);
    place(r);
    return n;
}

int AddTimeDelayValve(Document& doc, int delay, float x, float y) {
    return AddWithSetting(doc.TimeDelayValves, &TimeDelayValveRecord::Delay, delay, x, y,
                          PlaceTimeDelayValvePorts);
}

int AddCounter(Document& doc, int preset, float x, float y) {
    return AddWithSetting(doc.Counters, &CounterRecord::Preset, preset, x, y, PlaceCounterPorts);
}

int AddFlowControl(Document& doc, int throttle, float x, float y) {
    return AddWithSetting(doc.FlowControls, &FlowControlRecord::Throttle, throttle, x, y,
                          PlaceFlowControlPorts);
}

#ifdef ZARN_SCRATCH_KIND
void PlaceScratchPorts(ScratchRecord& r) {
    r.PortXAt(1) = StoreF32(r.X - 18.0L), r.PortYAt(1) = r.Y;
}

int AddScratch(Document& doc, float x, float y) {
    int n;
    auto& r = Append(doc.Scratches, n);
    r.X = x, r.Y = y;
    r.PortStateAt(1) = PressureState::Vented;
    PlaceScratchPorts(r);
    return n;
}
#endif

// The step count is stored in one byte, and before the ports are placed, because
// PlaceSequencerPorts uses it to find the right-hand end of the symbol.
int AddSequencer(Document& doc, int steps, float x, float y) {
    int n;
    auto& r = Append(doc.Sequencers, n);
    r.X = x, r.Y = y;
    r.StepCount = static_cast<std::uint8_t>(steps);
    r.CurrentStep = kPlacedSequencerStep;
    PlaceSequencerPorts(r);
    return n;
}

namespace {

// The state "Remise à zéro" gives a record, besides venting its ports: one overload a record
// type and none for any type, so that a kind added without its own does not build.
void AtRest(CylinderRecord& r, TableId) {
    r.RodPosition = kPlacedRodPosition;
}
void AtRest(ValveRecord& r, TableId) {
    r.SpoolPosition = kPlacedSpoolPosition;
}
// Unowned actuator records too: a valve placed later may not reclaim them.
void AtRest(ValveActuatorRecord& r, TableId) {
    r.SpoolPosition = kPlacedSpoolPosition;
}
void AtRest(LineRecord& r, TableId) {
    r.LineState = PressureState::Vented;
}
void AtRest(SupplyRecord&, TableId) {}
void AtRest(SignalDeviceRecord& r, TableId) {
    r.Actuated = kPlacedActuated;
}
// Power and control junctions share one record type, so the overload alone cannot tell them apart;
// the table they come from decides the state.
void AtRest(JunctionRecord& r, TableId table) {
    r.JunctionState = table == TableId::ControlJunctions ? kPlacedControlJunctionState
                                                         : kPlacedPowerJunctionState;
}
void AtRest(MemoryRecord& r, TableId) {
    r.MemoryState = kPlacedMemoryState;
}
void AtRest(SequencerRecord& r, TableId) {
    r.CurrentStep = kPlacedSequencerStep;
}
void AtRest(TextLabelRecord&, TableId) {}
// Only the running value goes back to zero. Delay is a setting and stays, as do Preset in a
// counter and Throttle in a flow control.
void AtRest(TimeDelayValveRecord& r, TableId) {
    r.Elapsed = 0;
}
void AtRest(CounterRecord& r, TableId) {
    r.Count = 0;
    r.LastInput = 0;
}
void AtRest(FlowControlRecord& r, TableId) {
    r.Progress = 0;
}
#ifdef ZARN_SCRATCH_KIND
void AtRest(ScratchRecord&, TableId) {}
#endif

}  // namespace

// Visits the records of each table, whose type selects the AtRest overload at compile time. The
// requires test lets record types without a PortState array through the same code, their ports
// step simply dropping out. Positions, settings and connections are not written.
void PutAtRest(Document& doc) {
    doc.ForEachTable([](auto& table, TableId id) {
        for (auto& r : table) {
            AtRest(r, id);
            if constexpr (requires { r.PortState; })
                std::fill(std::begin(r.PortState), std::end(r.PortState), PressureState::Vented);
        }
    });
}

int AddPowerSupply(Document& doc, float x, float y) {
    int n;
    auto& r = Append(doc.PowerSupplies, n);
    r.X = x, r.Y = y;
    return n;
}

int AddControlSupply(Document& doc, float x, float y) {
    int n;
    auto& r = Append(doc.ControlSupplies, n);
    r.X = x, r.Y = y;
    return n;
}

int AddPowerJunction(Document& doc, float x, float y) {
    int n;
    auto& r = Append(doc.PowerJunctions, n);
    r.X = x, r.Y = y;
    // Set explicitly because the slot is not cleared: a reused one could still hold the state of
    // an earlier junction.
    r.JunctionState = kPlacedPowerJunctionState;
    return n;
}

int AddControlJunction(Document& doc, float x, float y) {
    int n;
    auto& r = Append(doc.ControlJunctions, n);
    r.X = x, r.Y = y;
    r.JunctionState = kPlacedControlJunctionState;
    return n;
}

namespace {

// With 14 points given, the first 11 are stored and PointCount is 11. With none, PointCount is 0
// and X and Y take the zeros of the cleared record, so reading the first point is still defined.
template <typename TableT>
int AppendLine(TableT& table, std::span<const LinePoint> points, LineEnd origin, LineEnd end) {
    int n;
    auto& r = Append(table, n);
    r = LineRecord{};
    const std::size_t count = std::min<std::size_t>(points.size(), LineRecord::kMaxPoints);
    for (std::size_t k = 0; k < count; ++k) {
        r.PointX[k] = points[k].X;
        r.PointY[k] = points[k].Y;
    }
    r.PointCount = static_cast<std::int16_t>(count);
    r.X = r.PointX[0];
    r.Y = r.PointY[0];
    r.Origin = origin;
    r.End = end;
    return n;
}

}  // namespace

LineEnd AttachedTo(ElementKind kind, int index, int port) {
    LineEnd e;
    e.EndKind = kind;
    e.EndIndex = static_cast<std::int16_t>(index);
    e.EndPort = static_cast<std::int16_t>(port);
    return e;
}

int AddPowerLine(Document& doc, std::span<const LinePoint> points, LineEnd origin, LineEnd end) {
    return AppendLine(doc.PowerLines, points, origin, end);
}

int AddControlLine(Document& doc, std::span<const LinePoint> points, LineEnd origin, LineEnd end) {
    return AppendLine(doc.ControlLines, points, origin, end);
}

int AddTextLabel(Document& doc, float x, float y, std::string_view cp1252, int heightFactor) {
    int n;
    auto& r = Append(doc.TextLabels, n);
    r = TextLabelRecord{};
    r.X = x, r.Y = y;
    r.HeightFactor = heightFactor;
    SetLabelText(r, cp1252);
    return n;
}

// The text "AB" is stored as the length 2, the two letters, then zeros; a text of 20 bytes keeps
// its first 16. The array is zeroed before the copy so that a shorter text leaves no trailing
// bytes of the old one, which also means the argument must not be a view into this same record.
void SetLabelText(TextLabelRecord& r, std::string_view cp1252) {
    const std::size_t n = std::min<std::size_t>(cp1252.size(), TextLabelRecord::kMaxLength);
    std::fill(std::begin(r.Text), std::end(r.Text), std::uint8_t{0});
    r.Text[0] = static_cast<std::uint8_t>(n);
    std::copy_n(cp1252.begin(), n, r.Text + 1);
}

std::string LabelText(const TextLabelRecord& r) {
    // The length byte can hold up to 255, so it is limited before use to keep the read inside the
    // text array.
    const std::size_t n = std::min<std::size_t>(r.Text[0], TextLabelRecord::kMaxLength);
    return std::string(reinterpret_cast<const char*>(r.Text + 1), n);
}

namespace {

// owner[k] is true when actuator record k + 1 is named by some valve.
std::vector<bool> OwnedActuators(const Document& doc) {
    std::vector<bool> owned(static_cast<std::size_t>(doc.ValveActuators.Count), false);
    for (const ValveRecord& v : doc.Valves) {
        for (int ref : {int(v.LeftActuator), int(v.RightActuator)}) {
            // A reference that names no existing record is skipped, which keeps the index inside
            // the vector. A record named more than once is simply marked again.
            if (doc.ValveActuators.Has(ref)) owned[static_cast<std::size_t>(ref - 1)] = true;
        }
    }
    return owned;
}

}  // namespace

int UnownedValveActuatorCount(const Document& doc) {
    const auto owned = OwnedActuators(doc);
    return static_cast<int>(std::count(owned.begin(), owned.end(), false));
}

// With five records of which 1, 3 and 4 are owned, these become 1, 2 and 3, and renumber holds 1,
// 0, 2, 3, 0; a valve that named record 4 now names 3. Actuator numbers held anywhere else are out
// of date after the call.
void ReclaimValveActuators(Document& doc) {
    const auto owned = OwnedActuators(doc);
    std::vector<std::int16_t> renumber(owned.size(), 0);
    int kept = 0;
    for (std::size_t k = 0; k < owned.size(); ++k) {
        if (!owned[k]) continue;
        ++kept;
        // The target number never exceeds the source number, so the copy can run in place, going
        // upwards, without overwriting a record still to be read. The relative order is kept.
        doc.ValveActuators[kept] = doc.ValveActuators[static_cast<int>(k) + 1];
        renumber[k] = static_cast<std::int16_t>(kept);
    }
    for (ValveRecord& v : doc.Valves) {
        for (std::int16_t* ref : {&v.LeftActuator, &v.RightActuator}) {
            // Every reference inside the table was marked as owned, so it finds a number other
            // than 0 here. One outside the table is left as it stands.
            if (*ref >= 1 && *ref <= static_cast<int>(renumber.size()))
                *ref = renumber[static_cast<std::size_t>(*ref - 1)];
        }
    }
    // The slots beyond the new count are not cleared; Append later hands them out with their old
    // contents.
    doc.ValveActuators.Count = static_cast<std::int16_t>(kept);
}

// Only counts, without reclaiming anything; AddValve does that when it needs to. With 1 free
// actuator slot and 4 unowned records, 5 / 2 gives 2 valves, provided the valve table itself has
// room for them.
int ValveRoom(const Document& doc) {
    const int actuators = doc.ValveActuators.Room() + UnownedValveActuatorCount(doc);
    return std::min(doc.Valves.Room(), actuators / 2);
}

}  // namespace zarn
