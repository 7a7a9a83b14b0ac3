#pragma once
#include "engine/core/component.h"

/// Spins a weapon model on the store's display about the world's up axis.
class WeaponsRotation : public engine::Behavior {
public:
    /// Degrees per second; negative turns anticlockwise seen from above.
    static constexpr float kDegreesPerSecond = -20;

    /// Whether the weapon shown is owned; the store writes it.
    bool Buy = false;

    void onFrame() override;
};
