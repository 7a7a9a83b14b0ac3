/*
 * Paces step sounds by distance walked, not time, keeping the distance at which the next one is
 * due. Each frame a changed landing time is handled first, then a due step picks its clips by
 * water, sprint or plain ground.
 */
#include "framework/player/footsteps.h"

#include "engine/core/entity.h"
#include "engine/prefs/prefs.h"
#include "framework/player/fps_walker.h"

namespace fw {

void Footsteps::onStart() {
    if (!walker) walker = entity().getComponent<FPSWalker>();
    if (!walker) return;
    nextStepAt_ = walker->distanceWalked + walker->strideLength * stepShare;
    lastLandTime_ = walker->landTime;
}

const std::vector<std::shared_ptr<const engine::AudioClip>>& Footsteps::stepsNow() const {
    // Half the height is taken off the walker's position: at 1.0 with height 1.8 the feet are at
    // 0.1.
    const float feet = walker->transform().position().y - walker->capsuleHeight() / 2;
    if (feet < waterLevel && !waterSteps.empty()) return waterSteps;
    if (walker->sprintActive && !sprintSteps.empty()) return sprintSteps;
    return grassSteps;
}

void Footsteps::play(const std::shared_ptr<const engine::AudioClip>& clip) {
    if (source && clip) source->playOneShot(clip, engine::Prefs::getFloat("MusicValue"));
}

void Footsteps::onFrame() {
    if (!walker) return;
    if (walker->landTime != lastLandTime_) {
        lastLandTime_ = walker->landTime;
        play(landSound);
        // Restarting the count here keeps a step from sounding right on top of the thud.
        nextStepAt_ = walker->distanceWalked + walker->strideLength * stepShare;
    }
    if (walker->distanceWalked < nextStepAt_) return;
    // Counted from the distance now, so a long frame gives one step, not a burst.
    nextStepAt_ = walker->distanceWalked + walker->strideLength * stepShare;
    const auto& steps = stepsNow();
    // Left and right feet take turns through the clips, so two steps running never match.
    if (!steps.empty()) play(steps[stepCount_++ % steps.size()]);
}

}  // namespace fw
