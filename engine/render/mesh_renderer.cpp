/*
 * Caches a renderer's world matrix and bounding sphere until its transform version or mesh pointer
 * changes, and picks which of up to three meshes suits a distance.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>

#include "engine/core/transform.h"

namespace engine {

namespace {

// Column lengths are the axis scales; the largest keeps the sphere round the whole mesh when they
// differ.
float largestScale(const Matrix4& m) {
    const auto length = [&](int c) { return Vector3{m(0, c), m(1, c), m(2, c)}.magnitude(); };
    return std::max({length(0), length(1), length(2)});
}

}  // namespace

const MeshRenderer::Placement& MeshRenderer::placement() const {
    const Transform& t = transform();
    if (t.version() == placedVersion_ && mesh.get() == placedMesh_) return placement_;
    placement_.world = Matrix4::trs(t.position(), t.rotation(), t.lossyScale());
    placement_.centre = placement_.world.transformPoint(mesh->boundsCenter());
    placement_.radius = mesh->boundsRadius() * largestScale(placement_.world);
    placedVersion_ = t.version();
    placedMesh_ = mesh.get();
    return placement_;
}

const std::shared_ptr<const Mesh>& MeshRenderer::meshAt(float distance, float detailScale) const {
    // The meshes it has, finest first, and the step the distance reaches among them.
    const std::shared_ptr<const Mesh>* steps[3];
    int count = 0;
    int reached = 0;
    steps[count++] = &mesh;
    if (lowDetailMesh) {
        if (distance > lowDetailDistance * detailScale) reached = count;
        steps[count++] = &lowDetailMesh;
    }
    if (lowestDetailMesh) {
        if (distance > lowestDetailDistance * detailScale) reached = count;
        steps[count++] = &lowestDetailMesh;
    }
    // With switches at 40 and 100 and a scale of 0.5, distance 30 passes 20 but not 50 and reaches
    // step 1; this moves it to 2, never past the last mesh.
    if (coarserAtShare > 0 && detailScale <= coarserAtShare) reached = std::min(reached + 1, count - 1);
    return *steps[reached];
}

}  // namespace engine
