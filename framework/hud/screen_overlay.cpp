/*
 * Places an overlay by scaling its normalised anchor to the screen and adding the pixel inset.
 */
#include "framework/hud/screen_overlay.h"

#include "engine/core/transform.h"

namespace fw {

engine::Vector2 ScreenOverlay::screenPosition() const {
    engine::Vector3 p = transform().position();
    return {p.x, p.y};
}

PixelRect ScreenOverlay::screenRect(float screenWidth, float screenHeight) const {
    if (fullScreen) return {0, 0, screenWidth, screenHeight};
    engine::Vector2 anchor = screenPosition();
    // Anchor 0.5 on a 1280-pixel width with inset x -16 and width 32 spans 624 to 656.
    return {anchor.x * screenWidth + pixelInset.x, anchor.y * screenHeight + pixelInset.y, pixelInset.width,
            pixelInset.height};
}

}  // namespace fw
