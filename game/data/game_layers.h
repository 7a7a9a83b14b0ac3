#pragma once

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
};
