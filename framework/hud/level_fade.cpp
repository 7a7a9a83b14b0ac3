/*
 * Turns elapsed time into the alpha of a full-screen overlay and destroys the entity when the fade
 * is over. onWake finds or adds the overlay, startFade sets the terms and shows the first state,
 * and onFrame advances it from there.
 */
#include "framework/hud/level_fade.h"

#include "engine/core/entity.h"
#include "engine/core/math/mathf.h"
#include "engine/core/runtime.h"
#include "framework/hud/screen_overlay.h"

namespace fw {

void LevelFade::describe(engine::OperationTable& ops) {
    ops.add("FadeIn", &LevelFade::FadeIn);
    ops.add("FadeOut", &LevelFade::FadeOut);
}

void LevelFade::onWake() {
    overlay_ = entity().getComponent<ScreenOverlay>();
    if (!overlay_) overlay_ = &entity().addComponent<ScreenOverlay>();
    overlay_->fullScreen = true;
    overlay_->setEnabled(false);
}

void LevelFade::startFade(engine::Color color, float seconds, FadeMode mode) {
    fadeColor = color;
    fadeLength = seconds;
    fadeMode = mode;
    elapsed_ = 0;
    started_ = true;
    // Applied at once, so a fade-in covers the screen without waiting for the next onFrame.
    apply();
}

float LevelFade::coverage() const {
    if (!started_) return 0;
    // A zero-length fade is already over: clear for a fade-in, covered for a fade-out.
    float progress = fadeLength > 0 ? engine::Mathf::clamp01(elapsed_ / fadeLength) : 1.0f;
    return fadeMode == FadeMode::fadeIn ? 1.0f - progress : progress;
}

void LevelFade::apply() {
    if (!overlay_) return;
    overlay_->color = {fadeColor.r, fadeColor.g, fadeColor.b, fadeColor.a * coverage()};
    overlay_->setEnabled(started_);
}

void LevelFade::onFrame() {
    if (!started_) return;
    elapsed_ += time().unscaledDeltaTime;
    apply();
    // Only a fade-out is held: 2 seconds with a holdTime of 1 lasts 3, fully covered for the last
    // one.
    float end = fadeMode == FadeMode::fadeIn ? fadeLength : fadeLength + holdTime;
    if (elapsed_ >= end) runtime().destroy(entity());
}

}  // namespace fw
