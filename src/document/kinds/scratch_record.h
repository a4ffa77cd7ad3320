// The record of the scratch kind: a one-port control element, built only with ZARN_SCRATCH_KIND,
// by the test that proves a kind added beyond the thirteen tables reaches every list, every tool
// and the file's extension section. Its port takes the state of the lines under pressure that
// reach it, as a memory's set port does.
#pragma once

#include "document/records.h"

namespace zarn {

struct ScratchRecord : PortAccess<ScratchRecord, 1, 1> {
    float X = 0, Y = 0;
    PressureState PortState[1] = {};
    std::uint8_t Padding[3] = {};
    float PortX[1] = {};
    float PortY[1] = {};
};
static_assert(sizeof(ScratchRecord) == 20 && std::is_standard_layout_v<ScratchRecord>);

}  // namespace zarn
