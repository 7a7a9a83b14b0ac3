#pragma once
#include <string>
#include <string_view>

#include "engine/core/component.h"

/// Names the model a renderer draws for a piece of the map: "terrain", "water", a tree kind of the
/// map file ("conifer", "broadleaf"), "rock" or "bush". The entity's transform places, turns and
/// scales it; each model stands on its origin. Plain data: it has no frame hooks.
/// The tree models a map file may name for its kinds of tree; the window draws each of them.
inline constexpr std::string_view kTreeModels[] = {"conifer", "broadleaf"};

class SceneryModel : public engine::Component {
public:
    std::string model;
};
