#pragma once
#include "framework/hud/readout_text.h"

namespace fw {

/// The on-screen thirst read-out; the player writes `thirstGui`.
class ThirstReadout : public ReadoutText {
public:
    float thirstGui = 0;

protected:
    float number() const override { return thirstGui; }
};

}  // namespace fw
