/*
 * Drives a one-shot tinted overlay: startFade sets it up and shows it, onFrame lowers its alpha
 * and finally destroys the whole entity. Until startFade is called the overlay stays hidden and no
 * time is counted.
 */
#include "framework/hud/pain_fade.h"

#include "engine/core/entity.h"
#include "engine/core/math/mathf.h"
#include "engine/core/runtime.h"
#include "framework/hud/screen_overlay.h"

namespace fw {

void PainFade::onWake() {
    overlay_ = entity().getComponent<ScreenOverlay>();
    if (!overlay_) overlay_ = &entity().addComponent<ScreenOverlay>();
    overlay_->fullScreen = true;
    overlay_->setEnabled(false);
}

void PainFade::startFade(engine::Color color, const std::string& texture, float seconds) {
    color_ = color;
    length_ = seconds;
    elapsed_ = 0;
    started_ = true;
    if (overlay_) overlay_->texture = texture;
    apply();
}

float PainFade::alpha() const {
    if (!started_ || length_ <= 0) return 0;
    // A colour alpha of 0.8 is down to 0.4 halfway through; the test above keeps a zero length out
    // of the division.
    return color_.a * (1.0f - engine::Mathf::clamp01(elapsed_ / length_));
}

void PainFade::apply() {
    if (!overlay_) return;
    overlay_->color = {color_.r, color_.g, color_.b, alpha()};
    overlay_->setEnabled(started_);
}

void PainFade::onFrame() {
    if (!started_) return;
    elapsed_ += time().unscaledDeltaTime;
    apply();
    if (elapsed_ >= length_) runtime().destroy(entity());
}

}  // namespace fw
