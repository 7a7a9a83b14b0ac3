#include "framework/player/footsteps.h"

#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/prefs/prefs.h"
#include "framework/player/fps_walker.h"

namespace fw {

namespace {

/// A gait: the walker's flag that selects it (none: the walk), its full speed, and the
/// Footsteps field with its time between steps. The first gait whose flag is set is the one.
struct Gait {
    bool FPSWalker::*when;
    float FPSWalker::*fullSpeed;
    float Footsteps::*interval;
};
constexpr Gait kGaits[] = {
    {&FPSWalker::prone, &FPSWalker::proneSpeed, &Footsteps::proneInterval},
    {&FPSWalker::crouched, &FPSWalker::crouchSpeed, &Footsteps::crouchInterval},
    {&FPSWalker::sprintActive, &FPSWalker::sprintSpeed, &Footsteps::sprintInterval},
    {nullptr, &FPSWalker::walkSpeed, &Footsteps::walkInterval},
};
/// Slower than a gait's full speed, the steps spread by at most this factor.
constexpr float kMostSpread = 2;
/// A step starts half taken, so the first one falls soon after the feet start moving.
constexpr float kFirstStride = 0.5f;

const Gait& gaitOf(const FPSWalker& w) {
    return *std::find_if(std::begin(kGaits), std::end(kGaits), [&](const Gait& g) { return !g.when || w.*g.when; });
}

}  // namespace

void Footsteps::onStart() {
    if (!walker) walker = entity().getComponent<FPSWalker>();
    if (!walker) return;
    stride_ = kFirstStride;
    lastLandTime_ = walker->landTime;
}

float Footsteps::stepInterval() const {
    if (!walker || !walker->grounded || !walker->moving()) return 0;
    const FPSWalker& w = *walker;
    const Gait& g = gaitOf(w);
    const float full = std::max(1e-3f, w.*g.fullSpeed * w.moveSpeedMult);
    const float share = std::clamp(w.horizontalSpeed() / full, 1 / (kMostSpread * kMostSpread), 1.0f);
    return this->*g.interval / std::sqrt(share);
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
        stride_ = 0;
    }
    const float interval = stepInterval();
    if (interval <= 0) {
        stride_ = kFirstStride;
        return;
    }
    stride_ += static_cast<float>(time().deltaTime) / interval;
    if (stride_ < 1) return;
    stride_ -= std::floor(stride_);
    const auto& steps = stepsNow();
    // Left and right feet take turns through the clips, so two steps running never match.
    if (!steps.empty()) play(steps[stepCount_++ % steps.size()]);
}

}  // namespace fw
