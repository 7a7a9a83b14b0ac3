/*
 * Cuts the flat instance list into runs: opening a group records the list's length, and closing it
 * turns the growth since then into the count.
 */
#include "engine/render/mesh_instances.h"

namespace engine {

void MeshInstances::clear() {
    instances.clear();
    groups.clear();
}

void MeshInstances::beginGroup() {
    groups.push_back({{}, 0, static_cast<uint32_t>(instances.size()), 0});
}

void MeshInstances::endGroup(Vector3 centre, float radius) {
    if (groups.empty()) return;
    Group& g = groups.back();
    g.count = static_cast<uint32_t>(instances.size()) - g.first;
    if (g.count == 0) {
        groups.pop_back();
        return;
    }
    g.centre = centre;
    g.radius = radius;
}

}  // namespace engine
