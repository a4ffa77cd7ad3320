// The record of a counter with preset: it counts the rises of its count port, and passes its
// supply to its output once the count reaches the preset, until a reset.
#pragma once

#include "document/records.h"

namespace zarn {

struct CounterRecord : PortAccess<CounterRecord, 1, 4> {
    static constexpr int kCountPort = 1, kResetPort = 2, kOutputPort = 3, kSupplyPort = 4;
    static constexpr int kMinPreset = 1, kMaxPreset = 99, kPlacedPreset = 3;

    float X = 0, Y = 0;
    std::uint8_t Preset = kPlacedPreset;  // 1 to 99
    std::uint8_t Count = 0;               // 0 to Preset
    std::uint8_t LastInput = 0;           // the count port's state at the last step, 0 or 1
    PressureState PortState[4] = {};
    std::uint8_t Padding = 0;
    float PortX[4] = {};
    float PortY[4] = {};
};

}  // namespace zarn
