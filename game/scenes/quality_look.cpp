/*
 * Copies a quality step's values into the renderer's settings, the grass and the shot effects,
 * passing over whichever is absent.
 */
#include "game/scenes/quality_look.h"

#include "engine/core/runtime.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "game/scenes/grass_field.h"
#include "game/scenes/shot_effects.h"

void QualityLook::apply(const QualityStep& step, engine::RenderSettings& settings) {
    settings.renderScale = step.renderScale;
    settings.shadows = step.shadows;
    settings.shadowMapSize = step.shadowMapSize;
    settings.detailDistanceScale = step.detailDistanceScale;
    settings.viewDistance = step.viewDistance;
}

void QualityLook::applyToScene(const QualityStep& step, engine::Runtime& runtime) {
    if (auto* renderer = runtime.getSystem<engine::Renderer>()) apply(step, renderer->settings());
    if (auto* grass = runtime.findObjectOfType<GrassField>(true)) grass->density = step.grassDensity;
    // Read at each later burst: a share of 0.5 turns a puff of 10 into 5, and 0 still throws one
    // particle.
    if (auto* effects = runtime.findObjectOfType<ShotEffects>(true)) effects->particleShare = step.particleShare;
}
