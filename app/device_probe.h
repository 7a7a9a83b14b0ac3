#pragma once
#include "game/data/quality_catalogue.h"

/// The device the window opened on, as the quality's start step goes by it.
class DeviceProbe {
  public:
    /// The GL driver's kind, the cores, the memory and the screen's pixels of this device (its
    /// GL context current), what is known of them; logs the step such a device starts at.
    static DeviceTraits traits();
};
