/*
 * Scales a window's size down to the scene's drawing size.
 */
#include "engine/render/render_settings.h"

#include <algorithm>
#include <cmath>

namespace engine {

PixelSize RenderSettings::sceneSize(PixelSize window) const {
    // NaN fails both comparisons, so it takes the 1.0 branch.
    const float scale = renderScale > 0 && renderScale < 1 ? std::max(renderScale, 0.25f) : 1.0f;
    const auto side = [scale](int pixels) {
        return std::max(1, static_cast<int>(std::lround(static_cast<float>(pixels) * scale)));
    };
    return {side(window.width), side(window.height)};
}

}  // namespace engine
