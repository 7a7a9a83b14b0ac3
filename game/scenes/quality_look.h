#pragma once
#include "game/data/quality_catalogue.h"

namespace engine {
class Runtime;
struct RenderSettings;
}  // namespace engine

/// A quality step put into the picture: the renderer's settings (the 3-D view's share of the
/// window's pixels, the sun's shadows and their map, the detail share and the view distance)
/// and the gameplay scene's grass and shot effects. Game thread.
struct QualityLook {
    /// Sets the renderer's share of `step` in `settings`; the rest of them is left as it is.
    static void apply(const QualityStep& step, engine::RenderSettings& settings);
    /// Applies `step` to the runtime's renderer (where it has one) and to the running scene's
    /// grass and shot effects (where it has them). Looks them up: for a change, not every frame.
    static void applyToScene(const QualityStep& step, engine::Runtime& runtime);
};
