/*
 * Each late frame chooses between the death pose and a weighted blend of the playing clips, then
 * turns the NPC's parts to it. Hit points are tested first, so clips no longer move an NPC once
 * they reach zero. The idle, aim and death timers are kept in the component and advance by the
 * frame's delta time.
 */
#include "game/art/npc_poser.h"

#include <algorithm>

#include "engine/anim/clip_player.h"
#include "engine/core/entity.h"
#include "engine/core/time.h"
#include "game/art/npc_model.h"
#include "game/wildlife/character_damage.h"

namespace {

constexpr const char* kShootClip = "shoot";
/// Seconds of one idle sway when no clip plays.
constexpr float kIdleCycle = 2;

}  // namespace

NpcPose NpcPoser::clipPose() {
    const auto* clips = entity().getComponentInParent<engine::ClipPlayer>();
    NpcPose pose = NpcPose::forClip("idle", idleSeconds_ / kIdleCycle);
    bool shooting = false;
    float weights = 0;
    if (clips) {
        for (const engine::ClipState& s : clips->states()) {
            if (!s.playing || !s.clip) continue;
            if (s.name == kShootClip) {
                shooting = true;
                continue;
            }
            if (s.weight <= 0) continue;
            // A running weighted mean: each clip pulls the pose its share of the way.
            const float cycles = s.clip->length > 0 ? s.time / s.clip->length : 0;
            const NpcPose p = NpcPose::forClip(s.name, cycles);
            // The first clip's share is w / (0 + w) = 1, which replaces the idle pose entirely;
            // with weights 0.75 then 0.25 the second pulls 0.25 / 1.
            pose = NpcPose::mix(pose, p, s.weight / (weights + s.weight));
            weights += s.weight;
        }
    }
    return pose.aimed(aimTowards(shooting, time().deltaTime));
}

float NpcPoser::aimTowards(bool shooting, float dt) {
    aimHeld_ = shooting ? kAimHold : std::max(aimHeld_ - dt, 0.0f);
    const float target = aimHeld_ > 0 ? 1.0f : 0.0f;
    const float step = dt / kAimTime;
    // The clamp stops the step at the target: from 0.9 a step of 0.25 lands on 1, not 1.15.
    aim_ =
        std::clamp(target > aim_ ? aim_ + step : aim_ - step, std::min(aim_, target), std::max(aim_, target));
    return aim_;
}

void NpcPoser::onLateFrame() {
    const float dt = time().deltaTime;
    idleSeconds_ += dt;
    const auto* hitPoints = entity().getComponentInParent<CharacterDamage>();
    if (hitPoints && hitPoints->hitPoints <= 0) {
        // Lifts the -1 of a living NPC to 0 first, so the fall starts with this frame's dt.
        deadSeconds_ = std::max(deadSeconds_, 0.0f) + dt;
        pose_ = NpcPose::death(deadSeconds_);
    } else {
        deadSeconds_ = -1;
        pose_ = clipPose();
    }
    NpcModel::apply(NpcModel::find(entity()), pose_);
}
