#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

/// Glides its object straight towards the target at 2.4 m/s and stops exactly on it.
class movetowards : public engine::Behavior {
public:
    static constexpr float kSpeed = 2.4f;

    engine::Handle<engine::Entity> target;

    void onFrame() override;
};
