#pragma once
#include "engine/core/math/color.h"

namespace engine {

/// A picture's size in pixels.
struct PixelSize {
    int width = 1, height = 1;
    bool operator==(const PixelSize&) const = default;
};

/// The scene's surroundings: the sky gradient cameras clear to, the soft ambient light (sky
/// colour from above blending into ground colour from below), the distance fog and the sun's
/// shadows.
struct RenderSettings {
    Color skyTop{0.28f, 0.47f, 0.78f, 1};
    Color skyHorizon{0.72f, 0.82f, 0.90f, 1};
    /// Below the horizon, where no ground is drawn.
    Color skyBottom{0.45f, 0.50f, 0.45f, 1};
    Color ambientSky{0.42f, 0.47f, 0.55f, 1};
    Color ambientGround{0.25f, 0.22f, 0.17f, 1};
    bool fog = true;
    Color fogColor{0.70f, 0.78f, 0.84f, 1};
    /// Linear fog between these distances in metres.
    float fogStart = 40;
    float fogEnd = 320;
    /// The sun's shadows on the near ground: casters (MeshRenderer::castShadows) darken what lies
    /// behind them from the sun, out to shadowDistance metres ahead of the first camera, fading
    /// out towards there. shadowMapSize texels a side (16-bit depth: 2 MB at 1024).
    bool shadows = true;
    float shadowDistance = 40;
    int shadowMapSize = 1024;
    /// Surfaces whose nearest point lies this many metres off or more are lit once a vertex
    /// (see MeshShading); the ground's fine grain and rock streaks fade out by here, and the
    /// shadows already by shadowDistance, so keep it the larger. 0: never.
    float farShadingDistance = 60;
    /// False while something opaque covers the whole window (a full-screen ad): the cameras and
    /// the shadow pass are left out, and only the 2-D overlays are painted, over black.
    bool drawScene = true;
    /// The 3-D scene is drawn at this fraction of the window's pixels and stretched to fill it;
    /// the 2-D overlays stay sharp at full size. 1: drawn straight into the window.
    float renderScale = 1;
    /// Renderers' drawDistance and lowDetailDistance count this share of their metres (0.1..1):
    /// small things drop out and stand-ins take over nearer, for a driver that pays for every
    /// triangle. 1: as each renderer says.
    float detailDistanceScale = 1;
    /// Over 0: no camera sees farther than this many metres (a nearer far plane, for a driver
    /// that pays for every triangle); the fog then closes in to end just short of it, and the
    /// sky fades into the fog's colour at the horizon, so the ground's end never shows. 0: each
    /// camera's own far plane, the fog as set.
    float viewDistance = 0;

    /// Linear fog between these distances in metres.
    struct FogRange {
        float start = 0, end = 0;
        bool operator==(const FogRange&) const = default;
    };
    /// The fog as drawn: fogStart..fogEnd, or, where viewDistance falls short of that, squeezed
    /// to end at 0.9 of viewDistance with its start pulled in by the same share.
    FogRange fogRange() const;
    /// The far plane of a camera whose own is `cameraFar`: the nearer of it and viewDistance.
    float farPlane(float cameraFar) const;
    /// True when viewDistance pulls the view in before the fog as set ends (the sky then fades
    /// into the fog at the horizon).
    bool viewPulledIn() const;

    /// The size the scene is drawn at in a window of `window` pixels: each side times
    /// `renderScale`, rounded, at least 1 pixel. A scale under 0.25 counts as 0.25; one of 0 or
    /// less, above 1 or NaN counts as 1.
    PixelSize sceneSize(PixelSize window) const;
};

}  // namespace engine
