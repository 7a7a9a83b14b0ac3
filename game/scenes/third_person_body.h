#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class MeshRenderer;
}
namespace fw {
class VisibleBody;
class FPSWalker;
}  // namespace fw

/// The hunter's full body, drawn only while the camera orbits him. In the first-person view the
/// full body would only cast a shadow, and the renderer draws none, so it is hidden there. It
/// stands on the ground under the walker's capsule, whatever the stance.
class ThirdPersonBody : public engine::Behavior {
  public:
    engine::Handle<fw::VisibleBody> body;
    engine::Handle<fw::FPSWalker> walker;

    void onLateFrame() override;
};
