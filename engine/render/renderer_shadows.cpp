// The renderer's depth pass from the sun: one cascade round the near part of the first camera's
// view, its casters drawn instanced as the camera's batches are.
#include "engine/render/renderer.h"

#include "engine/platform/gl_api.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/gl_stream_internal.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shadow_map.h"

namespace engine {

namespace {

bool casts(const MeshRenderer& r) {
    const Material* m = r.material.get();
    return r.castShadows && !(m && (m->transparent || m->unlit));
}

}  // namespace

bool Renderer::drawShadows(const Camera& camera, const std::vector<MeshRenderer*>& renderers) {
    const Transform& eye = camera.transform();
    ShadowFit fit;
    fit.eye = eye.position();
    fit.rotation = eye.rotation();
    fit.fieldOfView = camera.fieldOfView;
    fit.aspect = static_cast<float>(width_) / static_cast<float>(height_);
    fit.nearClip = camera.nearClip;
    fit.distance = std::min(settings_.shadowDistance, camera.farClip);
    fit.lightDirection = -sunDirection_;
    fit.resolution = settings_.shadowMapSize;
    shadow_ = ShadowCascade::fit(fit);

    casters_.clear();
    std::copy_if(renderers.begin(), renderers.end(), std::back_inserter(casters_),
                 [](const MeshRenderer* r) { return casts(*r); });
    CameraView light;
    light.view = shadow_.view;
    light.viewProjection = shadow_.viewProjection;
    // Distances from the camera pick far stand-ins and leave out far props, as in its own pass:
    // a shadow is cast by what the camera shows.
    light.position = fit.eye;
    light.cullingMask = camera.cullingMask;
    casterQueue_.build(casters_, light);
    casterInstances_.clear();
    for (const RenderBatch& b : casterQueue_.opaque())
        casterInstances_.insert(casterInstances_.end(), b.instances.begin(), b.instances.end());

    if (!shadowMap_->begin(shadow_.resolution, shadow_.viewProjection, time_)) return false;
    if (!casterInstances_.empty()) {
        streamInto(shadowMap_->instanceBuffer(), shadowMap_->instanceCapacity(), casterInstances_);
        size_t instance = 0;
        for (const RenderBatch& b : casterQueue_.opaque()) {
            shadowMap_->setSway(b.material ? b.material->sway : 0);
            afterDraw(shadowMap_->program(), false, drawInstanced(b, shadowMap_->instanceBuffer(), instance));
            instance += b.instances.size();
        }
        glBindVertexArray(0);
    }
    shadowMap_->end();
    return true;
}

}  // namespace engine
