#pragma once
#include <functional>
#include "engine/core/math/vector3.h"

namespace engine {
class Runtime;
}
class GameMap;

/// What the gameplay scene looks like in the window: renderers on the scene's own objects, found
/// by what they are. The map's ground in a few large chunks, every tree, rock and bush of a kind
/// as one instanced mesh (trees with a cheap stand-in far off), the lake's water, each level's
/// barrels, "arrow" markers, props, NPCs (each a ranger's or poacher's model posed by its clips) and
/// deer (each deer's model posed by its state machine), the
/// sun, the player's camera with a second camera drawing the weapon in hand over the world, and
/// the weapons' view models, which kick at each shot, the effects of shots and blasts, and the
/// grass and flowers round the player. Headless runs leave it out: nothing here changes what the
/// game does.
class GameplayDressing {
  public:
    /// What may be left out of the picture (to see what it costs).
    struct Options {
        bool grass = true;
    };
    using Dress = std::function<void(engine::Runtime&, const GameMap&)>;

    /// The layer of the view models, drawn only by the weapon camera.
    static constexpr int kViewModelLayer = 8;
    /// Terrain cells per side of one ground chunk: 64 chunks cover the whole map, small enough
    /// that those behind the camera or off to its sides are left out and only the ones near it
    /// draw their every cell (a software rasteriser bins each triangle on one thread).
    static constexpr int kGroundChunkCells = 32;
    /// Metres beyond which a ground chunk draws its coarse stand-in.
    static constexpr float kGroundDetailDistance = 50;
    /// At a detail share this low or lower (the Low quality step) the ground draws a step
    /// coarser everywhere: the driver that needs it pays for every triangle.
    static constexpr float kGroundCoarserAtShare = 0.5f;
    /// Metres beyond which bushes and rocks are left out: the fog has them by then.
    static constexpr float kBushDistance = 90;
    static constexpr float kRockDistance = 150;
    static constexpr float kGrassDistance = 30;
    /// The player camera's far plane, a little past the end of the fog.
    static constexpr float kViewDistance = 340;
    /// The sun's turn (Euler degrees; its light travels along the turned +Z): morning light from
    /// the south-east, high enough to light the clearings' floors.
    static constexpr engine::Vector3 kSunAngles{48, -35, 0};

    /// Dresses a freshly built gameplay scene standing on `map`. Call it inside the scene's build,
    /// so the new components wake with the scene.
    static void dress(engine::Runtime& runtime, const GameMap& map);
    /// A dressing like dress that leaves out what the options leave out, for
    /// GameplayScene::Settings::dress.
    static Dress with(Options options);
};
