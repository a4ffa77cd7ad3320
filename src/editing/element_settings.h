// The settings of the timing, counting and speed-control elements: a time-delay valve's delay, a
// counter's preset, a flow control's throttle. Asked when one is placed, and again by
// "Manoeuvrer".
#pragma once

#include <optional>

#include "document/document.h"
#include "platform/host.h"

namespace zarn {

struct SettingSpec {
    const char* Prompt;  // the input box's question, with its range
    int Lo, Hi;          // the values accepted
    int Placed;          // the value proposed when one is placed
};

inline constexpr SettingSpec kDelaySetting{
    "Entrez la temporisation en pas d'horloge (1 à 99)", TimeDelayValveRecord::kMinDelay,
    TimeDelayValveRecord::kMaxDelay, TimeDelayValveRecord::kPlacedDelay};
inline constexpr SettingSpec kPresetSetting{"Entrez la présélection du compteur (1 à 99)",
                                            CounterRecord::kMinPreset, CounterRecord::kMaxPreset,
                                            CounterRecord::kPlacedPreset};
inline constexpr SettingSpec kThrottleSetting{
    "Entrez le réglage du réducteur de débit (1 = ouvert à 9 = presque fermé)",
    FlowControlRecord::kMinThrottle, FlowControlRecord::kMaxThrottle,
    FlowControlRecord::kPlacedThrottle};

// Asks for a setting, proposing `proposed` (or the placed value when `proposed` is out of range),
// until the answer is a whole number in range, written in plain digits; nothing when the user
// cancels.
std::optional<int> AskSetting(Host& host, const SettingSpec& spec, int proposed);

}  // namespace zarn
