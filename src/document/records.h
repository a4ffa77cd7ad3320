// The thirteen record types of a diagram. Each struct is the exact byte image of a record in a
// .zrw file (little-endian), so field order, widths and padding must never change.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "document/elements.h"

namespace zarn {

static_assert(std::endian::native == std::endian::little,
              "Records are stored as memory images of a little-endian machine");
static_assert(sizeof(float) == 4);

inline constexpr ElementKind kNotAttached = ElementKind::Nothing;

// The per-port arrays of a record, addressed by port number: ports run from First (1, or −1 on
// valves) to Last, while the arrays start at 0.
template <typename Record, int First, int Last>
struct PortAccess {
    static constexpr int kFirstPort = First, kLastPort = Last;
    static constexpr bool HasPort(int port) { return port >= First && port <= Last; }

    float& PortXAt(int port) { return Self().PortX[port - First]; }
    float& PortYAt(int port) { return Self().PortY[port - First]; }
    PressureState& PortStateAt(int port) { return Self().PortState[port - First]; }
    float PortXAt(int port) const { return Self().PortX[port - First]; }
    float PortYAt(int port) const { return Self().PortY[port - First]; }
    PressureState PortStateAt(int port) const { return Self().PortState[port - First]; }

  private:
    Record& Self() { return static_cast<Record&>(*this); }
    const Record& Self() const { return static_cast<const Record&>(*this); }
};

struct CylinderRecord : PortAccess<CylinderRecord, 1, 2> {
    float X = 0, Y = 0;
    std::int16_t RodPosition = 0;
    PressureState PortState[2] = {};
    float PortX[2] = {};
    float PortY[2] = {};
    zarn::CylinderKind CylinderKind{};
    std::uint8_t Padding[3] = {};
};

// Ports −1 (left pilot) and 0 (right pilot), then the pneumatic ports 1 to 5.
struct ValveRecord : PortAccess<ValveRecord, -1, 5> {
    float X = 0, Y = 0;
    PressureState PortState[7] = {};
    std::uint8_t Padding1 = 0;
    float PortX[7] = {};
    float PortY[7] = {};
    zarn::ActuatorKind LeftActuatorKind{};
    std::uint8_t Padding2 = 0;
    std::int16_t LeftActuator = 0;
    zarn::ActuatorKind RightActuatorKind{};
    std::uint8_t Padding3 = 0;
    std::int16_t RightActuator = 0;
    zarn::ValveType ValveType{};
    std::uint8_t SpoolPosition = 0;
    std::uint8_t Padding4[2] = {};
};

struct ValveActuatorRecord {
    float X = 0, Y = 0;
    std::uint8_t SpoolPosition = 0;
    zarn::ActuatorKind ActuatorKind{};
    std::uint8_t Padding[2] = {};
};

struct LineEnd {
    ElementKind EndKind = kNotAttached;
    std::uint8_t Padding = 0;
    std::int16_t EndIndex = 0;
    std::int16_t EndPort = 0;
};

// Power and control lines share this layout.
struct LineRecord {
    static constexpr int kMaxPoints = 11;

    float X = 0, Y = 0;
    std::int16_t PointCount = 0;
    std::uint8_t Padding1[2] = {};
    float PointX[kMaxPoints] = {};
    float PointY[kMaxPoints] = {};
    PressureState LineState{};
    std::uint8_t Padding2 = 0;
    LineEnd Origin;
    LineEnd End;
    std::uint8_t Padding3[2] = {};

    float& PointXAt(int point) { return PointX[point - 1]; }
    float& PointYAt(int point) { return PointY[point - 1]; }
    float PointXAt(int point) const { return PointX[point - 1]; }
    float PointYAt(int point) const { return PointY[point - 1]; }
};
using PowerLineRecord = LineRecord;
using ControlLineRecord = LineRecord;

struct SupplyRecord {
    float X = 0, Y = 0;
};
using PowerSupplyRecord = SupplyRecord;
using ControlSupplyRecord = SupplyRecord;

// Ports 1 and 2 are the inputs of a logic cell; a button or a sensor passes what port 2 holds,
// its supply, to port 3, its output, while actuated.
struct SignalDeviceRecord : PortAccess<SignalDeviceRecord, 1, 3> {
    static constexpr int kInput1Port = 1, kInput2Port = 2, kOutputPort = 3;

    float X = 0, Y = 0;
    PressureState PortState[3] = {};
    std::uint8_t Padding = 0;
    float PortX[3] = {};
    float PortY[3] = {};
    zarn::SignalKind SignalKind{};
    std::uint8_t Actuated = 0;
    std::uint8_t Reserved[6] = {};
};

struct JunctionRecord {
    float X = 0, Y = 0;
    PressureState JunctionState{};
    std::uint8_t Padding[3] = {};
};
using PowerJunctionRecord = JunctionRecord;
using ControlJunctionRecord = JunctionRecord;

struct MemoryRecord : PortAccess<MemoryRecord, 1, 4> {
    static constexpr int kSetPort = 1, kResetPort = 2, kOutputPort = 3, kSupplyPort = 4;

    float X = 0, Y = 0;
    PressureState PortState[4] = {};
    float PortX[4] = {};
    float PortY[4] = {};
    std::uint8_t MemoryState = 0;
    std::uint8_t Padding[3] = {};
};

// Ports 1..8 step transitions, 9..16 step outputs, then the ports that belong to no step.
struct SequencerRecord : PortAccess<SequencerRecord, 1, 22> {
    static constexpr int kMinSteps = 2, kMaxSteps = 8;

    // The condition that ends step `step` (1..8), and the step's output (9..16).
    static constexpr int TransitionPort(int step) { return step; }
    static constexpr int StepOutputPort(int step) { return step + kMaxSteps; }
    static constexpr int kStepOneOutputPort = 17;  // raised while step 1 is active
    static constexpr int kResetPort = 18;
    static constexpr int kSupplyPort = 19;
    static constexpr int kStartPort = 20;
    static constexpr int kUndrivenPort = 21;  // never driven, yet read as an output
    static constexpr int kEndOfCyclePort = 22;
    // The ports whose line the sequencer vents as well as pressurises.
    static constexpr bool IsOutputPort(int port) {
        return (port >= StepOutputPort(1) && port <= StepOutputPort(kMaxSteps)) ||
               port == kUndrivenPort || port == kEndOfCyclePort;
    }

    float X = 0, Y = 0;
    PressureState PortState[22] = {};
    std::uint8_t Padding1[2] = {};
    float PortX[22] = {};
    float PortY[22] = {};
    std::uint8_t CurrentStep = 0;
    std::uint8_t StepCount = 0;
    std::uint8_t Padding2[2] = {};
};

// Text is a length-prefixed Windows-1252 string: Text[0] is the length, 0 to 16.
struct TextLabelRecord {
    static constexpr int kMaxLength = 16;

    float X = 0, Y = 0;
    std::int32_t HeightFactor = 0;
    std::uint8_t Text[kMaxLength + 1] = {};
    std::uint8_t Padding[3] = {};
};

// The layouts are the file format: any drift here corrupts every diagram on disk.
#define ZARN_FIELD_AT(type, field, offset) static_assert(offsetof(type, field) == (offset))

static_assert(sizeof(CylinderRecord) == 32);
ZARN_FIELD_AT(CylinderRecord, Y, 4);
ZARN_FIELD_AT(CylinderRecord, RodPosition, 8);
ZARN_FIELD_AT(CylinderRecord, PortState, 10);
ZARN_FIELD_AT(CylinderRecord, PortX, 12);
ZARN_FIELD_AT(CylinderRecord, PortY, 20);
ZARN_FIELD_AT(CylinderRecord, CylinderKind, 28);

static_assert(sizeof(ValveRecord) == 84);
ZARN_FIELD_AT(ValveRecord, PortState, 8);
ZARN_FIELD_AT(ValveRecord, PortX, 16);
ZARN_FIELD_AT(ValveRecord, PortY, 44);
ZARN_FIELD_AT(ValveRecord, LeftActuatorKind, 72);
ZARN_FIELD_AT(ValveRecord, LeftActuator, 74);
ZARN_FIELD_AT(ValveRecord, RightActuatorKind, 76);
ZARN_FIELD_AT(ValveRecord, RightActuator, 78);
ZARN_FIELD_AT(ValveRecord, ValveType, 80);
ZARN_FIELD_AT(ValveRecord, SpoolPosition, 81);

static_assert(sizeof(ValveActuatorRecord) == 12);
ZARN_FIELD_AT(ValveActuatorRecord, SpoolPosition, 8);
ZARN_FIELD_AT(ValveActuatorRecord, ActuatorKind, 9);

static_assert(sizeof(LineEnd) == 6);
ZARN_FIELD_AT(LineEnd, EndKind, 0);
ZARN_FIELD_AT(LineEnd, EndIndex, 2);
ZARN_FIELD_AT(LineEnd, EndPort, 4);

static_assert(sizeof(LineRecord) == 116);
ZARN_FIELD_AT(LineRecord, PointCount, 8);
ZARN_FIELD_AT(LineRecord, PointX, 12);
ZARN_FIELD_AT(LineRecord, PointY, 56);
ZARN_FIELD_AT(LineRecord, LineState, 100);
ZARN_FIELD_AT(LineRecord, Origin, 102);
ZARN_FIELD_AT(LineRecord, End, 108);

static_assert(sizeof(SupplyRecord) == 8);

static_assert(sizeof(SignalDeviceRecord) == 44);
ZARN_FIELD_AT(SignalDeviceRecord, PortState, 8);
ZARN_FIELD_AT(SignalDeviceRecord, PortX, 12);
ZARN_FIELD_AT(SignalDeviceRecord, PortY, 24);
ZARN_FIELD_AT(SignalDeviceRecord, SignalKind, 36);
ZARN_FIELD_AT(SignalDeviceRecord, Actuated, 37);
ZARN_FIELD_AT(SignalDeviceRecord, Reserved, 38);

static_assert(sizeof(JunctionRecord) == 12);
ZARN_FIELD_AT(JunctionRecord, JunctionState, 8);

static_assert(sizeof(MemoryRecord) == 48);
ZARN_FIELD_AT(MemoryRecord, PortState, 8);
ZARN_FIELD_AT(MemoryRecord, PortX, 12);
ZARN_FIELD_AT(MemoryRecord, PortY, 28);
ZARN_FIELD_AT(MemoryRecord, MemoryState, 44);

static_assert(sizeof(SequencerRecord) == 212);
ZARN_FIELD_AT(SequencerRecord, PortState, 8);
ZARN_FIELD_AT(SequencerRecord, PortX, 32);
ZARN_FIELD_AT(SequencerRecord, PortY, 120);
ZARN_FIELD_AT(SequencerRecord, CurrentStep, 208);
ZARN_FIELD_AT(SequencerRecord, StepCount, 209);

static_assert(sizeof(TextLabelRecord) == 32);
ZARN_FIELD_AT(TextLabelRecord, HeightFactor, 8);
ZARN_FIELD_AT(TextLabelRecord, Text, 12);
ZARN_FIELD_AT(TextLabelRecord, Padding, 29);

static_assert(std::is_standard_layout_v<CylinderRecord> && std::is_standard_layout_v<ValveRecord> &&
              std::is_standard_layout_v<SignalDeviceRecord> &&
              std::is_standard_layout_v<MemoryRecord> &&
              std::is_standard_layout_v<SequencerRecord>);

#undef ZARN_FIELD_AT

}  // namespace zarn
