// The NPC's small operations: the player's use action (follow or stay, and the joke), orders
// to go somewhere, the speed and animation setter every movement goes through, travelling,
// the next patrol waypoint, and the debug shapes.
#include "engine/core/debug_shapes.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "framework/npc/waypoint_group.h"
#include "game/npc/ai.h"

namespace {
/// Uses closer together than this toggle following once and count towards the joke.
constexpr float kUseGuard = 0.5f;
constexpr float kMarkerRadius = 0.2f;
}  // namespace

// The follow reply comes first and the joke second; both use the same voice source, so on a use
// that triggers both, the joke is what is heard.
void AI::CommandNPC() {
    if (factionNum == 1 && followOnUse && now() > commandedTime + kUseGuard) followToggle();
    if (jokeFx && factionNum == 1 && followOnUse) joke();
}

void AI::followToggle() {
    // Clears what an earlier GoToPosition order left behind, before the turn towards the player is
    // started.
    cancelRotate = false;
    orderedMove = false;
    commandedTime = now();
    // No new turn is started during a shot or while another turn is running.
    if (attackFinished && !turning && playerTransform) {
        startRoutine(RotateTowards(playerTransform->transform().position(), 10, 2, false));
    }
    if (followPlayer) {
        if ((stayFx1 || stayFx2) && !jokePlayingNow()) sayOneOf(stayFx1, stayFx2);
        // Staying makes the present spot the new post, in place of the one held before following.
        startPosition = transform().position();
        followPlayer = false;
    } else {
        if ((followFx1 || followFx2) && !jokePlayingNow()) sayOneOf(followFx1, followFx2);
        followPlayer = true;
    }
}

// Counts uses that each come less than half a second after the one before. With jokeActivate at
// 33, the 34th use in a row tells the joke. A use that comes too late only resets the count and is
// not counted itself; the one after it starts a new row.
void AI::joke() {
    const float t = now();
    if (jokeCount == 0) talkedTime = t;
    if (t >= talkedTime + kUseGuard) {
        jokeCount = 0;
        return;
    }
    talkedTime = t;
    ++jokeCount;
    if (jokeCount <= jokeActivate) return;
    if (jokeFx2) {
        sayOneOf(jokeFx, jokeFx2);
    } else {
        say(jokeFx);
    }
    jokePlaying = t;
    jokeCount = 0;
}

// Only records the order: the position becomes the new post and orderedMove keeps whether to run.
// No travel is started here.
void AI::GoToPosition(engine::Vector3 position, bool runToPos) {
    cancelRotate = true;
    orderedMove = runToPos;
    startPosition = position;
}

// Sets the animation and the footstep interval, not the agent's speed, which TravelToPoint sets.
// With walkSpeed at 1, a speed of 6 runs, 1 walks and 0 idles; without a path the NPC idles at any
// speed.
void AI::SetSpeed(float speed) {
    const bool path = agent && agent->hasPath();
    if (speed > walkSpeed && path) {
        if (useAnimator) {
            setAnimatorBools({{"Attacking", false}, {"Run", true}, {"Walk", false}, {"Idle", false}});
        } else {
            crossFade("run");
        }
        stepInterval = runStepTime;
    } else if (speed > 0 && path) {
        if (useAnimator) {
            setAnimatorBools({{"Attacking", false}, {"Walk", true}, {"Idle", false}, {"Run", false}});
        } else {
            crossFade("walk");
        }
        stepInterval = walkStepTime;
    } else {
        if (useAnimator) {
            // While a shot is running or attackTime lies ahead, "Attacking" is left as it is, so
            // that standing still does not cut the attack pose short.
            if (attackFinished && attackTime < now()) {
                setAnimatorBools({{"Idle", true}, {"Attacking", false}});
            } else {
                setAnimatorBools({{"Idle", false}});
            }
            setAnimatorBools({{"Walk", false}, {"Run", false}});
        } else {
            crossFade("idle");
        }
        stepInterval = -1;
    }
}

// Ignored during a shot, so the NPC does not walk off while firing. SetSpeed comes last because it
// asks the agent for a path, which the new destination has to provide.
void AI::TravelToPoint(engine::Vector3 position) {
    if (!attackFinished || !agent) return;
    agent->setDestination(position);
    agent->resume();
    agent->setSpeed(speedAmt);
    SetSpeed(speedAmt);
}

// Walks the group back and forth, using only the number and not the first argument. With four
// waypoints the indices run 0, 1, 2, 3, 2, 1, 0, 1; each end is visited once and flips
// countBackwards. waypointGroup must be set.
engine::Entity* AI::PickNextWaypoint(engine::Entity*, int curWaypointNumber) {
    const int n = curWaypointNumber;
    const int c = static_cast<int>(waypointGroup->count());
    if (countBackwards) {
        if (n != 0) return waypointGroup->at(n - 1);
        countBackwards = false;
        return waypointGroup->at(1);
    }
    if (n < c - 1) return waypointGroup->at(n + 1);
    countBackwards = true;
    return waypointGroup->at(n - 1);
}

void AI::crossFade(const char* clip, float fade) {
    if (AnimationComponent) AnimationComponent->crossFade(clip, fade);
}

void AI::setAnimatorBools(std::initializer_list<std::pair<const char*, bool>> values) {
    engine::Animator* animator = AnimatorComponent.get();
    if (!animator) return;
    for (const auto& [name, value] : values) animator->setBool(name, value);
}

void AI::onLateFrame() {
    if (drawDebugGizmos) drawDebugShapes();
}

void AI::drawDebugShapes() {
    auto* shapes = runtime().getSystem<engine::DebugShapes>();
    if (!shapes) return;
    const engine::Transform& t = transform();
    const engine::Vector3 position = t.position();
    shapes->sphere(position, kMarkerRadius, engine::Color::yellow());
    shapes->sphere(position + engine::Vector3{0, eyeHeight, 0}, kMarkerRadius, engine::Color::red());
    const engine::Vector3 eye = position + t.up() * eyeHeight;
    auto* physics = runtime().getSystem<engine::PhysicsWorld>();
    // This cast tests all layers and not searchMask, so the line can be red while targetVisible is
    // true.
    const bool lineBlocked =
        physics && physics->lineCast(eye, lastVisibleTargetPosition, engine::PhysicsWorld::kAllLayers).has_value();
    const engine::Color sight = lineBlocked ? engine::Color::red() : engine::Color::green();
    shapes->line(eye, lastVisibleTargetPosition, sight);
    shapes->sphere(lastVisibleTargetPosition, kMarkerRadius, sight);
    if (target) shapes->line(eye, target->transform().position() + t.up() * targetEyeHeight, engine::Color::yellow());
    shapes->sphere(position + t.forward() * 0.6f + t.up() * eyeHeight, kMarkerRadius, engine::Color::green());
}
