#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/math/color.h"

namespace fw {

class ScreenOverlay;

/// The red flash of a hit: one object per hit, made from the player's pain template. Shows a
/// tinted full-screen picture whose alpha falls from the colour's own alpha to 0 over the time
/// given, then removes its object. Counts unscaled time, like the level fade.
class PainFade : public engine::Behavior {
public:
    void onWake() override;
    void onFrame() override;

    /// Starts the flash; a time of 0 or less ends it on the next frame.
    void startFade(engine::Color color, const std::string& texture, float seconds);
    /// The alpha the flash has now.
    float alpha() const;

private:
    void apply();
    ScreenOverlay* overlay_ = nullptr;
    engine::Color color_;
    float length_ = 0;
    float elapsed_ = 0;
    bool started_ = false;
};

}  // namespace fw
