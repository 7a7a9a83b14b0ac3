#include "engine/anim/animation_system.h"

#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "engine/core/runtime.h"

namespace engine {

namespace {

template <class T>
void stepAll(Runtime& runtime, float seconds) {
    // Handles: a clip event may destroy or disable another animated entity mid-loop.
    std::vector<Handle<T>> all;
    for (T* t : runtime.findObjectsOfType<T>()) all.emplace_back(t);
    for (const Handle<T>& h : all) {
        if (T* t = h.get(); t && t->isActiveAndEnabled() && !t->entity().destroyed()) t->step(seconds);
    }
}

}  // namespace

void AnimationSystem::onFrame(Runtime& runtime) {
    const float seconds = runtime.time().deltaTime;
    stepAll<Animator>(runtime, seconds);
    stepAll<ClipPlayer>(runtime, seconds);
}

}  // namespace engine
