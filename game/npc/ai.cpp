// Set-up and spawning of the NPC brain: registration, the spawn chance, what is taken when the
// brain is enabled, and the choice of the first behaviour.
#include "game/npc/ai.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "framework/npc/npc_attack.h"
#include "framework/npc/npc_registry.h"
#include "framework/npc/waypoint_group.h"
#include "framework/player/camera_control_base.h"
#include "framework/player/fps_walker.h"
#include "game/weapons/player_weapons.h"
#include "game/wildlife/character_damage.h"

namespace {
/// Layers 0, 10, 11, 13 and 20: ground and scenery, the player, NPCs and their body parts.
constexpr engine::LayerMask kSearchMask = 1059841;
constexpr float kSoundRange = 10;
}  // namespace

void AI::describe(engine::OperationTable& ops) {
    ops.add("SpawnNPC", &AI::SpawnNPC);
    ops.add("ChangeFaction", &AI::ChangeFaction);
    ops.add("CommandNPC", &AI::CommandNPC);
}

// Relies on onEnable having run first: it sets the myTransform used here, and may already have
// started the routines.
void AI::onStart() {
    NPCMgrObj = runtime().find("NPC Manager");
    if (NPCMgrObj) NPCRegistryComponent = NPCMgrObj->getComponent<fw::NPCRegistry>();
    if (NPCRegistryComponent) {
        NPCRegistryComponent->Npcs.emplace_back(myTransform->entity().getComponent<AI>());
    } else {
        engine::Log::error("AI on '" + entity().name() +
                           "': the scene has no NPC registry on \"NPC Manager\"");
    }
    // A draw above randomSpawnChance removes the NPC: with 0.25, a draw of 0.6 destroys it and 0.1
    // keeps it.
    if (runtime().random().value() > randomSpawnChance) runtime().destroy(entity());
}

void AI::onEnable() {
    myTransform = &transform();
    upVec = engine::Vector3::up();
    startPosition = transform().position();
    // At time 0 this reads as an attack 16 seconds old, so a newly enabled NPC does not seem just
    // attacked.
    attackedTime = -16;
    timeout = 0;
    // Routines ended with the object: a shot or turn cut short must not hold the NPC still.
    attackFinished = true;
    turning = false;
    cancelRotate = false;
    // Puts the joke's end before time 0: a 3-second clip gives -6, and -6 + 3 = -3, so
    // jokePlayingNow is false at the start. A 0 here would make it true for 3 seconds.
    if (jokeFx) jokePlaying = -2 * jokeFx->length();
    collisionState = false;
    addAudioSources();
    searchMask = kSearchMask;
    // Must come before setUpAnimation, which dereferences objectWithAnims; SpawnNPC also compares
    // it with this entity.
    if (!objectWithAnims) objectWithAnims = &entity();
    setUpAnimation();
    findPlayer();
    NPCAttackComponent = entity().getComponent<fw::NPCAttack>();
    CharacterDamageComponent = entity().getComponent<CharacterDamage>();
    agent = entity().getComponent<engine::NavAgent>();
    if (agent) {
        agent->setSpeed(runSpeed);
        agent->setAcceleration(60);
    }
    // Emptied first, or a second enabling would list the same colliders twice.
    colliders.clear();
    for (engine::Collider* c : entity().getComponentsInChildren<engine::Collider>(true))
        colliders.emplace_back(c);
    attackRangeAmt = attackRange;
    idlePose();
    if (!spawned) {
        // Ends whatever still runs before SpawnNPC starts its own routines, so that two behaviour
        // loops do not drive the same NPC.
        stopAllRoutines();
        SpawnNPC();
    }
}

void AI::addAudioSources() {
    auto source = [this](float volume) {
        engine::AudioSource& s = entity().addComponentWith<engine::AudioSource>([](engine::AudioSource& a) {
            a.playOnWake = false;
            a.pitch = 1;
            a.maxDistance = kSoundRange;
            a.rolloff = engine::AudioRolloff::Linear;
        });
        s.setSpatialBlend(1);
        s.setVolume(volume);
        return &s;
    };
    footstepsFx = source(footStepVol);
    vocalFx = source(vocalVol);
}

void AI::setUpAnimation() {
    if (useAnimator) {
        AnimatorComponent = objectWithAnims->getComponent<engine::Animator>();
        return;
    }
    AnimationComponent = objectWithAnims->getComponent<engine::ClipPlayer>();
    engine::ClipPlayer* clips = AnimationComponent.get();
    if (!clips) return;
    clips->wrapMode = engine::WrapMode::Loop;
    struct ClipSetting {
        const char* name;
        /// None: the clip keeps the speed the scene gave it.
        const float* speed;
        bool baseLayer;
    };
    const ClipSetting settings[] = {{"idle", nullptr, true},
                                    {"walk", &walkAnimSpeed, true},
                                    {"run", &runAnimSpeed, true},
                                    {"shoot", &shootAnimSpeed, false}};
    for (const ClipSetting& s : settings) {
        engine::ClipState* state = clips->state(s.name);
        if (!state) continue;
        if (s.speed) state->speed = *s.speed;
        if (s.baseLayer) state->layer = -1;
    }
    // Set after the player-wide Loop, so that the shot plays once instead of repeating.
    if (engine::ClipState* shoot = clips->state("shoot")) shoot->wrapMode = engine::WrapMode::Once;
    clips->stop();
}

// Reaches the player and its weapons through the camera control; without one, the handles keep
// their earlier values.
void AI::findPlayer() {
    auto* camera = runtime().findObjectOfType<fw::CameraControlBase>();
    if (!camera) {
        engine::Log::error("AI on '" + entity().name() +
                           "': the scene has no camera control on its main camera");
        return;
    }
    playerObj = camera->playerObj;
    playerTransform = playerObj;
    if (camera->weaponObj)
        PlayerWeaponsComponent = camera->weaponObj->getComponentInChildren<PlayerWeapons>(true);
    FPSWalker = playerObj ? playerObj->getComponent<::fw::FPSWalker>() : nullptr;
}

void AI::idlePose() {
    if (useAnimator) {
        setAnimatorBools({{"Idle", true}, {"Walk", false}, {"Run", false}});
    } else {
        crossFade("idle");
    }
}

// Picks the first behaviour in a fixed order: hunting, then standing watch, then patrol. Without
// an agent on the navmesh it returns before any routine starts.
void AI::SpawnNPC() {
    if (!agent || !agent->isOnNavMesh()) {
        engine::Log::warning(
            "<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or reposition NPC "
            "closer "
            "to navmesh.");
        return;
    }
    spawnTime = now();
    startRoutine(PlayFootSteps());
    if (objectWithAnims.get() != &entity()) startRoutine(UpdateModelYaw());
    if (huntPlayer) {
        spawnHunter();
        return;
    }
    // firstWaypoint counts from 1, so a value of 1 reads index 0. A null result, as with no group,
    // falls back to standing watch.
    engine::Entity* first = groupWaypoint(firstWaypoint - 1);
    if (standWatch || !first) {
        TravelToPoint(startPosition);
        startRoutine(StandWatch());
        return;
    }
    curWayPoint = first;
    speedAmt = runSpeed;
    // The first waypoint replaces the enabling position as the post, so post() returns it from
    // here on.
    startPosition = first->transform().position();
    TravelToPoint(startPosition);
    startRoutine(Patrol());
}

// Overwrites the faction and attackRange set by the scene. The target and its eye height are set
// before targetPoint, which reads both.
void AI::spawnHunter() {
    findPlayer();
    factionNum = 2;
    target = playerTransform;
    targetEyeHeight = playerEyeHeight();
    lastVisibleTargetPosition = targetPoint();
    attackRange = 2048;
    startRoutine(AttackTarget());
    speedAmt = runSpeed;
    if (playerTransform) TravelToPoint(playerTransform->transform().position());
}

void AI::ChangeFaction(int factionChange) {
    factionNum = factionChange;
    target = nullptr;
}

engine::Entity* AI::groupWaypoint(int index) const {
    return waypointGroup ? waypointGroup->at(index) : nullptr;
}

float AI::now() const {
    return static_cast<float>(time().time);
}

// A quarter of the capsule's height, measured from the player's position: a height of 2 gives 0.5.
// Without a walker it is 0.
float AI::playerEyeHeight() const {
    return FPSWalker ? FPSWalker->capsuleHeight() * 0.25f : 0.0f;
}

engine::Vector3 AI::eyePoint() const {
    return transform().position() + upVec * eyeHeight;
}

// Follows the target's own up axis, where eyePoint uses the world's, so the point tilts with the
// target. The caller must have set target.
engine::Vector3 AI::targetPoint() const {
    const engine::Transform& t = target->transform();
    return t.position() + t.up() * targetEyeHeight;
}

// The first test matters when both handles are empty: they would compare equal, and having no
// target would pass for the player.
bool AI::isPlayer(const engine::Handle<engine::Entity>& t) const {
    return t && t == playerTransform;
}

bool AI::isLean(const engine::Handle<engine::Entity>& t) const {
    return t && FPSWalker && t == FPSWalker->leanObj;
}

// Null when the target has no brain component or one of another type, so callers must test the
// result.
AI* AI::targetAI() const {
    return dynamic_cast<AI*>(TargetAIComponent.get());
}

// Spoken lines share the one vocalFx, whose clip is replaced here while its volume stays as last
// set. A null clip leaves the source untouched.
void AI::say(const std::shared_ptr<const engine::AudioClip>& clip) {
    if (!clip || !vocalFx) return;
    vocalFx->clip = clip;
    vocalFx->pitch = runtime().random().range(0.94f, 1.0f);
    vocalFx->setSpatialBlend(1);
    vocalFx->play();
}

// The pick is made before say tests for null: with one of the two clips missing, about half the
// calls are silent.
void AI::sayOneOf(const std::shared_ptr<const engine::AudioClip>& a,
                  const std::shared_ptr<const engine::AudioClip>& b) {
    say(runtime().random().value() > 0.5f ? a : b);
}

// Measured by the length of jokeFx alone: a jokePlaying of 20 with a 3-second clip holds through
// 23.
bool AI::jokePlayingNow() const {
    return jokeFx && now() <= jokePlaying + jokeFx->length();
}
