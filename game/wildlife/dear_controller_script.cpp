#include "game/wildlife/dear_controller_script.h"

#include <limits>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "game/data/hunt_standing.h"
#include "game/data/level_catalogue.h"
#include "game/level/extra_work.h"
#include "game/wildlife/character_damage.h"

namespace {

/// Seconds a dead deer lies before it is removed; the mission-complete call scheduled on its
/// death blow falls due before this.
constexpr float kBodyStayTime = 5;
/// Further than this from the player a startled deer is armed again.
constexpr float kRearmDistance = 60;
/// Where a level's rules warn of closeness, the warning shows while a deer is closer than this.
constexpr float kWarningDistance = 50;
/// The hit reaction holds while `delay` (1.5 on the hit) is above this: half a second.
constexpr float kReactionEnd = 1.0f;
/// `delay` once the flight after a hit has begun.
constexpr float kFleeingDelay = -5;
constexpr float kRelaxAfter = 10;
/// A run request always runs at this speed, whatever the flight speed.
constexpr float kRunRequestSpeed = 7;

/// The values of "Response".
enum Response { kIdle = 1, kWalk = 2, kRun = 3, kHit = 4, kDeath = 6 };
/// NEWPATH entries.
enum PathIndex : size_t { kNormalPath = 0, kStartlePath = 1, kHitPath = 2 };

}  // namespace

void DearControllerScript::describe(engine::OperationTable& ops) {
    ops.add("AwareNow", &DearControllerScript::AwareNow);
    ops.add("ExecuteNormalBehaviour", &DearControllerScript::ExecuteNormalBehaviour);
    ops.add("walking", &DearControllerScript::walking);
    ops.add("running", &DearControllerScript::running);
    ops.add("gettingHit", &DearControllerScript::gettingHit);
    ops.add("Ideling", &DearControllerScript::Ideling);
    ops.add("dieing", &DearControllerScript::dieing);
    ops.add("DecreasePlayerHealthFunc", &DearControllerScript::DecreasePlayerHealthFunc);
    ops.add("BeRelaxed", &DearControllerScript::BeRelaxed);
}

void DearControllerScript::onStart() {
    allow = true;
    DeerAgent = entity().getComponent<engine::NavAgent>();
    anime = entity().getComponent<engine::Animator>();
    deerRunSpeed = 7;
}

void DearControllerScript::onFrame() {
    distancecalculator = distanceToPlayer();
    distancemeasur = distancecalculator;
    delay -= time().deltaTime;
    if (levelRules(levelNo()).closeWarning) showWarning();
    if (die) {
        stopMover();
    } else {
        AwareNow();
        ExecuteNormalBehaviour();
    }
    // The requests run for a dead deer too, and after the reactions above, so a walk or run
    // flag they set this frame is carried out this frame when the deer is ready for it.
    idleRequest();
    walkRequest();
    runRequest();
}

// Each deer switches the one shared warning only on its own crossings of 50 m.
void DearControllerScript::showWarning() {
    ExtraWork* work = levelSetup();
    engine::Image* warning = work ? work->WarningPanel.get() : nullptr;
    if (distancecalculator < kWarningDistance && displayed) {
        if (warning) warning->setEnabled(true);
        displayed = false;
    } else if (distancecalculator > kWarningDistance && !displayed) {
        if (warning) warning->setEnabled(false);
        displayed = true;
    }
}

void DearControllerScript::idleRequest() {
    if (!idle || !NormalBehaviour || allow) return;
    if (fw::PathMover* m = mover()) m->approachFirst = false;
    run = false;
    Ideling();
    stopMover();
    allow = true;
    walk = false;
}

void DearControllerScript::walkRequest() {
    if (!walk || !NormalBehaviour || !allow) return;
    changeSpeed(kWalkSpeed);
    run = false;
    idle = false;
    walking();
    setPath(kNormalPath);
    allow = false;
    if (fw::PathMover* m = mover()) m->approachFirst = true;
}

void DearControllerScript::runRequest() {
    if (!run || !NormalBehaviour || !allow) return;
    changeSpeed(kRunRequestSpeed);
    if (fw::PathMover* m = mover()) m->moveOnStart = true;
    walk = false;
    idle = false;
    running();
    setPath(kNormalPath);
    allow = false;
}

void DearControllerScript::AwareNow() {
    if (!getHit || delay <= 0) {
        getHit = false;
        return;
    }
    if (levelRules(levelNo()).dieInHitReaction) {
        auto* hitPoints = entity().getComponent<CharacterDamage>();
        if (hitPoints && hitPoints->hitPoints <= 0) {
            die = true;
            idle = false;
            dieing();
        }
    }
    gettingHit();
    walk = false;
    run = false;
    stopMover();
    if (delay > kReactionEnd) return;
    fleeAfterHit();
}

void DearControllerScript::fleeAfterHit() {
    walk = false;
    getHit = false;
    delay = kFleeingDelay;
    if (distancemeasur <= kStartleDistance) {
        changeSpeed(deerRunSpeed);
        run = true;
        running();
        setPath(kHitPath);
        return;
    }
    setPath(kHitPath);
    // Each flight has its own slowdown; one still waiting from an earlier flight is left to run.
    startRoutine(BeRelaxed());
}

engine::Routine DearControllerScript::BeRelaxed() {
    run = true;
    running();
    changeSpeed(deerRunSpeed);
    co_await engine::WaitSeconds{kRelaxAfter};
    changeSpeed(kWalkSpeed);
    walk = true;
    run = false;
    walking();
}

void DearControllerScript::ExecuteNormalBehaviour() {
    const float d = distanceToPlayer();
    if (!NormalBehaviour) return;
    if (d <= kStartleDistance && ijazat) {
        if (levelRules(levelNo()).closeWarning) {
            if (HuntStanding* p = player()) p->GameOverFunc();
        }
        allow = false;
        changeSpeed(deerRunSpeed);
        setPath(kStartlePath);
        idle = false;
        ijazat = false;
        walk = false;
        run = true;
        running();
    } else if (d > kRearmDistance && !ijazat) {
        // It goes on along the path it fled on, at walking pace.
        walk = true;
        walking();
        run = false;
        changeSpeed(kWalkSpeed);
        ijazat = true;
    }
}

void DearControllerScript::walking() {
    if (walk) setAnimation(kWalk);
}

void DearControllerScript::running() {
    if (run) setAnimation(kRun);
}

void DearControllerScript::gettingHit() {
    if (!getHit) return;
    setAnimation(kHit);
    stopMover();
    idle = false;
    walk = false;
}

void DearControllerScript::Ideling() {
    setAnimation(kIdle);
    if (fw::PathMover* m = mover()) m->approachFirst = false;
    stopMover();
}

void DearControllerScript::dieing() {
    if (!die) return;
    setAnimation(kDeath);
    idle = false;
    walk = false;
    run = false;
    runtime().destroy(entity(), kBodyStayTime);
    if (engine::Entity* h = head.get()) runtime().destroy(*h);
    if (levelRules(levelNo()).closeWarning) {
        ExtraWork* work = levelSetup();
        if (work && work->WarningPanel) work->WarningPanel->setEnabled(false);
    }
}

void DearControllerScript::DecreasePlayerHealthFunc() {
    if (HuntStanding* p = player()) p->ApplyDamage(PlayerDamage, &transform(), false);
}

float DearControllerScript::distanceToPlayer() const {
    // Without a player nobody is near.
    if (!players) return std::numeric_limits<float>::infinity();
    return engine::Vector3::distance(players->transform().position(), transform().position());
}

void DearControllerScript::setPath(size_t index) {
    fw::PathMover* m = mover();
    if (m && index < NEWPATH.size() && NEWPATH[index]) m->setPath(NEWPATH[index]);
}

void DearControllerScript::changeSpeed(float metresPerSecond) {
    if (fw::PathMover* m = mover()) m->changeSpeed(metresPerSecond);
}

void DearControllerScript::stopMover() {
    if (fw::PathMover* m = mover()) m->stop();
}

void DearControllerScript::setAnimation(int response) {
    if (anime) anime->setInteger("Response", response);
}

fw::PathMover* DearControllerScript::mover() {
    if (!mover_) mover_ = entity().getComponent<fw::PathMover>();
    return mover_.get();
}

int DearControllerScript::levelNo() const {
    ExtraWork* work = levelSetup();
    return work ? work->LevelNo : -1;
}

ExtraWork* DearControllerScript::levelSetup() const {
    if (!levelSetup_) levelSetup_ = ExtraWork::running(runtime());
    return levelSetup_.get();
}

HuntStanding* DearControllerScript::player() const {
    if (!player_) {
        engine::Entity* p = runtime().find("FPS Player");
        player_ = p ? p->getComponent<HuntStanding>() : nullptr;
    }
    return player_.get();
}
