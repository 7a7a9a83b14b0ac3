#pragma once
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/math/vector3.h"
#include "engine/core/object.h"
#include "engine/core/operation_table.h"
#include "engine/core/routine.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "framework/npc/npc_brain_base.h"

namespace fw {
class NPCAttack;
class NPCRegistry;
class NPCSpawner;
}  // namespace fw
class CharacterDamage;
class PlayerWeapons;
class WeaponBehavior;

/// The brain of a non-player character: stands watch or patrols a waypoint group, notices the
/// player or hostile NPCs by sight and by hearing, chases, turns towards and shoots at its
/// target, and, when friendly, follows the player on the use input and walks where the player
/// points. Everything after set-up runs in waiting routines started by `SpawnNPC`; nothing runs
/// per frame but the debug shapes. One header; set-up and spawning in ai.cpp, perception in
/// ai_perception.cpp, routines in ai_routines.cpp, commands, speed and waypoints in
/// ai_commands.cpp. The fields the framework's NPC pieces share are in fw::NPCBrainBase.
class AI : public fw::NPCBrainBase {
  public:
    // --- wiring ----------------------------------------------------------------------------
    engine::Handle<engine::Entity> playerObj;
    engine::Handle<engine::Entity> NPCMgrObj;
    /// Not used by the brain.
    engine::Handle<engine::Entity> weaponObj;
    engine::Handle<fw::NPCAttack> NPCAttackComponent;
    engine::Handle<PlayerWeapons> PlayerWeaponsComponent;
    /// Not used by the brain.
    engine::Handle<CharacterDamage> TargetCharacterDamageComponent;
    engine::Handle<CharacterDamage> CharacterDamageComponent;
    /// Not used by the brain.
    engine::Handle<fw::NPCSpawner> NPCSpawnerComponent;
    engine::Handle<fw::NPCRegistry> NPCRegistryComponent;
    engine::Handle<engine::NavAgent> agent;
    /// Every collider of this NPC and its children, taken when enabled.
    std::vector<engine::Handle<engine::Collider>> colliders;
    engine::Handle<engine::ClipPlayer> AnimationComponent;
    engine::Handle<engine::Animator> AnimatorComponent;

    // --- animation -------------------------------------------------------------------------
    /// True drives the state machine ("Idle", "Walk", "Run", "Attacking"); false cross-fades the
    /// clips "idle", "walk", "run" and "shoot".
    bool useAnimator = false;
    /// Not used by the brain.
    bool recycleNpcObjOnDeath = false;
    /// Carries the animation component and the visible model; this object when not set.
    engine::Handle<engine::Entity> objectWithAnims;
    float walkAnimSpeed = 1;
    float runAnimSpeed = 1;
    float shootAnimSpeed = 1;
    float idleYaw = 0;
    float movingYaw = 0;

    // --- spawning and movement -------------------------------------------------------------
    /// Chance, 0..1, that the NPC stays in the scene when it starts.
    float randomSpawnChance = 1;
    float runSpeed = 6;
    /// Speeds above it count as running.
    float walkSpeed = 1;
    bool ignoreFriendlyFire = false;
    /// The player has attacked this NPC; a friendly NPC turns on the player only then.
    bool playerAttacked = false;
    float attackedTime = -16;
    bool patrolOnce = false;
    bool walkOnPatrol = true;
    bool standWatch = false;
    bool followOnUse = false;
    /// Not used by the brain.
    bool playerFollow = false;
    /// Arrival distance for waypoints, the post and the player, metres.
    float pickNextDestDist = 2.5f;

    // --- voice and footsteps ---------------------------------------------------------------
    float vocalVol = 0.7f;
    std::shared_ptr<const engine::AudioClip> stayFx1, stayFx2, followFx1, followFx2;
    std::shared_ptr<const engine::AudioClip> jokeFx, jokeFx2;
    /// Rapid uses after which the joke is said.
    int jokeActivate = 33;
    std::vector<std::shared_ptr<const engine::AudioClip>> tauntSnds;
    bool cancelAttackTaunt = false;
    float tauntDelay = 2;
    float tauntChance = 0.5f;
    float tauntVol = 0.7f;
    std::vector<std::shared_ptr<const engine::AudioClip>> alertSnds;
    float alertVol = 0.7f;
    engine::Handle<engine::AudioSource> footstepsFx;
    std::vector<std::shared_ptr<const engine::AudioClip>> footSteps;
    float footStepVol = 0.5f;
    float walkStepTime = 1;
    float runStepTime = 1;

    // --- attack ----------------------------------------------------------------------------
    float shootRange = 15;
    float attackRange = 30;
    float listenRange = 30;
    float shotDuration = 0;
    /// `attackRange`, or six times it within 6 seconds of being attacked.
    float attackRangeAmt = 30;
    float delayShootTime = 0.35f;
    float randShotDelay = 0.75f;
    /// Draws the NPC's eye, facing and sight lines in the debug overlay.
    bool drawDebugGizmos = false;

    // --- perception state (read by the player and the NPC's routines) ----------------------
    bool targetVisible = false;
    /// End of the current shot sequence; the NPC counts as attacking until then.
    float attackTime = -16;
    bool cancelRotate = false;
    /// Not used by the brain.
    bool followed = false;
    /// Not used by the brain.
    float targetRadius = 0;
    /// The last sight test found the player behind this NPC.
    bool playerIsBehind = false;
    bool heardTarget = false;
    /// Until when the NPC keeps searching for a target it cannot see.
    float timeout = 0;
    /// The last sight was of the leaning player's upper body: aim where it now is.
    bool pursueTarget = false;
    /// Cleared when a search is given up; nothing sets it.
    bool damaged = false;
    /// Not used by the brain.
    float lastDamageTime = 0;
    /// Layers the sight casts test: 0, 10, 11, 13 and 20 once enabled.
    engine::LayerMask searchMask = 0;
    /// The hit on the target found by the last sight test that saw it.
    engine::RaycastHit attackHit;

    static void describe(engine::OperationTable& ops);
    void onEnable() override;
    void onStart() override;
    /// Only the debug shapes; the behaviour runs in routines.
    void onLateFrame() override;

    void SpawnNPC() override;
    void ChangeFaction(int factionChange);
    /// The player's use action on this NPC: follow or stay, and the joke after much prodding.
    void CommandNPC();
    void GoToPosition(engine::Vector3 position, bool runToPos) override;
    engine::Routine RotateTowards(engine::Vector3 position, float rotationSpeed, float turnTimer,
                                  bool attacking) override;

    // --- state the renderer's model poser and the tests read ------------------------------
    float currentSpeed() const { return speedAmt; }
    float footstepInterval() const { return stepInterval; }
    bool attackFinishedNow() const { return attackFinished; }
    bool isTurning() const { return turning; }
    engine::Vector3 post() const { return startPosition; }
    const engine::Entity* currentWaypoint() const { return curWayPoint.get(); }

  private:
    // set-up (ai.cpp)
    void addAudioSources();
    void setUpAnimation();
    void findPlayer();
    void idlePose();
    void spawnHunter();
    engine::Entity* groupWaypoint(int index) const;
    float now() const;
    float playerEyeHeight() const;
    engine::Vector3 eyePoint() const;
    engine::Vector3 targetPoint() const;
    bool isPlayer(const engine::Handle<engine::Entity>& t) const;
    bool isLean(const engine::Handle<engine::Entity>& t) const;
    AI* targetAI() const;
    void say(const std::shared_ptr<const engine::AudioClip>& clip);
    void sayOneOf(const std::shared_ptr<const engine::AudioClip>& a,
                  const std::shared_ptr<const engine::AudioClip>& b);
    bool jokePlayingNow() const;
    // perception (ai_perception.cpp)
    void CanSeeTarget();
    bool listen(float playerDistance);
    void leanTarget(float playerDistance);
    bool sightBehind() const;
    bool examineHits();
    void blocked();
    void SearchTarget(engine::Vector3 position);
    // routines (ai_routines.cpp)
    engine::Routine StandWatch();
    engine::Routine Patrol();
    engine::Routine AttackTarget();
    engine::Routine Shoot();
    engine::Routine UpdateModelYaw();
    engine::Routine PlayFootSteps();
    bool passStart();
    bool attackDue() const;
    void searchForTarget();
    void standWatchMove();
    bool patrolMove(engine::Vector3 waypoint);
    void followPlayerStep(bool runWhenFar);
    void taunt();
    void stop();
    void shotPose();
    // commands (ai_commands.cpp)
    void followToggle();
    void joke();
    void SetSpeed(float speed);
    void TravelToPoint(engine::Vector3 position);
    engine::Entity* PickNextWaypoint(engine::Entity* currentWaypoint, int curWaypointNumber);
    void drawDebugShapes();
    void crossFade(const char* clip, float fade = engine::ClipPlayer::kDefaultFadeLength);
    void setAnimatorBools(std::initializer_list<std::pair<const char*, bool>> values);

    engine::Handle<WeaponBehavior> WeaponBehaviorComponent;
    bool collisionState = false;
    float speedAmt = 1;
    float lastRunTime = 0;
    float yawAmt = 0;
    engine::Vector3 upVec = engine::Vector3::up();
    engine::Handle<engine::Entity> curWayPoint;
    float commandedTime = 0;
    float talkedTime = 0;
    bool countBackwards = false;
    engine::Vector3 startPosition;
    float spawnTime = 0;
    float jokePlaying = 0;
    int jokeCount = 0;
    float lastTauntTime = 0;
    bool alertTaunt = false;
    float stepInterval = 0;
    float shootAngle = 3;
    engine::Vector3 targetPos;
    bool attackFinished = true;
    bool turning = false;
    float targetDistance = 0;
    engine::Vector3 targetDirection;
    std::vector<engine::RaycastHit> hits;
    bool sightBlocked = false;
};
