#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
class MeshRenderer;
}
namespace fw {
class VisibleBody;
class FPSWalker;
}  // namespace fw
class PlayerWeapons;
class ScopeView;

/// The hunter as the orbiting camera sees him: his full body drawn, and the weapon camera's
/// first-person view model put away. In the first-person view the full body would only cast a
/// shadow, and the renderer draws none, so it is hidden there. It stands on the ground under the
/// walker's capsule, whatever the stance, and holds the model of the weapon in hand. The
/// first-person view model is also put away while a scope covers the view.
class ThirdPersonBody : public engine::Behavior {
  public:
    engine::Handle<fw::VisibleBody> body;
    engine::Handle<fw::FPSWalker> walker;
    /// The camera that draws the weapon in hand over the world.
    engine::Handle<engine::Camera> weaponCamera;
    /// The weapon in his hands, and the inventory that says which it is.
    engine::Handle<engine::MeshRenderer> heldWeapon;
    engine::Handle<PlayerWeapons> weapons;
    engine::Handle<ScopeView> scope;

    void onLateFrame() override;
};
