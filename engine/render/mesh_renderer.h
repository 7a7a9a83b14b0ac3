#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/matrix4.h"
#include "engine/render/mesh.h"

namespace engine {

/// Draws a mesh at its entity's world pose with a material, while enabled and active. Many
/// renderers of one mesh and one material (trees, rocks, grass) cost one draw call together.
class MeshRenderer : public Component {
public:
    std::shared_ptr<const Mesh> mesh;
    /// Without a material the mesh shows its vertex colours lit.
    std::shared_ptr<const Material> material;
    /// A cheaper stand-in drawn instead beyond lowDetailDistance metres (none: always `mesh`).
    std::shared_ptr<const Mesh> lowDetailMesh;
    float lowDetailDistance = 0;
    /// A cheaper one still, drawn beyond lowestDetailDistance metres (none: lowDetailMesh on).
    std::shared_ptr<const Mesh> lowestDetailMesh;
    float lowestDetailDistance = 0;
    /// Where the view's detail share (RenderSettings::detailDistanceScale) is this or less, the
    /// renderer draws one step coarser at every distance (the stand-in even nearby, the lowest
    /// one past the stand-in's distance), as far as it has coarser meshes. 0: never.
    float coarserAtShare = 0;

    /// The mesh drawn at `distance` metres from a camera whose view counts `detailScale` of
    /// the switching distances (see CameraView::detailScale).
    const std::shared_ptr<const Mesh>& meshAt(float distance, float detailScale) const;
    /// Not drawn beyond this many metres from the camera (0: any distance). Small props fade
    /// into the fog long before the far plane; skipping them saves most of the vertex work.
    float drawDistance = 0;
    /// Darkens what lies behind it from the sun (see RenderSettings::shadows). Transparent and
    /// unlit materials never cast; the ground and water, which only take shadows, switch it off.
    bool castShadows = true;

    /// Where the renderer stands: its world matrix, and the sphere round its mesh in the world.
    struct Placement {
        Matrix4 world;
        Vector3 centre;
        float radius = 0;
    };
    /// This frame's placement, worked out again only when the transform has moved (its own or a
    /// parent's pose) or the mesh changed since the last call: most of a scene stands still, and
    /// each pass of the renderer asks for every renderer's. Needs a mesh.
    const Placement& placement() const;

private:
    mutable Placement placement_;
    mutable uint64_t placedVersion_ = UINT64_MAX;
    mutable const Mesh* placedMesh_ = nullptr;
};

}  // namespace engine
