/*
 * Creates a named child object that draws a shared mesh, and finds such a child again by the same
 * name.
 */
#include "game/art/model_part.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/render/mesh_renderer.h"

engine::Entity& ModelPart::build(engine::Runtime& runtime, const char* name, engine::Transform& parent,
                                 engine::Vector3 at, std::shared_ptr<const engine::Mesh> mesh) {
    engine::Entity& e = runtime.createEntity(name, &parent);
    e.transform().setLocalPosition(at);
    e.addComponentWith<engine::MeshRenderer>([&](engine::MeshRenderer& r) { r.mesh = std::move(mesh); });
    return e;
}

// Accepting a null parent lets callers chain lookups down a figure and check only the final
// pointers.
engine::Entity* ModelPart::find(engine::Entity* parent, const char* name) {
    if (!parent) return nullptr;
    engine::Transform* t = parent->transform().find(name);
    return t ? &t->entity() : nullptr;
}
