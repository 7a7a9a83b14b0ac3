#pragma once
#include "engine/core/component.h"
#include "engine/core/math/color.h"

namespace engine {

/// The sun: light from infinitely far along its entity's forward (+Z). The first active one
/// lights the scene.
class DirectionalLight : public Component {
public:
    Color color{1.0f, 0.96f, 0.88f, 1};
    float intensity = 1;
};

}  // namespace engine
