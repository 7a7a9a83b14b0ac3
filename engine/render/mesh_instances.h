#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math/vector3.h"
#include "engine/render/material.h"
#include "engine/render/matrix4.h"
#include "engine/render/mesh.h"

namespace engine {

/// Many copies of one mesh with one material placed by world matrices instead of by objects:
/// thousands of small things (grass tufts, flowers) cost no entity each. The copies lie in
/// groups, each a run of `instances` with a sphere around it; a camera draws the groups whose
/// sphere it sees, in the same instanced call as the mesh renderers of that mesh and material.
/// The owner rewrites the lists as it likes; kept within their capacity, nothing is allocated.
/// A set that gathers round the eye (grass near the player) lays itself out in `beforeDraw`,
/// for wherever the camera drawing it finally stands. Drawn while enabled and active, on its
/// entity's layer; the entity's own pose is not applied.
class MeshInstances : public Component {
public:
    /// A run of instances [first, first + count) and a world sphere holding all of them.
    struct Group {
        Vector3 centre;
        float radius = 0;
        uint32_t first = 0;
        uint32_t count = 0;
    };
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<const Material> material;
    std::vector<Matrix4> instances;
    std::vector<Group> groups;
    /// Called with the eye of each camera about to draw the set (one that draws its layer),
    /// before the groups are culled; none: the lists stand as they are.
    std::function<void(Vector3 eye)> beforeDraw;

    /// Empties both lists, keeping their storage.
    void clear();
    /// Starts a group at the end of `instances` (call addInstance for its members, then close it).
    void beginGroup();
    void addInstance(const Matrix4& world) { instances.push_back(world); }
    /// Ends the open group with its sphere; an empty group is dropped.
    void endGroup(Vector3 centre, float radius);
};

}  // namespace engine
