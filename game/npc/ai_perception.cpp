// What the NPC is after and whether it can see it: the sight and hearing test, and the search
// for a target lost from sight.
#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/physics/character_mover.h"
#include "framework/player/fps_walker.h"
#include "game/npc/ai.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_behavior.h"

namespace {
/// Seconds after letting go of a carried object during which shots are not heard.
constexpr float kDropDeafness = 2.5f;
/// A shot is heard for this long after the weapon began firing.
constexpr float kShotHeardFor = 2;
/// How long a hearing or a sighting keeps the NPC searching.
constexpr float kAlertSeconds = 6;
/// Facing against the direction to the player below which an unalerted NPC does not see them.
constexpr float kBehindDot = -0.45f;
}  // namespace

// Works in stages, each of which can end the call: drop a target that is gone, listen for the
// player, check the range, cast towards the target, apply the blind spot behind the NPC, then
// judge the hits. The answer is left in targetVisible and sightBlocked for the routines to read.
void AI::CanSeeTarget() {
    const float t = now();
    if (t < spawnTime + 1) return;
    // A target NPC whose brain is disabled, or a target that is inactive, is forgotten completely,
    // so that later steps do not aim at it.
    if ((TargetAIComponent && !TargetAIComponent->enabled()) || (target && !target->activeInHierarchy())) {
        TargetAIComponent = nullptr;
        target = nullptr;
        targetVisible = false;
        heardTarget = false;
        return;
    }
    const bool hostileToPlayer = factionNum != 1 || playerAttacked;
    if (hostileToPlayer && FPSWalker && FPSWalker->capsule && playerTransform) {
        const engine::Vector3 body =
            playerTransform->transform().position() + engine::Vector3::up() * playerEyeHeight();
        const float d = engine::Vector3::distance(eyePoint(), body);
        // A shot heard just now has already chosen the target and set the timeout, so looking is
        // left to the next call.
        if (listen(d)) return;
        // A hunter is put back on the player at each test, before leanTarget may move the aim to
        // the leaning body.
        if (huntPlayer) {
            target = playerTransform;
            targetEyeHeight = playerEyeHeight();
        }
        if (d < attackRangeAmt) leanTarget(d);
    }
    const bool npcTarget = target && TargetAIComponent && TargetAIComponent->enabled();
    // Only the player, the leaning body or an NPC with an enabled brain can be seen; past this
    // point target is set, as targetPoint requires.
    if (!isPlayer(target) && !isLean(target) && !npcTarget) {
        targetVisible = false;
        return;
    }
    targetPos = targetPoint();
    const engine::Vector3 eye = eyePoint();
    targetDistance = engine::Vector3::distance(eye, targetPos);
    targetDirection = (targetPos - eye).normalized();
    if (targetDistance > attackRangeAmt) {
        targetVisible = false;
        sightBlocked = true;
        return;
    }
    auto* physics = runtime().getSystem<engine::PhysicsWorld>();
    const float agentRadius = agent ? agent->radius() : 0.5f;
    // Trigger areas are not in the way of a look.
    if (!physics) {
        // With no physics there are no hits, and examineHits takes an empty list as a clear view.
        hits.clear();
    } else if (isPlayer(target)) {
        // The cast is a thin sphere: with an agent radius of 0.5 it is 0.175 for the player and
        // 0.05 for the leaning body, so a leaning player can be seen through a narrower gap. NPC
        // targets get a plain ray.
        hits = physics->sphereCastAll(eye, 0.35f * agentRadius, targetDirection, targetDistance, searchMask,
                                      false);
    } else if (isLean(target)) {
        hits = physics->sphereCastAll(eye, 0.1f * agentRadius, targetDirection, targetDistance, searchMask,
                                      false);
    } else {
        hits = physics->raycastAll(eye, targetDirection, targetDistance, searchMask, false);
    }
    sightBlocked = false;
    if (sightBehind()) {
        playerIsBehind = true;
        sightBlocked = true;
        targetVisible = false;
        return;
    }
    playerIsBehind = false;
    if (!examineHits()) {
        blocked();
        return;
    }
    targetVisible = true;
    pursueTarget = isLean(target);
}

// Returns true only on the call that first hears the player; heardPlayer then blocks further
// hearing until it is cleared. A weapon that began firing at 10 is heard up to, but not at, 12,
// unless its shots are silent. The caller must make sure FPSWalker is set.
bool AI::listen(float d) {
    const float t = now();
    const bool targetMayBePlayer = !target || isPlayer(target) || isLean(target);
    WeaponBehavior* w =
        PlayerWeaponsComponent ? PlayerWeaponsComponent->CurrentWeaponBehaviorComponent.get() : nullptr;
    if (heardPlayer || huntPlayer || t <= FPSWalker->dropTime + kDropDeafness || d >= listenRange ||
        !targetMayBePlayer || !w) {
        return false;
    }
    WeaponBehaviorComponent = w;
    if (t >= w->shootStartTime + kShotHeardFor || w->silentShots) return false;
    // The leaning body is itself the point to aim at, so it needs no eye height; any other case
    // goes back to the player.
    if (isLean(target)) {
        targetEyeHeight = 0;
        pursueTarget = true;
    } else {
        target = playerTransform;
        targetEyeHeight = playerEyeHeight();
    }
    heardPlayer = true;
    timeout = t + kAlertSeconds;
    return true;
}

// Moves the aim between the player and the leaning body. Moving to the body takes an alerted NPC,
// more than 2 metres of distance and a lean above 0.1; coming closer or straightening up moves it
// back. Lean is taken without its sign, so both sides count.
void AI::leanTarget(float d) {
    const float lean = std::fabs(FPSWalker->leanAmt);
    const bool alerted = now() < attackedTime + kAlertSeconds || heardPlayer;
    if (d > 2 && lean > 0.1f && isPlayer(target) && alerted && FPSWalker->leanObj) {
        targetEyeHeight = 0;
        target = FPSWalker->leanObj;
    }
    if ((d < 2 || lean < 0.1f) && isLean(target)) {
        target = playerTransform;
        targetEyeHeight = playerEyeHeight();
    }
}

// Applies only to the player, and only while the NPC has no reason to be alert; a sprinting player
// is noticed even from behind. It reads targetPos, so CanSeeTarget must have set that first.
bool AI::sightBehind() const {
    const float t = now();
    const bool sprinting = FPSWalker && FPSWalker->sprintActive;
    if (huntPlayer || timeout >= t || t <= attackedTime + kAlertSeconds || !isPlayer(target) || heardPlayer ||
        sprinting) {
        return false;
    }
    // A dot product of -0.45 lies about 117 degrees off the forward direction, which leaves a
    // blind sector of roughly 126 degrees at the back.
    return engine::Vector3::dot(transform().forward(), (targetPos - eyePoint()).normalized()) < kBehindDot;
}

// Goes through the hits in the order the cast gave them, and the first one that decides ends the
// walk. The NPC's own body parts are passed over, a part of the target means it is seen, and
// anything else blocks the view.
bool AI::examineHits() {
    const engine::Transform& self = transform();
    const engine::Transform& aimed = target->transform();
    const engine::Collider* capsule =
        FPSWalker ? static_cast<const engine::Collider*>(FPSWalker->capsule.get()) : nullptr;
    const engine::Collider* leanCollider = FPSWalker ? FPSWalker->leanCol.get() : nullptr;
    const bool friendly = !playerAttacked && factionNum == 1;
    for (const engine::RaycastHit& h : hits) {
        engine::Entity* e = h.entity();
        if (!e) continue;
        const bool onTarget = e->transform().isChildOf(aimed);
        const bool onSelf = e->transform().isChildOf(self);
        if (!onTarget && !onSelf) return false;
        const engine::Collider* c = h.collider.get();
        // For a friendly NPC that has not been attacked, the player's body blocks the view even
        // when it belongs to the target.
        if (friendly && c && (c == capsule || c == leanCollider)) return false;
        if (onTarget) {
            attackHit = h;
            return true;
        }
    }
    // No hits, or only the NPC's own parts, leave the view clear; attackHit then keeps its earlier
    // value.
    return true;
}

// An unseen target NPC can still be heard: while its attackTime lies ahead and it is within
// listenRange, the search goes on for another 6 seconds. Callers must have a target set.
void AI::blocked() {
    sightBlocked = true;
    const AI* other = targetAI();
    if (TargetAIComponent && !huntPlayer && other && other->attackTime > now() &&
        engine::Vector3::distance(transform().position(), target->transform().position()) < listenRange) {
        heardTarget = true;
        timeout = now() + kAlertSeconds;
    }
    targetVisible = false;
}

// Heads for where the target is now; the position passed in is not used. It does nothing during a
// shot, when TravelToPoint would refuse as well.
void AI::SearchTarget(engine::Vector3) {
    if (!attackFinished) return;
    // With nothing valid left to look for, a timeout of 0 ends the search at once.
    if (!isPlayer(target) && !isLean(target) && (!TargetAIComponent || !TargetAIComponent->enabled())) {
        damaged = false;
        timeout = 0;
        return;
    }
    if (huntPlayer || !target) return;
    speedAmt = runSpeed;
    TravelToPoint(target->transform().position());
}
