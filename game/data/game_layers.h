#pragma once
#include <cstdint>

/// The physics layers the game's scenes and rules agree on. The scenes put objects on them;
/// the firing rules, the use input, the camera and the bot read them.
struct GameLayers {
    /// Tree crowns: the layer every query skips unless it names it, so only the orbiting
    /// camera (which does) is stopped by them.
    static constexpr int kCrown = 2;
    /// The lake's surface.
    static constexpr int kWater = 4;
    /// Animal and NPC bodies and their body parts: bullets hurt them.
    static constexpr int kFlesh = 13;
    /// Head hit boxes: every bullet there is a headshot.
    static constexpr int kHead = 15;
    /// Bodies that hurt whoever shoots them.
    static constexpr int kPlayerHurting = 16;
    /// The leaning player's upper body: NPCs see and shoot at it, while the player's own
    /// movement, casts and orbiting camera pass through it.
    static constexpr int kPlayerLean = 11;
    /// The layer mask of every ray the player casts (the firing ray, bullets, use, crosshair,
    /// pickups): what the default casts meet (all but the crowns) but his own leaning upper
    /// body, which the camera trails into while he walks.
    static constexpr uint32_t kPlayerRays = ~((uint32_t{1} << kCrown) | (uint32_t{1} << kPlayerLean));
};
