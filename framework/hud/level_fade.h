#pragma once
#include "engine/core/component.h"
#include "engine/core/math/color.h"
#include "engine/core/operation_table.h"

namespace fw {

class ScreenOverlay;

enum class FadeMode {
    /// The screen starts in the colour and clears; the fade object then removes itself.
    fadeIn,
    /// The screen turns to the colour, stays so for `holdTime`, then the fade object removes
    /// itself.
    fadeOut,
};

/// The full-screen fade at level start, restart and death. Lives on its own object (made from
/// the player's fade template) with a ScreenOverlay, which it adds when the template has none.
/// Counts unscaled time, so a fade finishes even while the game is paused behind it.
class LevelFade : public engine::Behavior {
public:
    engine::Color fadeColor = engine::Color::black();
    float fadeLength = 2;
    FadeMode fadeMode = FadeMode::fadeIn;
    float holdTime = 1;

    static void describe(engine::OperationTable& ops);
    void onWake() override;
    void onFrame() override;

    /// Starts (or restarts) a fade to or from `color` over `seconds`.
    void startFade(engine::Color color, float seconds, FadeMode mode);
    /// By name: a fade from black, or to black, over the seconds given.
    void FadeIn(float seconds) { startFade(engine::Color::black(), seconds, FadeMode::fadeIn); }
    void FadeOut(float seconds) { startFade(engine::Color::black(), seconds, FadeMode::fadeOut); }

    /// How much of the colour covers the screen now, 0..1.
    float coverage() const;
    bool fading() const { return started_; }

private:
    void apply();
    ScreenOverlay* overlay_ = nullptr;
    float elapsed_ = 0;
    bool started_ = false;
};

}  // namespace fw
