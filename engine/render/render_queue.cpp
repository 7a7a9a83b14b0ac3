#include "engine/render/render_queue.h"

#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_instances.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

namespace {

float maxScale(const Matrix4& m) {
    const auto len = [&](int c) { return Vector3{m(0, c), m(1, c), m(2, c)}.magnitude(); };
    return std::max({len(0), len(1), len(2)});
}

Matrix4 worldMatrix(const Transform& t) { return Matrix4::trs(t.position(), t.rotation(), t.lossyScale()); }

}  // namespace

CameraView CameraView::of(const Camera& camera, float aspect) {
    const Transform& t = camera.transform();
    CameraView v;
    v.position = t.position();
    v.view = Matrix4::view(v.position, t.rotation());
    v.projection = Matrix4::perspective(camera.fieldOfView, aspect > 0 ? aspect : 1.0f, camera.nearClip, camera.farClip);
    v.viewProjection = v.projection * v.view;
    v.cullingMask = camera.cullingMask;
    return v;
}

bool CameraView::sphereVisible(Vector3 c, float radius) const {
    const Matrix4& m = viewProjection;
    // The six planes of the clip volume -w <= x, y, z <= w, read off the matrix's rows.
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {1.0f, -1.0f}) {
            const float a = m(3, 0) + side * m(axis, 0), b = m(3, 1) + side * m(axis, 1);
            const float cc = m(3, 2) + side * m(axis, 2), d = m(3, 3) + side * m(axis, 3);
            const float length = std::sqrt(a * a + b * b + cc * cc);
            if ((a * c.x + b * c.y + cc * c.z + d) / length < -radius) return false;
        }
    }
    return true;
}

RenderBatch& RenderQueue::batchFor(const std::shared_ptr<const Mesh>& mesh,
                                   const std::shared_ptr<const Material>& material, float distance) {
    const bool transparent = material && material->transparent;
    auto& list = transparent ? transparent_ : opaque_;
    auto& index = transparent ? transparentIndex_ : opaqueIndex_;
    const Key key{mesh->id(), material.get()};
    auto [it, added] = index.try_emplace(key, list.size());
    if (added) list.push_back({mesh, material, {}, 0});
    RenderBatch& batch = list[it->second];
    if (batch.instances.empty() || distance < batch.nearestDistance) batch.nearestDistance = distance;
    return batch;
}

void RenderQueue::addSet(MeshInstances& set, const CameraView& view) {
    if (!set.mesh || !set.isActiveAndEnabled() || !(view.cullingMask & (1u << set.entity().layer()))) return;
    if (set.beforeDraw) set.beforeDraw(view.position);
    for (const MeshInstances::Group& g : set.groups) {
        if (g.count == 0 || g.first + g.count > set.instances.size() || !view.sphereVisible(g.centre, g.radius))
            continue;
        const float distance = std::max(0.0f, Vector3::distance(g.centre, view.position) - g.radius);
        std::vector<Matrix4>& into = batchFor(set.mesh, set.material, distance).instances;
        const auto first = set.instances.begin() + g.first;
        into.insert(into.end(), first, first + g.count);
    }
}

void RenderQueue::build(const std::vector<MeshRenderer*>& renderers, const CameraView& view,
                        const std::vector<MeshInstances*>& sets) {
    for (auto* list : {&opaque_, &transparent_}) {
        for (auto& b : *list) b.instances.clear();
    }
    // Sets first: a batch keeps its place in the list from frame to frame, and sets hold small
    // things standing on larger ones (tufts on the ground), which drawn first spare the depth
    // test the larger ones' hidden pixels.
    for (MeshInstances* set : sets) addSet(*set, view);
    for (MeshRenderer* r : renderers) {
        if (!r->mesh || !r->isActiveAndEnabled() || !(view.cullingMask & (1u << r->entity().layer()))) continue;
        const Matrix4 world = worldMatrix(r->transform());
        const Vector3 centre = world.transformPoint(r->mesh->boundsCenter());
        const float radius = r->mesh->boundsRadius() * maxScale(world);
        const float distance = std::max(0.0f, Vector3::distance(centre, view.position) - radius);
        if (r->drawDistance > 0 && distance > r->drawDistance) continue;
        if (!view.sphereVisible(centre, radius)) continue;
        const bool far = r->lowDetailMesh && distance > r->lowDetailDistance;
        batchFor(far ? r->lowDetailMesh : r->mesh, r->material, distance).instances.push_back(world);
    }
    // Batches nobody drew this frame go, so dropped meshes are freed.
    for (auto* list : {&opaque_, &transparent_}) {
        std::erase_if(*list, [](const RenderBatch& b) { return b.instances.empty(); });
    }
    std::sort(transparent_.begin(), transparent_.end(),
              [](const RenderBatch& a, const RenderBatch& b) { return a.nearestDistance > b.nearestDistance; });
    for (auto [list, index] : {std::pair{&opaque_, &opaqueIndex_}, std::pair{&transparent_, &transparentIndex_}}) {
        index->clear();
        for (size_t i = 0; i < list->size(); ++i) (*index)[{(*list)[i].mesh->id(), (*list)[i].material.get()}] = i;
    }
}

size_t RenderQueue::instanceCount() const {
    size_t n = 0;
    for (const auto* list : {&opaque_, &transparent_}) {
        for (const auto& b : *list) n += b.instances.size();
    }
    return n;
}

}  // namespace engine
