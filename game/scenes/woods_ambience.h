#pragma once
#include "engine/core/math/vector3.h"

namespace engine {
class Entity;
class Runtime;
}  // namespace engine
class GameMap;
class SoundLibrary;

/// The woods heard round a level, as looping 3D sources under its object (so they play while
/// the level is the one running): wind in the treetops on three sides, birds in the nearest
/// trees, and insects on the lake's shore when the lake is near.
struct WoodsAmbience {
    /// How far from the level's middle the wind and the birds are placed, metres.
    static constexpr float kReach = 35;
    /// The lake's insects are heard from a level whose middle is this near the shore.
    static constexpr float kShoreReach = 150;

    static void build(engine::Runtime& rt, engine::Entity& level, const GameMap& map, engine::Vector3 centre,
                      const SoundLibrary& sounds);
};
