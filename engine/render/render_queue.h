#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/matrix4.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_shading.h"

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
    /// Each renderer's drawDistance and lowDetailDistance count this many times their metres
    /// (RenderSettings::detailDistanceScale): under 1, fewer and coarser things are drawn.
    float detailScale = 1;

    /// The view of a camera's entity pose for a target of the given aspect (width / height),
    /// seeing out to `farPlane` metres (0: the camera's own far plane).
    static CameraView of(const Camera& camera, float aspect, float farPlane = 0);
    /// True when a sphere (world space) is at least partly inside the frustum.
    bool sphereVisible(Vector3 centre, float radius) const;
};

/// Every instance of one mesh with one material and one shader build that a camera sees this
/// frame: one draw call.
struct RenderBatch {
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<const Material> material;
    MeshShading shading;
    std::vector<Matrix4> instances;
    /// Distance from the camera to each instance's nearest point (an instance set's copies: their
    /// group's), in the order of `instances`.
    std::vector<float> distances;
    /// Distance from the camera to the nearest instance.
    float nearestDistance = 0;
    /// Holds copies from an instance set (then drawn before the other opaque batches).
    bool fromInstanceSet = false;
};

/// Sorts a frame's renderers into batches for one camera: active, enabled renderers with a
/// mesh, on a layer in the camera's mask, inside its frustum and its draw distance, grouped by
/// mesh (the low-detail one where far enough), material and shader build (by distance, see
/// MeshShading::choose). Instance sets, laid out for the camera's eye, join the batch of their
/// mesh and material with the groups whose spheres the camera sees.
/// Opaque batches come nearest first (those holding instance sets before all others) and their
/// instances near to far, so the depth test turns away the hidden pixels before they are shaded;
/// transparent ones farthest first, their instances far to near, so each blends over what lies
/// behind it.
/// Pure CPU work; the renderer draws the result. Game thread.
class RenderQueue {
public:
    void build(const std::vector<MeshRenderer*>& renderers, const CameraView& view,
               const std::vector<MeshInstances*>& sets = {}, MeshShading::Distances shadingAt = {});
    /// Instead of a frame's batches, one batch for each shader build the renderers may draw
    /// with, opaque and transparent apart, wherever they stand and whether they are on or not:
    /// each renderer's mesh near and from the far shading's distance on, and its low-detail mesh
    /// past its switch, where those distances lie within `reach` (the camera's far plane). One
    /// instance of the first renderer met with it, at its placement. For drawing every build
    /// once when a scene starts (see Renderer). Renderers without a mesh are left out.
    void buildEveryBuild(const std::vector<MeshRenderer*>& renderers, MeshShading::Distances shadingAt,
                         float reach);
    const std::vector<RenderBatch>& opaque() const { return opaque_; }
    const std::vector<RenderBatch>& transparent() const { return transparent_; }
    size_t instanceCount() const;

private:
    RenderBatch& batchFor(const std::shared_ptr<const Mesh>& mesh, const std::shared_ptr<const Material>& material,
                          float distance, MeshShading::Distances shadingAt);
    void addSet(MeshInstances& set, const CameraView& view, MeshShading::Distances shadingAt);

    struct Key {
        uint64_t mesh;
        const Material* material;
        uint8_t shading;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<uint64_t>{}(k.mesh) ^ (std::hash<const void*>{}(k.material) << 1) ^
                   (static_cast<size_t>(k.shading) << 7);
        }
    };
    static Key keyOf(const RenderBatch& b) { return {b.mesh->id(), b.material.get(), b.shading.features}; }
    void sortInstances(RenderBatch& batch, bool nearFirst);
    std::vector<RenderBatch> opaque_, transparent_;
    // Scratch of the instance sort, kept from frame to frame.
    std::vector<std::pair<float, uint32_t>> order_;
    std::vector<Matrix4> sorted_;
    std::unordered_map<Key, size_t, KeyHash> opaqueIndex_, transparentIndex_;
};

}  // namespace engine
