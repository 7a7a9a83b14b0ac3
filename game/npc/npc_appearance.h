#pragma once
#include <string>

#include "engine/core/component.h"

/// How an NPC looks: the name of the procedural model the renderer builds for it ("ranger",
/// "poacher"). The model's pose follows the NPC's clips or state machine on the same object.
class NpcAppearance : public engine::Component {
public:
    std::string modelName;
};
