#pragma once
#include "framework/hud/readout_text.h"

namespace fw {

/// The on-screen hunger read-out; the player writes `hungerGui`.
class HungerReadout : public ReadoutText {
public:
    float hungerGui = 0;

protected:
    float number() const override { return hungerGui; }
};

}  // namespace fw
