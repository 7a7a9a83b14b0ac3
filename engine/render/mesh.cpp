/*
 * Works out all of a mesh's lasting state in the constructor: it filters out triangles with bad
 * indices, counts the rest and fits a bounding sphere. Later only the vertex and index arrays can
 * change, when a draw-only mesh gives them up; its count, bounds and id stay valid.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <atomic>

#include "engine/core/log.h"

namespace engine {

namespace {

// Atomic, so meshes built on different threads still get distinct ids.
std::atomic<uint64_t> nextMeshId{1};

std::vector<uint32_t> validTriangles(const std::string& name, std::vector<uint32_t> indices, size_t vertexCount) {
    std::vector<uint32_t> kept;
    kept.reserve(indices.size());
    size_t dropped = 0;
    // Written as i + 2 because size() - 2 would wrap for an empty list.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount || indices[i + 2] >= vertexCount) {
            ++dropped;
            continue;
        }
        kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
    }
    if (dropped > 0 || indices.size() % 3 != 0) {
        Log::error("mesh " + name + ": " + std::to_string(dropped) + " triangles with indices past " +
                   std::to_string(vertexCount) + " vertices (or a partial triangle) dropped");
    }
    return kept;
}

}  // namespace

Mesh::Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<uint32_t> indices, bool drawOnly)
    : name_(std::move(name)), vertices_(std::move(vertices)), drawOnly_(drawOnly), id_(nextMeshId++) {
    indices_ = validTriangles(name_, std::move(indices), vertices_.size());
    triangles_ = indices_.size() / 3;
    if (vertices_.empty()) return;
    Vector3 lo = vertices_[0].position, hi = lo;
    for (const auto& v : vertices_) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
    }
    // Centred on the bounding box, with the farthest vertex setting the radius; not necessarily
    // the smallest sphere.
    boundsCenter_ = (lo + hi) * 0.5f;
    for (const auto& v : vertices_) boundsRadius_ = std::max(boundsRadius_, Vector3::distance(v.position, boundsCenter_));
}

void Mesh::releaseUploaded() const {
    if (!drawOnly_) return;
    // Swapping with an empty temporary releases the memory, which clear() need not do.
    std::vector<MeshVertex>().swap(vertices_);
    std::vector<uint32_t>().swap(indices_);
}

}  // namespace engine
