#include "engine/anim/animation_system.h"

#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "engine/core/runtime.h"

namespace engine {

namespace {

template <class T>
void stepAll(const ComponentsOfType<T>& all, float seconds) {
    // Tested at each visit: a clip event may destroy or disable another animated entity mid-loop.
    all.forEach([seconds](T& t) {
        if (t.isActiveAndEnabled()) t.step(seconds);
    });
}

}  // namespace

void AnimationSystem::onFrame(Runtime& runtime) {
    const float seconds = runtime.time().deltaTime;
    if (!animators_) {
        animators_ = runtime.objectsOfType<Animator>();
        clipPlayers_ = runtime.objectsOfType<ClipPlayer>();
    }
    stepAll(animators_, seconds);
    stepAll(clipPlayers_, seconds);
}

}  // namespace engine
