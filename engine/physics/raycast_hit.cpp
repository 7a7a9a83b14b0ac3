/*
 * Looks the entity up through the collider handle at each call, caching nothing.
 */
#include "engine/physics/raycast_hit.h"

#include "engine/physics/collider.h"

namespace engine {

Entity* RaycastHit::entity() const {
    Collider* c = collider.get();
    return c ? &c->entity() : nullptr;
}

}  // namespace engine
