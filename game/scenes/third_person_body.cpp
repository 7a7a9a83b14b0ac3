/*
 * Each late frame, reads from the body's shadow setting whether the camera orbits, and from that
 * switches the full body, the weapon camera and the held weapon's mesh.
 */
#include "game/scenes/third_person_body.h"

#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "framework/camera/visible_body.h"
#include "framework/player/fps_walker.h"
#include "game/art/weapon_models.h"
#include "game/player/scope_view.h"
#include "game/weapons/player_weapons.h"

void ThirdPersonBody::onLateFrame() {
    auto* renderer = entity().getComponent<engine::MeshRenderer>();
    if (!renderer || !body) return;
    const bool orbiting = body->shadowBodyCasting == fw::ShadowCasting::on;
    renderer->setEnabled(orbiting);
    if (weaponCamera) weaponCamera->setEnabled(!orbiting && !(scope && scope->scopeShown()));
    if (heldWeapon) {
        // The index is tested for both ends before use; out of range gives an empty handle, and so
        // no model.
        const auto& slot = weapons && weapons->currentWeapon >= 0 &&
                                   static_cast<size_t>(weapons->currentWeapon) < weapons->weaponOrder.size()
                               ? weapons->weaponOrder[static_cast<size_t>(weapons->currentWeapon)]
                               : engine::Handle<engine::Entity>{};
        const WeaponModelInfo* model = slot ? WeaponModels::find(slot->name()) : nullptr;
        heldWeapon->mesh = model ? model->mesh : nullptr;
        // A weapon without a known model is hidden instead of drawn with an empty mesh.
        heldWeapon->setEnabled(orbiting && model);
    }
    // Half the capsule's height below the parent: a height of 1.8 puts the feet at -0.9, and
    // crouching raises them to match.
    if (walker) transform().setLocalPosition({0, -walker->capsuleHeight() * 0.5f, 0});
}
