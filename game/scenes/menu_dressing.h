#pragma once

namespace engine {
class Entity;
class Runtime;
}  // namespace engine

/// What the main menu looks like in the window: a camera looking at the store's turntable under
/// the sky, in a meadow at the edge of the woods, the sun, and each turntable entry drawn as its weapon's
/// model, scaled to fill the display and turning about its own middle. Headless runs leave it out.
class MenuDressing {
  public:
    /// Metres the largest weapon model spans across on the turntable.
    static constexpr float kModelSpan = 1.1f;

    /// Adds the camera, the sun and the meadow. Call it inside the scene's build.
    static void dress(engine::Runtime& runtime);
    /// Gives a turntable entry (an entity named after its weapon) its model; an unknown name is
    /// logged and left bare.
    static void dressWeaponModel(engine::Entity& model);
};
