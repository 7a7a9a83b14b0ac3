#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

/// Keeps its object facing the target, upright.
class Look : public engine::Behavior {
public:
    engine::Handle<engine::Entity> target;

    void onFrame() override;
};
