#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
}
namespace fw {
class VisibleBody;
class FPSWalker;
}  // namespace fw

/// The hunter as the orbiting camera sees him: his full body drawn, and the weapon camera's
/// first-person view model put away. In the first-person view the full body would only cast a
/// shadow, and the renderer draws none, so it is hidden there. It stands on the ground under the
/// walker's capsule, whatever the stance.
class ThirdPersonBody : public engine::Behavior {
  public:
    engine::Handle<fw::VisibleBody> body;
    engine::Handle<fw::FPSWalker> walker;
    /// The camera that draws the weapon in hand over the world.
    engine::Handle<engine::Camera> weaponCamera;

    void onLateFrame() override;
};
