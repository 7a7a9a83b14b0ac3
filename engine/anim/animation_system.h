#pragma once
#include "engine/core/components_of_type.h"
#include "engine/core/system.h"

namespace engine {

class Animator;
class ClipPlayer;

/// Steps every active, enabled Animator and ClipPlayer once per frame with the frame's scaled
/// time, after the components' frame hooks (so parameters and plays of this frame count).
class AnimationSystem : public System {
  public:
    /// Steps every animator, then every clip player, by the frame's scaled time.
    void onFrame(Runtime& runtime) override;

  private:
    ComponentsOfType<Animator> animators_;
    ComponentsOfType<ClipPlayer> clipPlayers_;
};

}  // namespace engine
