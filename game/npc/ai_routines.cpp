// Everything the NPC does over time: standing watch, patrolling, attacking, one shot, turning,
// and the cosmetic model-yaw and footstep loops.
#include "engine/core/entity.h"
#include "engine/core/math/mathf.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/runtime.h"
#include "engine/physics/character_mover.h"
#include "framework/npc/npc_attack.h"
#include "framework/npc/npc_registry.h"
#include "framework/npc/waypoint_group.h"
#include "framework/player/fps_walker.h"
#include "game/npc/ai.h"

namespace {
/// Seconds between two passes of the stand-watch, patrol and attack routines.
constexpr float kPassSeconds = 0.3f;
/// A shot keeps the NPC from walking off for this long.
constexpr float kShotHold = 2;
// Counts twice: how long a hit keeps the search range widened, and how long an attack goes on
// after the target was last seen.
constexpr float kAlertSeconds = 6;
/// Degrees per second the model's yaw offset eases by.
constexpr float kModelYawSpeed = 180;

// The list must not be empty, since no index into an empty vector is valid; callers test that
// first. The returned reference points into the caller's list.
const std::shared_ptr<const engine::AudioClip>& pick(
    engine::Random& random, const std::vector<std::shared_ptr<const engine::AudioClip>>& clips) {
    return clips[static_cast<size_t>(random.range(0, static_cast<int>(clips.size())))];
}

// Gives 0 when there is no clip player, no state of that name or no clip in it, so Shoot's
// recovery then simply loses this term.
float clipLength(const engine::ClipPlayer* clips, const char* name) {
    if (!clips) return 0;
    for (const engine::ClipState& s : clips->states()) {
        if (s.name == name && s.clip) return s.clip->length;
    }
    return 0;
}

}  // namespace

// --- shared pass start ---------------------------------------------------------------------

bool AI::passStart() {
    // A hunting NPC leaves its routine here: false tells the caller to end, because SpawnNPC has
    // taken over.
    if (huntPlayer) {
        SpawnNPC();
        return false;
    }
    // With an attackRange of 20, a hit at second 10 gives a range of 120 until second 16, then 20
    // again. AttackTarget drops targets by this value but does not recompute it in its own loop.
    attackRangeAmt = now() < attackedTime + kAlertSeconds ? attackRange * 6 : attackRange;
    auto* physics = runtime().getSystem<engine::PhysicsWorld>();
    engine::Collider* capsule = FPSWalker ? FPSWalker->capsule.get() : nullptr;
    // Runs once per NPC: collisionState stays false, and each pass tries again, until the player
    // is active and has a capsule.
    if (physics && playerObj && playerObj->activeInHierarchy() && !collisionState && capsule) {
        for (auto& c : colliders) {
            if (c) physics->ignoreCollision(*c, *capsule);
        }
        collisionState = true;
    }
    CanSeeTarget();
    return true;
}

// A heard flag is enough without sight or even a target. AttackTarget then clears the flags and
// ends after a frame if no target has turned up.
bool AI::attackDue() const {
    return (target && targetVisible) || heardPlayer || heardTarget;
}

void AI::searchForTarget() {
    if (NPCRegistryComponent) {
        NPCRegistryComponent->FindClosestTarget(entity(), *this, transform().position(), attackRangeAmt,
                                                factionNum);
    }
}

// The Idle flag waits for the shot to finish and for attackTime to pass, so that stopping does not
// cut the attack pose short in the state machine.
void AI::stop() {
    speedAmt = 0;
    if (agent) agent->stop();
    SetSpeed(0);
    if (useAnimator) {
        setAnimatorBools({{"Idle", attackFinished && attackTime < now()}, {"Walk", false}, {"Run", false}});
    } else {
        crossFade("idle");
    }
}

// Reads playerTransform without a test, so callers must check it first.
void AI::followPlayerStep(bool runWhenFar) {
    const float d =
        engine::Vector3::distance(playerTransform->transform().position(), transform().position());
    if (d <= pickNextDestDist) {
        stop();
        return;
    }
    // With a pickNextDestDist of 3 the NPC stops within 3, and runs beyond 6. In between it keeps
    // its speed until 2 seconds after it was last beyond 6, then walks, so it does not flicker
    // between the two gaits at the border.
    if (runWhenFar && d > 2 * pickNextDestDist) {
        speedAmt = runSpeed;
        lastRunTime = now();
    } else if (now() > lastRunTime + 2) {
        speedAmt = walkSpeed;
    }
    TravelToPoint(playerTransform->transform().position());
}

// --- stand watch -----------------------------------------------------------------------------

engine::Routine AI::StandWatch() {
    for (;;) {
        if (!passStart()) co_return;
        // The attack is awaited, so this loop neither searches nor moves the NPC until
        // AttackTarget returns.
        if (attackDue()) {
            co_await AttackTarget();
        } else {
            searchForTarget();
        }
        if (attackTime < now()) standWatchMove();
        co_await engine::WaitSeconds{kPassSeconds};
    }
}

void AI::standWatchMove() {
    // An ordered move comes before following: the NPC runs to startPosition and stops there.
    // Without an order, a follower skips this block and an NPC that does not follow walks back to
    // its post.
    if (!followPlayer || orderedMove) {
        if (engine::Vector3::distance(startPosition, transform().position()) > pickNextDestDist) {
            speedAmt = orderedMove ? runSpeed : walkSpeed;
            TravelToPoint(startPosition);
            return;
        }
        if (!followPlayer) {
            stop();
            return;
        }
    }
    if (!orderedMove && playerTransform) {
        followPlayerStep(followPlayer);
        return;
    }
    stop();
}

// --- patrol ----------------------------------------------------------------------------------

engine::Routine AI::Patrol() {
    for (;;) {
        if (huntPlayer) {
            SpawnNPC();
            co_return;
        }
        // Starting the other routine and ending this one keep a single routine in charge of the
        // NPC.
        if (!curWayPoint || !waypointGroup) {
            startRoutine(StandWatch());
            co_return;
        }
        // Taken by value before curWayPoint advances below. The pass that arrives therefore still
        // heads for the reached point, and the next pass takes up the new one.
        const engine::Vector3 w = curWayPoint->transform().position();
        const float d = engine::Vector3::distance(w, transform().position());
        const int i = waypointGroup->indexOf(curWayPoint.get());
        const bool last = i == static_cast<int>(waypointGroup->count()) - 1;
        const bool arrived = d < pickNextDestDist;
        // The reached waypoint becomes startPosition, or StandWatch would send the NPC back to its
        // old post.
        if (arrived && ((patrolOnce && last) || waypointGroup->count() == 1)) {
            speedAmt = 0;
            startPosition = w;
            startRoutine(StandWatch());
            co_return;
        }
        if (arrived && !(patrolOnce && last)) {
            curWayPoint = PickNextWaypoint(curWayPoint.get(), i);
            // A spawned NPC may run to its first waypoint, but once it has reached one it walks
            // the rest of the patrol.
            if (spawned && engine::Vector3::distance(w, transform().position()) < pickNextDestDist)
                walkOnPatrol = true;
        }
        if (!passStart()) co_return;
        if (attackDue()) {
            co_await AttackTarget();
        } else {
            searchForTarget();
            // True means patrolMove has already started StandWatch, so this routine has to end or
            // both would steer the NPC.
            if (attackTime < now() && patrolMove(w)) co_return;
        }
        co_await engine::WaitSeconds{kPassSeconds};
    }
}

// Following and an ordered move cancel each other out here: with both set, or neither, the NPC
// keeps to its waypoints.
bool AI::patrolMove(engine::Vector3 waypoint) {
    if (!orderedMove && followPlayer && playerTransform) {
        followPlayerStep(true);
    } else if (orderedMove && !followPlayer) {
        if (engine::Vector3::distance(startPosition, transform().position()) <= pickNextDestDist) {
            stop();
            startRoutine(StandWatch());
            return true;
        }
        speedAmt = runSpeed;
        TravelToPoint(startPosition);
    } else {
        speedAmt = walkOnPatrol ? walkSpeed : runSpeed;
        TravelToPoint(waypoint);
    }
    return false;
}

// --- attack ----------------------------------------------------------------------------------

engine::Routine AI::AttackTarget() {
    for (;;) {
        if (time().timeSinceLevelLoad() < 1) co_await engine::WaitSeconds{1};
        // Forgets what was heard and waits a frame. A target set during that frame keeps the
        // attack going; otherwise the test after the taunt ends it.
        if (!target || (TargetAIComponent && !TargetAIComponent->enabled() && !huntPlayer)) {
            heardPlayer = false;
            heardTarget = false;
            damaged = false;
            TargetAIComponent = nullptr;
            timeout = 0;
            co_await engine::NextFrame{};
        }
        taunt();
        if (!target) co_return;
        // Measured once a pass, before the target may be swapped or dropped; the range tests
        // further down all use this value.
        const float distance =
            engine::Vector3::distance(transform().position(), target->transform().position());
        if (huntPlayer) {
            target = playerTransform;
            speedAmt = runSpeed;
            if (playerTransform) TravelToPoint(playerTransform->transform().position());
        } else {
            if (heardPlayer && (isPlayer(target) || isLean(target))) {
                speedAmt = runSpeed;
                SearchTarget(target->transform().position());
            }
            if (heardTarget && target) {
                speedAmt = runSpeed;
                SearchTarget(target->transform().position());
            }
            // Dropping the target does not end the attack by itself. When pursueTarget is set and
            // the walker has a leanObj, the pass goes on with that object's position; otherwise it
            // returns below.
            if (distance > attackRangeAmt) {
                target = nullptr;
                speedAmt = walkSpeed;
                co_await engine::NextFrame{};
            }
        }
        if (pursueTarget && FPSWalker && FPSWalker->leanObj) {
            lastVisibleTargetPosition = FPSWalker->leanObj->transform().position();
        } else if (target) {
            lastVisibleTargetPosition = targetPoint();
        } else {
            co_return;
        }
        CanSeeTarget();
        if (targetVisible) {
            // Each sighting renews the limit: a target last seen at second 10 is searched for
            // until second 16.
            timeout = now() + kAlertSeconds;
            if (distance > shootRange) {
                if (!huntPlayer) SearchTarget(lastVisibleTargetPosition);
            } else {
                // The turn runs beside this routine, which goes on to test the aim. The turning
                // flag keeps a second turn from starting over the first.
                if (!turning) startRoutine(RotateTowards(lastVisibleTargetPosition, 20, 2, true));
                speedAmt = 0;
                SetSpeed(0);
                if (agent) agent->setSpeed(0);
            }
            speedAmt = runSpeed;
            const engine::Vector3 toAim = lastVisibleTargetPosition - eyePoint();
            // The target's height is left out: facing (0, 0, 1), an offset of (3, 5, 3) counts as
            // 45 degrees, just as (3, 0, 3) would.
            const float a = engine::Vector3::angle(transform().forward(), {toAim.x, 0, toAim.z});
            if (distance < shootRange && a < shootAngle) {
                if (attackFinished) {
                    co_await Shoot();
                    co_await engine::WaitSeconds{kPassSeconds};
                    continue;
                }
                speedAmt = 0;
                SetSpeed(0);
                if (agent) agent->stop();
            }
        } else if (!huntPlayer && attackFinished) {
            // Time is up: clearing alertTaunt lets the alert sound play again, and without a
            // target the loop ends on its next round unless a new one is set meanwhile.
            if (timeout <= now()) {
                heardTarget = false;
                heardPlayer = false;
                alertTaunt = false;
                speedAmt = 0;
                SetSpeed(0);
                if (agent) agent->stop();
                target = nullptr;
                co_await engine::NextFrame{};
            } else {
                speedAmt = runSpeed;
                SetSpeed(runSpeed);
                // The search goes to the target's position: with the target dropped (the chase
                // left it out of range) there is nowhere to go, and the attack ends here.
                if (!target) co_return;
                SearchTarget(lastVisibleTargetPosition);
            }
        }
        co_await engine::WaitSeconds{kPassSeconds};
    }
}

// Called once per attack pass, so tauntChance is rolled anew each pass after tauntDelay. The alert
// sound comes first and also restarts that delay; the two conditions exclude each other, so one
// call starts at most one sound.
void AI::taunt() {
    engine::Random& random = runtime().random();
    auto voice = [&](const std::vector<std::shared_ptr<const engine::AudioClip>>& clips, float volume) {
        if (!vocalFx) return;
        vocalFx->setVolume(volume);
        vocalFx->pitch = random.range(0.94f, 1.0f);
        vocalFx->setSpatialBlend(1);
        vocalFx->clip = pick(random, clips);
        vocalFx->play();
        lastTauntTime = now();
    };
    if (now() > lastTauntTime + tauntDelay && random.value() < tauntChance &&
        (alertTaunt || alertSnds.empty()) && !tauntSnds.empty()) {
        voice(tauntSnds, tauntVol);
    }
    if (!alertTaunt && !alertSnds.empty()) {
        voice(alertSnds, alertVol);
        alertTaunt = true;
    }
}

// --- shot ------------------------------------------------------------------------------------

void AI::shotPose() {
    if (useAnimator) {
        setAnimatorBools({{"Idle", false}, {"Walk", false}, {"Run", false}, {"Attacking", true}});
    } else {
        crossFade("shoot");
    }
}

// The caller waits through the whole shot: pose, delayShootTime, fire, recovery. Until
// attackFinished is set again at the end, AttackTarget neither fires nor gives up the search.
engine::Routine AI::Shoot() {
    attackFinished = false;
    shotPose();
    speedAmt = 0;
    SetSpeed(0);
    if (agent) agent->stop();
    co_await engine::WaitSeconds{delayShootTime};
    if (NPCAttackComponent) NPCAttackComponent->fire();
    if (cancelAttackTaunt && vocalFx) vocalFx->stop();
    // Counted from the moment of firing; the stand-watch and patrol passes skip their movement
    // until it has passed.
    attackTime = now() + kShotHold;
    engine::Random& random = runtime().random();
    // Comes on top of the delay already waited. With delayShootTime 0.5 and shotDuration 1, the
    // state machine recovers in 1.5 to 2.25 seconds; clip playback adds the length of "shoot" and
    // uses randShotDelay as its spread.
    const float recovery = useAnimator ? delayShootTime + random.range(shotDuration, shotDuration + 0.75f)
                                       : clipLength(AnimationComponent.get(), "shoot") + delayShootTime +
                                             random.range(shotDuration, shotDuration + randShotDelay);
    co_await engine::WaitSeconds{recovery};
    attackFinished = true;
    if (useAnimator) setAnimatorBools({{"Attacking", false}});
}

// --- turn ------------------------------------------------------------------------------------

engine::Routine AI::RotateTowards(engine::Vector3 position, float rotationSpeed, float turnTimer,
                                  bool attacking) {
    const float start = now();
    SetSpeed(0);
    if (agent) agent->stop();
    // A cancel takes effect on the next frame. One raised while no turn is running makes the next
    // turn end before it starts, and is then used up.
    while (now() < start + turnTimer && !cancelRotate) {
        turning = true;
        engine::Vector3 aim;
        if (pursueTarget) {
            if (FPSWalker && FPSWalker->leanObj) position = FPSWalker->leanObj->transform().position();
            aim = lastVisibleTargetPosition;
        } else {
            const bool liveTarget = isPlayer(target) || (TargetAIComponent && TargetAIComponent->enabled());
            // A live target is tracked frame by frame; otherwise the turn goes to the fixed point
            // it was given. The result is shared with AttackTarget through
            // lastVisibleTargetPosition.
            aim = target && attacking && liveTarget ? targetPoint() : position;
            lastVisibleTargetPosition = aim;
        }
        const engine::Vector3 v = aim - transform().position();
        // A point straight along a world axis ends the turn, as does one straight above.
        if (v.x == 0 || v.z == 0) break;
        const engine::Quaternion goal = engine::Quaternion::lookRotation({v.x, 0, v.z});
        // rotationSpeed is a share of the remaining angle per second, not degrees: at 20 and a
        // frame of 0.02 seconds, 90 degrees left become 54.
        const engine::Quaternion turned =
            engine::Quaternion::slerp(transform().rotation(), goal, rotationSpeed * time().deltaTime);
        // Keeps the yaw alone, so the NPC stays upright whatever tilt it had.
        transform().setRotation(engine::Quaternion::euler(0, turned.eulerAngles().y, 0));
        co_await engine::NextFrame{};
    }
    cancelRotate = false;
    turning = false;
}

// --- cosmetic loops --------------------------------------------------------------------------

engine::Routine AI::UpdateModelYaw() {
    for (;;) {
        const float goal = stepInterval > 0 ? movingYaw : idleYaw;
        // Turns at a constant rate: from 0 to 45 degrees takes a quarter of a second.
        yawAmt = engine::Mathf::moveTowards(yawAmt, goal, kModelYawSpeed * time().deltaTime);
        if (objectWithAnims)
            objectWithAnims->transform().setLocalRotation(engine::Quaternion::euler(0, yawAmt, 0));
        co_await engine::NextFrame{};
    }
}

engine::Routine AI::PlayFootSteps() {
    for (;;) {
        if (!footSteps.empty() && stepInterval > 0 && footstepsFx) {
            footstepsFx->pitch = 1;
            footstepsFx->setVolume(footStepVol);
            footstepsFx->playOneShot(pick(runtime().random(), footSteps), 1);
        }
        // The wait stands outside the sound test because every round must suspend, even with no
        // sounds or while standing still; otherwise the loop would never give control back. A
        // changed stepInterval counts only after the current wait.
        if (stepInterval > 0) {
            co_await engine::WaitSeconds{stepInterval};
        } else {
            co_await engine::NextFrame{};
        }
    }
}
