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

// The share of the view distance the squeezed fog ends at: the last metres before the far plane
// are the fog's colour alone, so nothing is seen to be cut off there.
constexpr float kFogEndShare = 0.9f;

bool RenderSettings::viewPulledIn() const {
    return viewDistance > 0 && viewDistance * kFogEndShare < fogEnd;
}

RenderSettings::FogRange RenderSettings::fogRange() const {
    if (!viewPulledIn()) return {fogStart, fogEnd};
    const float end = viewDistance * kFogEndShare;
    return {fogStart * end / fogEnd, end};
}

float RenderSettings::farPlane(float cameraFar) const {
    return viewDistance > 0 ? std::min(cameraFar, viewDistance) : cameraFar;
}

}  // namespace engine
