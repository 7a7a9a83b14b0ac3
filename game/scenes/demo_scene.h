#pragma once
#include <vector>

#include "engine/core/scene_builder.h"
#include "game/art/terrain_model.h"

class SoundBank;

/// A stand-in for the game's scenes until they are built: a wooded valley with deer, a barrel,
/// a pointer arrow and the hunter's rifle in view ("Demo Level"), and the same valley under a
/// briefing panel ("Demo Panel"). The screenshot test and the render benchmark look at these.
class DemoScene {
public:
    /// The demo's build list, level first. With a sound bank (it must outlive the scenes) the
    /// level music plays from the camera, which also carries the listener.
    static std::vector<engine::SceneBuilder> builders(const SoundBank* sounds = nullptr);
    /// The valley's ground: gentle hills around a flat meadow, 320 m across.
    static TerrainHeights valley();
    /// Where the camera stands at the start, and where it looks.
    static constexpr engine::Vector3 kEye{-2, 0, -14};
    static constexpr engine::Vector3 kLookAt{8, 0, 30};
    /// Height of the eye above the ground.
    static constexpr float kEyeHeight = 1.7f;
};
