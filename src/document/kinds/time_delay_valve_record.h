// The record of a time-delay valve: a 3/2 valve, normally closed, piloted through a throttle and
// a reservoir. Its output passes the supply once the command has been held for Delay steps.
#pragma once

#include "document/records.h"

namespace zarn {

struct TimeDelayValveRecord : PortAccess<TimeDelayValveRecord, 1, 3> {
    static constexpr int kCommandPort = 1, kSupplyPort = 2, kOutputPort = 3;
    static constexpr int kMinDelay = 1, kMaxDelay = 99, kPlacedDelay = 3;
    static constexpr int kMaxElapsed = 255;

    float X = 0, Y = 0;
    std::uint8_t Delay = kPlacedDelay;  // clock steps, 1 to 99
    std::uint8_t Elapsed = 0;           // steps the command has been held, at most 255
    PressureState PortState[3] = {};
    float PortX[3] = {};
    float PortY[3] = {};
};

}  // namespace zarn
