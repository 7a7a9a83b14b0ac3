/*
 * Gathers what a camera sees into batches of instances that share a mesh, a material and a set of
 * shading features, with opaque and transparent batches in separate lists. For each frame, build
 * empties last frame's batches, refills them from instance sets and single renderers through
 * batchFor, drops those left empty and sorts the rest. Each list has an index from key to
 * position, which must match the list whenever batchFor is called. buildEveryBuild fills the same
 * lists from scratch with one sample of each shading build instead.
 */
#include "engine/render/render_queue.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_instances.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

namespace {

// The six planes of the clip volume -w <= x, y, z <= w, read off the matrix's rows and scaled to
// unit normals, so a point's signed distance to each is a dot product.
struct Frustum {
    // Normals point into the volume, so a negative distance means outside that plane.
    std::array<std::array<float, 4>, 6> planes;

    explicit Frustum(const Matrix4& m) {
        size_t i = 0;
        for (int axis = 0; axis < 3; ++axis) {
            for (float side : {1.0f, -1.0f}) {
                // Row 3 gives w and row `axis` the coordinate, so side 1 on axis 0 yields w + x >=
                // 0, the -w <= x plane, and side -1 yields x <= w.
                const float a = m(3, 0) + side * m(axis, 0), b = m(3, 1) + side * m(axis, 1);
                const float c = m(3, 2) + side * m(axis, 2), d = m(3, 3) + side * m(axis, 3);
                // Without unit normals the distances could not be compared with a sphere's radius.
                const float length = std::sqrt(a * a + b * b + c * c);
                planes[i++] = {a / length, b / length, c / length, d / length};
            }
        }
    }
    // Rejects a sphere only when it lies wholly behind one plane. One that straddles a plane
    // passes, and so may one just outside a corner of the volume.
    bool sphereVisible(Vector3 c, float radius) const {
        for (const auto& p : planes) {
            if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -radius) return false;
        }
        return true;
    }
};

}  // namespace

// An aspect of zero or less counts as square, and a farPlane of zero or less means the camera's
// own far clip. detailScale is not set here.
CameraView CameraView::of(const Camera& camera, float aspect, float farPlane) {
    const Transform& t = camera.transform();
    CameraView v;
    v.position = t.position();
    v.view = Matrix4::view(v.position, t.rotation());
    v.projection = Matrix4::perspective(camera.fieldOfView, aspect > 0 ? aspect : 1.0f, camera.nearClip,
                                         farPlane > 0 ? farPlane : camera.farClip);
    v.viewProjection = v.projection * v.view;
    v.cullingMask = camera.cullingMask;
    return v;
}

// Derives the planes again on each call; the loops below build one Frustum and reuse it.
bool CameraView::sphereVisible(Vector3 c, float radius) const {
    return Frustum(viewProjection).sphereVisible(c, radius);
}

// Finds or makes the batch for this combination. The mesh must not be null; a null material counts
// as opaque. The caller has to add an instance and its distance right away, and must not hold the
// reference over another call, since a new batch may move the list's storage.
RenderBatch& RenderQueue::batchFor(const std::shared_ptr<const Mesh>& mesh,
                                   const std::shared_ptr<const Material>& material, float distance,
                                   MeshShading::Distances shadingAt) {
    const bool transparent = material && material->transparent;
    auto& list = transparent ? transparent_ : opaque_;
    auto& index = transparent ? transparentIndex_ : opaqueIndex_;
    // The features depend on distance, so one mesh and material can fill several batches, near and
    // far.
    const MeshShading shading = MeshShading::choose(material.get(), distance, shadingAt);
    const Key key{mesh->id(), material.get(), shading.features};
    // The size before the push is the position the new batch is about to take.
    auto [it, added] = index.try_emplace(key, list.size());
    if (added) list.push_back({mesh, material, shading, {}, {}, 0, false});
    RenderBatch& batch = list[it->second];
    // An empty batch may be left over from the last frame, so its old nearest distance is replaced
    // whatever it was.
    if (batch.instances.empty() || distance < batch.nearestDistance) batch.nearestDistance = distance;
    return batch;
}

void RenderQueue::addSet(MeshInstances& set, const CameraView& view, MeshShading::Distances shadingAt) {
    if (!set.mesh || !set.isActiveAndEnabled() || !(view.cullingMask & (1u << set.entity().layer()))) return;
    // Runs before the groups are read, so changes it makes to the set count in this build.
    if (set.beforeDraw) set.beforeDraw(view.position);
    const Frustum frustum(view.viewProjection);
    for (const MeshInstances::Group& g : set.groups) {
        // A group reaching past the end of the instances is skipped whole, as is an empty one.
        if (g.count == 0 || g.first + g.count > set.instances.size() ||
            !frustum.sphereVisible(g.centre, g.radius))
            continue;
        // Measured to the sphere's surface: a centre 30 away with radius 5 gives 25, and a viewer
        // inside gets 0.
        const float distance = std::max(0.0f, Vector3::distance(g.centre, view.position) - g.radius);
        RenderBatch& batch = batchFor(set.mesh, set.material, distance, shadingAt);
        const auto first = set.instances.begin() + g.first;
        batch.instances.insert(batch.instances.end(), first, first + g.count);
        // The whole group shares one distance, repeated so that distances stays parallel to
        // instances.
        batch.distances.insert(batch.distances.end(), g.count, distance);
        batch.fromInstanceSet = true;
    }
}

void RenderQueue::build(const std::vector<MeshRenderer*>& renderers, const CameraView& view,
                        const std::vector<MeshInstances*>& sets, MeshShading::Distances shadingAt) {
    // Only the contents go: the batches and their indices stay, so batchFor finds them again and
    // their storage is reused.
    for (auto* list : {&opaque_, &transparent_}) {
        for (auto& b : *list) {
            b.instances.clear();
            b.distances.clear();
        }
    }
    for (MeshInstances* set : sets) addSet(*set, view, shadingAt);
    const Frustum frustum(view.viewProjection);
    for (MeshRenderer* r : renderers) {
        if (!r->mesh || !r->isActiveAndEnabled() || !(view.cullingMask & (1u << r->entity().layer()))) continue;
        const MeshRenderer::Placement& at = r->placement();
        const float distance = std::max(0.0f, Vector3::distance(at.centre, view.position) - at.radius);
        // A drawDistance of 0 means no limit; otherwise detailScale stretches it, so 50 at scale 2
        // reaches 100.
        if (r->drawDistance > 0 && distance > r->drawDistance * view.detailScale) continue;
        if (!frustum.sphereVisible(at.centre, at.radius)) continue;
        RenderBatch& batch = batchFor(r->meshAt(distance, view.detailScale), r->material, distance, shadingAt);
        batch.instances.push_back(at.world);
        batch.distances.push_back(distance);
    }
    // Batches nobody drew this frame go, so dropped meshes are freed.
    for (auto* list : {&opaque_, &transparent_}) {
        // This and the sorts below shift positions, so the indices are stale until the end of the
        // function and batchFor must not be called in between.
        std::erase_if(*list, [](const RenderBatch& b) { return b.instances.empty(); });
    }
    // Instance sets' batches first: they hold small things standing on larger ones (tufts on the
    // ground, whose nearest point is always nearer than they are), which drawn first spare the
    // depth test the larger ones' hidden pixels. Stable, so batches at one distance keep the
    // order their renderers were made in.
    std::stable_sort(opaque_.begin(), opaque_.end(), [](const RenderBatch& a, const RenderBatch& b) {
        if (a.fromInstanceSet != b.fromInstanceSet) return a.fromInstanceSet;
        return a.nearestDistance < b.nearestDistance;
    });
    // Farthest first, as blending needs what lies behind to be drawn already.
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const RenderBatch& a, const RenderBatch& b) { return a.nearestDistance > b.nearestDistance; });
    for (RenderBatch& b : opaque_) sortInstances(b, true);
    for (RenderBatch& b : transparent_) sortInstances(b, false);
    // Maps each key to its batch's new position, ready for the next build.
    for (auto [list, index] : {std::pair{&opaque_, &opaqueIndex_}, std::pair{&transparent_, &transparentIndex_}}) {
        index->clear();
        for (size_t i = 0; i < list->size(); ++i) (*index)[keyOf((*list)[i])] = i;
    }
}

// Applies no culling, layer or enabled test: a renderer counts even if no camera sees it. The
// batches stay in the order met, unsorted, so the indices remain valid for a later build.
void RenderQueue::buildEveryBuild(const std::vector<MeshRenderer*>& renderers,
                                  MeshShading::Distances shadingAt, float reach) {
    opaque_.clear();
    transparent_.clear();
    opaqueIndex_.clear();
    transparentIndex_.clear();
    const float far = std::max(shadingAt.far, 0.0f);
    // Each build once, opaque and transparent apart: what a driver compiles is a build in a
    // blending state, whatever the mesh.
    std::vector<std::pair<uint8_t, bool>> met;
    const auto add = [&](const std::shared_ptr<const Mesh>& mesh, const MeshRenderer& r, float distance) {
        // Also drops missing low-detail meshes, so the calls below need no checks of their own.
        if (!mesh || distance >= reach) return;
        const std::pair build{MeshShading::choose(r.material.get(), distance, shadingAt).features,
                              r.material && r.material->transparent};
        // The first mesh met with a build stands for all others that share it.
        if (std::find(met.begin(), met.end(), build) != met.end()) return;
        met.push_back(build);
        RenderBatch& batch = batchFor(mesh, r.material, distance, shadingAt);
        batch.instances.push_back(r.placement().world);
        batch.distances.push_back(distance);
    };
    for (const MeshRenderer* r : renderers) {
        if (!r->mesh) continue;
        add(r->mesh, *r, 0);
        if (far > 0) add(r->mesh, *r, far);
        // Tried at the larger of the two distances: with far 40 and lowDetailDistance 25, at 40.
        add(r->lowDetailMesh, *r, std::max(far, r->lowDetailDistance));
        add(r->lowestDetailMesh, *r, std::max(far, r->lowestDetailDistance));
    }
}

// Reorders instances and distances together; the two must be equally long. order_ and sorted_ are
// scratch members, so their storage serves one batch after another.
void RenderQueue::sortInstances(RenderBatch& b, bool nearFirst) {
    if (b.instances.size() < 2) return;
    // Sorts (distance, place) pairs and moves each matrix once.
    const float sign = nearFirst ? 1.0f : -1.0f;
    order_.clear();
    // Negated keys make an ascending sort run far to near: 2 and 5 become -2 and -5, and -5 comes
    // first. At equal distances the place decides, which keeps the original order.
    for (size_t i = 0; i < b.distances.size(); ++i) order_.emplace_back(sign * b.distances[i], static_cast<uint32_t>(i));
    std::sort(order_.begin(), order_.end());
    sorted_.clear();
    for (const auto& [key, i] : order_) sorted_.push_back(b.instances[i]);
    b.instances.swap(sorted_);
    // Multiplying by the sign again restores the true distance.
    for (size_t i = 0; i < order_.size(); ++i) b.distances[i] = sign * order_[i].first;
}

// Counts both lists as the last build left them, after any culling.
size_t RenderQueue::instanceCount() const {
    size_t n = 0;
    for (const auto* list : {&opaque_, &transparent_}) {
        for (const auto& b : *list) n += b.instances.size();
    }
    return n;
}

}  // namespace engine
