#pragma once
#include <memory>

#include "engine/core/math/vector3.h"
#include "engine/render/mesh.h"

namespace engine {
class Entity;
class Runtime;
class Transform;
}  // namespace engine

/// The pieces the procedural figures (deer, NPCs) are put together from: named objects under a
/// parent, each drawing one shared mesh, found again by name when posed.
class ModelPart {
  public:
    /// An object named `name` under `parent` at `at` (parent space) drawing `mesh`.
    static engine::Entity& build(engine::Runtime& runtime, const char* name, engine::Transform& parent,
                                 engine::Vector3 at, std::shared_ptr<const engine::Mesh> mesh);
    /// The child of that name under `parent`; null when either is gone.
    static engine::Entity* find(engine::Entity* parent, const char* name);
};
