// The record of a one-way flow control: a throttle with a check valve, set from 1 (open) to 9.
// Joined to a cylinder's port, it slows the stroke that empties that chamber.
#pragma once

#include "document/records.h"

namespace zarn {

struct FlowControlRecord : PortAccess<FlowControlRecord, 1, 2> {
    static constexpr int kValvePort = 1, kCylinderPort = 2;
    static constexpr int kMinThrottle = 1, kMaxThrottle = 9, kPlacedThrottle = 2;
    static constexpr int kMaxProgress = 8;

    float X = 0, Y = 0;
    std::uint8_t Throttle = kPlacedThrottle;  // 1 to 9: a slowed stroke moves one step in Throttle
    std::uint8_t Progress = 0;                // steps waited in the slowed stroke, 0 to 8
    PressureState PortState[2] = {};
    float PortX[2] = {};
    float PortY[2] = {};
};

}  // namespace zarn
