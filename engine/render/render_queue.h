#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/matrix4.h"
#include "engine/render/mesh.h"

namespace engine {

class Camera;
class MeshInstances;
class MeshRenderer;

/// Where a camera looks from and what it sees: its matrices and its view frustum.
struct CameraView {
    Matrix4 view;
    Matrix4 projection;
    Matrix4 viewProjection;
    Vector3 position;
    uint32_t cullingMask = 0xffffffffu;

    /// The view of a camera's entity pose for a target of the given aspect (width / height).
    static CameraView of(const Camera& camera, float aspect);
    /// True when a sphere (world space) is at least partly inside the frustum.
    bool sphereVisible(Vector3 centre, float radius) const;
};

/// Every instance of one mesh with one material that a camera sees this frame: one draw call.
struct RenderBatch {
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<const Material> material;
    std::vector<Matrix4> instances;
    /// Distance from the camera to the nearest instance (transparent batches draw far to near).
    float nearestDistance = 0;
};

/// Sorts a frame's renderers into batches for one camera: active, enabled renderers with a
/// mesh, on a layer in the camera's mask, inside its frustum and its draw distance, grouped by
/// mesh (the low-detail one where far enough) and material. Instance sets, laid out for the
/// camera's eye, join the batch of their mesh and material with the groups whose spheres the
/// camera sees.
/// Pure CPU work; the renderer draws the result. Game thread.
class RenderQueue {
public:
    void build(const std::vector<MeshRenderer*>& renderers, const CameraView& view,
               const std::vector<MeshInstances*>& sets = {});
    const std::vector<RenderBatch>& opaque() const { return opaque_; }
    /// Transparent batches, farthest first.
    const std::vector<RenderBatch>& transparent() const { return transparent_; }
    size_t instanceCount() const;

private:
    RenderBatch& batchFor(const std::shared_ptr<const Mesh>& mesh, const std::shared_ptr<const Material>& material,
                          float distance);
    void addSet(MeshInstances& set, const CameraView& view);

    struct Key {
        uint64_t mesh;
        const Material* material;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<uint64_t>{}(k.mesh) ^ (std::hash<const void*>{}(k.material) << 1);
        }
    };
    std::vector<RenderBatch> opaque_, transparent_;
    std::unordered_map<Key, size_t, KeyHash> opaqueIndex_, transparentIndex_;
};

}  // namespace engine
