#pragma once
#include "framework/hud/readout_text.h"

namespace fw {

/// The on-screen health read-out; the player writes `healthGui`.
class HealthReadout : public ReadoutText {
public:
    float healthGui = 0;

protected:
    float number() const override { return healthGui; }
};

}  // namespace fw
