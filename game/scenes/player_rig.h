#pragma once
#include "engine/core/math/vector3.h"

namespace engine {
class Entity;
class Runtime;
}  // namespace engine
class FPSPlayer;

/// The player rig "FPS Player" as the gameplay scene has it: the player object with its input
/// reader, walker, walking bobs, sights, player component, sound sources and visible body; beside
/// it, in the prefab root the player leaves at start, the camera parent (mouse look, in-game menu)
/// with the main camera (camera control, camera clips) and the weapon object (gun sway, inventory
/// and the seven weapons); the read-out, crosshair, hit-marker, pain and level-fade templates.
/// Test fixtures build the same rig.
struct PlayerRig {
    engine::Entity* root = nullptr;
    engine::Entity* player = nullptr;
    FPSPlayer* fps = nullptr;
    engine::Entity* cameraParent = nullptr;
    engine::Entity* camera = nullptr;
    engine::Entity* weaponObj = nullptr;

    /// Builds the rig at a position; the player's per-level arrays hold the targets.
    static PlayerRig build(engine::Runtime& runtime, engine::Vector3 position);
};
