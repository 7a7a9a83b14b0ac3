/*
 * Keeps a mesh's world matrix and bounding sphere cached, keyed by the transform's version and the
 * mesh pointer.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>

#include "engine/core/transform.h"

namespace engine {

namespace {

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
    // The sphere grows by the most stretched axis so that it still holds the mesh: scales 1, 3, 2
    // turn radius 2 into 6.
    placement_.radius = mesh->boundsRadius() * largestScale(placement_.world);
    placedVersion_ = t.version();
    placedMesh_ = mesh.get();
    return placement_;
}

}  // namespace engine
