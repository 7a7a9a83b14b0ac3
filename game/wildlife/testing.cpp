/*
 * Waits until armed and given a player, then checks the distance each frame; the first time within
 * range it sets the animation and path, and disarms.
 */
#include "game/wildlife/testing.h"

#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "framework/navigation/path_mover.h"

namespace {
/// "Response" of a running deer.
constexpr int kRun = 3;
}  // namespace

void testing::onStart() {
    DeerAgent = entity().getComponent<engine::NavAgent>();
    anime = entity().getComponent<engine::Animator>();
}

void testing::onFrame() {
    if (!ijazat || !players) return;
    if (engine::Vector3::distance(players->transform().position(), transform().position()) > kFlightDistance)
        return;
    if (anime) anime->setInteger("Response", kRun);
    if (auto* mover = entity().getComponent<fw::PathMover>(); mover && !NEWPATH.empty() && NEWPATH[0]) {
        mover->changeSpeed(kFlightSpeed);
        mover->moveOnStart = true;
        mover->approachFirst = true;
        mover->setPath(NEWPATH[0]);
    }
    // Cleared even when the mover or path is missing, so the flight is not tried again next frame.
    ijazat = false;
}
