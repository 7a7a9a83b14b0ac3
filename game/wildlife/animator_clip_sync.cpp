/*
 * Compares the animator's state name with the last one seen and, on a change, plays the clip that
 * the controller lists for it.
 */
#include "game/wildlife/animator_clip_sync.h"

#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "engine/core/entity.h"

void AnimatorClipSync::onEnable() {
    // The state machine starts over on enable; so does its clip.
    shownState_.clear();
}

void AnimatorClipSync::onLateFrame() {
    auto* animator = entity().getComponent<engine::Animator>();
    auto* clips = entity().getComponent<engine::ClipPlayer>();
    if (!animator || !clips || !animator->controller) return;
    const std::string& state = animator->currentStateName();
    if (state == shownState_) return;
    // Stored before the search, so a state without a clip is looked up once, not every frame.
    shownState_ = state;
    for (const engine::AnimatorState& s : animator->controller->states) {
        if (s.name == state && !s.clip.empty()) clips->play(s.clip);
    }
}
