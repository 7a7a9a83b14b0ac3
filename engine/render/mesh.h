#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/color.h"
#include "engine/core/math/vector3.h"

namespace engine {

/// One corner of a triangle: position and normal in the mesh's own space, and an 8-bit RGBA
/// colour (the look of every procedural model comes from its vertex colours).
struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

/// A triangle list with vertex colours. Immutable once built; share it between renderers with
/// a shared_ptr. The renderer uploads it to the GPU on first use and frees it with the mesh.
class Mesh {
public:
    /// Takes the vertices and the indices (three per triangle). Indices that point past the
    /// vertices are dropped with their triangle and logged as an error.
    /// A `drawOnly` mesh is one nothing reads back (the ground's chunks): the renderer frees its
    /// vertices and indices once the GPU has them.
    Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<uint32_t> indices, bool drawOnly = false);

    const std::string& name() const { return name_; }
    /// Empty once a draw-only mesh is on the GPU.
    const std::vector<MeshVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    size_t triangleCount() const { return triangles_; }
    bool drawOnly() const { return drawOnly_; }
    /// Frees the vertices and indices of a draw-only mesh (the renderer, after uploading them);
    /// nothing for any other mesh.
    void releaseUploaded() const;
    /// A sphere around every vertex (mesh space), for culling.
    Vector3 boundsCenter() const { return boundsCenter_; }
    float boundsRadius() const { return boundsRadius_; }
    /// Unique for the life of the process: GPU caches key on it, never on the address.
    uint64_t id() const { return id_; }

private:
    std::string name_;
    // The only state that changes after construction: a draw-only mesh's arrays, once uploaded.
    mutable std::vector<MeshVertex> vertices_;
    mutable std::vector<uint32_t> indices_;
    size_t triangles_ = 0;
    bool drawOnly_ = false;
    Vector3 boundsCenter_;
    float boundsRadius_ = 0;
    uint64_t id_;
};

}  // namespace engine
