#pragma once
#include "engine/core/component.h"

/// The store's turntable: spins its weapon model about the world up axis at a steady rate.
class WeaponsRotation : public engine::Behavior {
  public:
    /// Degrees per second about world up; negative turns the front of the model to the left.
    static constexpr float kDegreesPerSecond = -20.0f;

    /// The model's weapon is owned; set by the store, not read here.
    bool Buy = false;

    void onFrame() override;
};
