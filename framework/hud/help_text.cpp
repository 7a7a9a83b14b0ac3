/*
 * Counts the time since the hint was shown and turns it into the text's alpha, disabling the text
 * once it reaches 0.
 */
#include "framework/hud/help_text.h"

#include "engine/core/entity.h"
#include "engine/core/math/mathf.h"
#include "engine/core/runtime.h"
#include "framework/hud/screen_text.h"

namespace fw {

void HelpText::describe(engine::OperationTable& ops) {
    ops.add("ShowHelp", &HelpText::ShowHelp);
}

void HelpText::onWake() {
    text_ = entity().getComponent<ScreenText>();
    // Kept as the full level, because onFrame overwrites the text's alpha.
    if (text_) baseAlpha_ = text_->color.a;
}

void HelpText::ShowHelp() {
    shownFor_ = 0;
    if (text_) text_->setEnabled(true);
}

float HelpText::visibility() const {
    if (shownFor_ < showTime) return 1;
    if (fadeTime <= 0) return 0;
    // With the default times, 8.25 seconds gives 1 - 0.25 = 0.75.
    return 1.0f - engine::Mathf::clamp01((shownFor_ - showTime) / fadeTime);
}

void HelpText::onFrame() {
    if (!text_ || !text_->enabled()) return;
    shownFor_ += time().deltaTime;
    text_->color.a = baseAlpha_ * visibility();
    if (visibility() <= 0) text_->setEnabled(false);
}

}  // namespace fw
