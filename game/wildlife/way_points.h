#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

/// Target slots filled in the scene; it has no behaviour of its own.
class WayPoints : public engine::Behavior {
public:
    static constexpr int kSlots = 5;
    std::vector<engine::Handle<engine::Entity>> targetArray =
        std::vector<engine::Handle<engine::Entity>>(kSlots);
};
