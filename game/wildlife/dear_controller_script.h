#pragma once
#include <memory>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"
#include "engine/core/operation_table.h"
#include "engine/core/routine.h"
#include "engine/nav/nav_agent.h"
#include "framework/navigation/path_mover.h"
#include "framework/navigation/waypoint_path.h"

class ExtraWork;
class HuntStanding;

/// A deer's behaviour: each frame it measures how far the player is and idles, walks or runs
/// along one of its three paths, startles when the player comes within 25 m, reacts to hits and
/// dies. It moves the deer only through the path mover on its object and shows its state only
/// through the animation parameter "Response". The hit-point component drives its hit reaction
/// through `getHit` and `delay` and its death through `die` and dieing(); the firing rules send
/// startle (`idle` false, `run` true) and calm (`run` false, `walk` true) requests.
///
/// Scene faults (no player, no path mover, fewer than three paths, no level set-up) are not
/// reported; the deer leaves out what needs the missing piece.
class DearControllerScript : public engine::Behavior {
  public:
    /// Not read by the behaviour.
    std::vector<std::shared_ptr<const engine::AudioClip>> SoundsOfDeer;
    /// The deer's animation state machine, looked up on start.
    engine::Handle<engine::Animator> anime;
    /// Not read by the behaviour.
    engine::Handle<engine::Entity> temp;
    /// The player, whose position every distance is measured from.
    engine::Handle<engine::Entity> players;
    /// Not read by the behaviour.
    float Healthdelay = 0;
    /// Damage one DecreasePlayerHealthFunc deals to the player.
    float PlayerDamage = 10;
    /// Not read by the behaviour.
    engine::Handle<engine::Entity> LookatTarget;
    /// The head hit box; it goes at once on death so the body takes no further head shots.
    engine::Handle<engine::Entity> head;
    /// Startle armed: cleared by the startle, armed again once the player is more than 60 m away.
    bool ijazat = true;
    /// Speed of every flight, metres per second.
    float deerRunSpeed = 7;
    /// Not read by the behaviour (walking is always 2 m/s).
    float walkspeed = 2;
    /// Not read by the behaviour.
    float runspeed = 5;
    /// Not read by the behaviour.
    bool ismovingforpetrol = true;
    /// Not read by the behaviour.
    bool ismoving = true;
    /// Hit countdown in seconds: 1.5 on a hit, counting down; -5 once the flight after it began.
    float delay = 0;
    /// Not read by the behaviour.
    float chaseDistance = 0;
    /// Walk request, and walking.
    bool walk = false;
    /// Run request, and running.
    bool run = false;
    bool die = false;
    /// A hit reaction is pending.
    bool getHit = false;
    /// Idle request.
    bool idle = false;
    /// Not read by the behaviour.
    bool bhaago = false;
    /// Not read by the behaviour.
    bool allow1 = true;
    /// Level 5's warning: true when this deer's next approach within 50 m shows it, false when
    /// its next retreat beyond 50 m hides it.
    bool displayed = false;
    /// Switches the distance reactions and the walk, run and idle requests on.
    bool NormalBehaviour = false;
    /// 0: the normal path, 1: the flight when startled, 2: the flight when hit.
    std::vector<engine::Handle<fw::WaypointPath>> NEWPATH;
    /// Not read by the behaviour.
    int waypoint = 0;
    /// Not read by the behaviour.
    float times = 0;
    /// The deer's navigation agent, looked up on start.
    engine::Handle<engine::NavAgent> DeerAgent;
    /// Ready for a walk or run request (which clear it); an idle request sets it again.
    bool allow = true;
    /// Not read by the behaviour.
    bool alert = false;
    /// Metres from the player, refreshed every frame (the firing rules startle within 70).
    float distancecalculator = 0;
    /// The same distance; it decides the speed of the flight after a hit.
    float distancemeasur = 0;
    /// Not read by the behaviour.
    bool starting = true;

    static void describe(engine::OperationTable& ops);
    void onStart() override;
    void onFrame() override;

    /// The hit reaction (0.5 s of standing) and the flight after it.
    void AwareNow();
    /// The startle within 25 m and its re-arming beyond 60 m.
    void ExecuteNormalBehaviour();
    void walking();
    void running();
    void gettingHit();
    void Ideling();
    /// The death, once `die` is set: death animation, movement flags cleared, head removed at
    /// once, the deer 5 s later. Changes no hit points or counts; without `die` it does nothing.
    void dieing();
    /// Hurts the player by PlayerDamage, once per call; the deer is the attacker.
    void DecreasePlayerHealthFunc();
    /// Runs at flight speed for 10 s, then walks on.
    engine::Routine BeRelaxed();

    /// The player this close startles an armed deer (and, where a level's rules warn of
    /// closeness, loses the level).
    static constexpr float kStartleDistance = 25;

  private:
    static constexpr float kWalkSpeed = 2;

    float distanceToPlayer() const;
    void showWarning();
    void idleRequest();
    void walkRequest();
    void runRequest();
    void fleeAfterHit();
    void setPath(size_t index);
    void changeSpeed(float metresPerSecond);
    void stopMover();
    void setAnimation(int response);
    fw::PathMover* mover();
    int levelNo() const;
    /// The level set-up and the player, found once (again only when the handle reads as none).
    ExtraWork* levelSetup() const;
    HuntStanding* player() const;

    engine::Handle<fw::PathMover> mover_;
    mutable engine::Handle<ExtraWork> levelSetup_;
    mutable engine::Handle<HuntStanding> player_;
};
