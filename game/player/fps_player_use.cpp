// The use half of the player: what lies within reach in front of the player, the reticle shown
// for it, picking usable objects up, commanding friendly NPCs to follow or to move, and whether
// a melee swing now would strike an NPC from behind.
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "framework/damage/hit_zone.h"
#include "framework/npc/npc_registry.h"
#include "framework/pickups/ammo_pickup.h"
#include "framework/pickups/health_pickup.h"
#include "framework/pickups/weapon_pickup.h"
#include "framework/player/fps_walker.h"
#include "framework/player/ironsights.h"
#include "game/data/game_layers.h"
#include "game/npc/ai.h"
#include "game/player/camera_control.h"
#include "game/player/fps_player.h"
#include "game/weapons/input_control.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_behavior.h"
#include "game/wildlife/character_damage.h"

namespace {
/// A use press and release closer together than this is a tap.
constexpr float kTapSeconds = 0.4f;
/// Sprinting, and this long after a sprint, nothing is used.
constexpr float kAfterSprint = 0.4f;
/// Least seconds between two move orders.
constexpr float kMoveCommandGap = 0.5f;
// Length in metres of the ray that finds the spot for a move order, cast from the camera itself.
constexpr float kCommandRange = 500;
/// Layers an order to move may point at: the ground and the scenery.
constexpr int kMoveLayers[] = {0, 10};

bool onMoveLayer(int layer) {
    for (int l : kMoveLayers) {
        if (layer == l) return true;
    }
    return false;
}

}  // namespace

// Turns the held flag into press and release times, then runs one step of use handling. The times
// are stamped first because usableObject judges taps by them in the same frame.
void FPSPlayer::useInput() {
    const bool useHold = InputComponent && InputComponent->useHold;
    const float t = now();
    if (!useHold) {
        if (useState) {
            useReleaseTime = t;
            useState = false;
        }
        pressButtonUpState = false;
    } else if (!useState) {
        usePressTime = t;
        // The reach ray for this frame has not been cast yet, so this is the collider left by its
        // last cast.
        objToPickup = hit.collider;
        useState = true;
    }
    useStep(useHold, t);
    // Every way out of the handling leaves it so: a held use input acts on its first frame only.
    pickUpBtnState = !useHold;
}

void FPSPlayer::useStep(bool useHold, float t) {
    // While busy no ray is cast, so hit keeps its last result and use does nothing.
    if (busyForUse(t)) {
        canBackstab = false;
        if (crosshairTextureState) UpdateReticle(true);
        return;
    }
    engine::Entity* o = reachRay() ? hit.entity() : nullptr;
    if (!o) {
        canBackstab = false;
        if (crosshairTextureState) UpdateReticle(true);
        // Move orders are considered only with nothing in reach. After an order at 30.0 s the next
        // ray is cast later than 30.5 s.
        if (t > moveCommandedTime + kMoveCommandGap) commandRay(useHold, t);
        return;
    }
    // Runs before the usable branch returns, so canBackstab is refreshed for whatever is in reach.
    backstabTest(*o);
    if (o->compareTag("Usable")) {
        usableObject(*o, t);
        return;
    }
    // Looking at something that is not usable cancels a tap begun on a usable object; looking at
    // nothing does not.
    objToPickup = nullptr;
    npcOrNothing(*o, useHold);
}

// A missing companion counts as not busy. After a sprint that stopped at 20.0 s, use stays blocked
// up to and including 20.4 s.
bool FPSPlayer::busyForUse(float t) const {
    const WeaponBehavior* w = currentWeapon();
    const fw::FPSWalker* walker = FPSWalkerComponent.get();
    return (IronsightsComponent && IronsightsComponent->reloading) || (w && w->lastReload) ||
           (PlayerWeaponsComponent && PlayerWeaponsComponent->switching) ||
           (walker && (walker->holdingObject || (walker->canRun && walker->inputY != 0) ||
                       t <= walker->sprintStopTime + kAfterSprint));
}

engine::Vector3 FPSPlayer::lookDirection() const {
    const WeaponBehavior* w = currentWeapon();
    // Without a weapon the camera is dereferenced unchecked, so callers must test mainCamTransform
    // first, as reachRay and commandRay do.
    return w ? w->weaponLookDirection : mainCamTransform->transform().forward();
}

bool FPSPlayer::reachRay() {
    // Cleared before any early return, so a miss cannot leave an old collider for usableObject to
    // match.
    hit = {};
    auto* physics = runtime().getSystem<engine::PhysicsWorld>();
    if (!physics || !mainCamTransform) return false;
    const engine::Transform& cam = mainCamTransform->transform();
    const float heightMod = FPSWalkerComponent ? FPSWalkerComponent->playerHeightMod : 0;
    std::optional<engine::RaycastHit> found;
    if (CameraControlComponent && CameraControlComponent->thirdPersonActive) {
        // In third person the ray starts ahead of the camera, past the orbit distance, so reach is
        // not used up on the way to the player. Distances of 1 and 3 start it 4.5 m ahead.
        const float ahead =
            CameraControlComponent->zoomDistance + CameraControlComponent->currentDistance + 0.5f;
        found = physics->raycast(cam.position() + cam.forward() * ahead, cam.forward(),
                                 reachDistance + heightMod, rayMask);
    } else {
        found = physics->raycast(cam.position(), lookDirection(), reachDistance + heightMod, rayMask);
    }
    if (found) hit = *found;
    return found.has_value();
}

void FPSPlayer::commandRay(bool useHold, float t) {
    auto* physics = runtime().getSystem<engine::PhysicsWorld>();
    if (!physics || !mainCamTransform) return;
    const engine::Transform& cam = mainCamTransform->transform();
    const bool thirdPerson = CameraControlComponent && CameraControlComponent->thirdPersonActive;
    const auto found = physics->raycast(cam.position(), thirdPerson ? cam.forward() : lookDirection(),
                                        kCommandRange, rayMask);
    // Stored on every cast, a miss included, even when no order follows.
    hit2 = found ? *found : engine::RaycastHit{};
    engine::Entity* ground = hit2.entity();
    // The ray uses the full player mask and the layer is tested afterwards, so a hit on another
    // layer means no order. The press must also be new this frame.
    if (!ground || !onMoveLayer(ground->layer()) || !pickUpBtnState || !useHold) return;
    if (NPCRegistryComponent) NPCRegistryComponent->MoveFolowingNpcs(hit2.point);
    moveCommandedTime = t;
    pickUpBtnState = false;
}

AI* FPSPlayer::npcOn(engine::Entity& o) const {
    if (AI* brain = o.getComponent<AI>()) return brain;
    // A body part names the brain of its body; one that names none is a scene fault.
    const fw::HitZone* zone = o.getComponent<fw::HitZone>();
    // The cast gives null both for a zone without a brain and for a brain that is not an AI.
    return zone ? dynamic_cast<AI*>(zone->AIComponent.get()) : nullptr;
}

// Needs a living NPC that has the player behind it and a weapon with a melee swing. AIComponent is
// only replaced, never cleared, so it keeps the last NPC found.
void FPSPlayer::backstabTest(engine::Entity& o) {
    const WeaponBehavior* w = currentWeapon();
    AI* npc = o.layer() == GameLayers::kFlesh ? npcOn(o) : nullptr;
    if (npc) AIComponent = npc;
    const CharacterDamage* body = npc ? npc->CharacterDamageComponent.get() : nullptr;
    canBackstab = w && w->meleeSwingDelay > 0 && npc && npc->playerIsBehind && body && body->hitPoints > 0;
}

void FPSPlayer::usableObject(engine::Entity& o, float t) {
    // A tap acts on the frame after release, when pickUpBtnState is true again. Pressed at 10.0
    // and released at 10.2, it passes at 10.22, since -0.2 < 0.4 and 10.22 < 10.4; held until 10.5
    // it fails the second test. The object must be the one remembered at the press.
    if (pickUpBtnState && usePressTime - useReleaseTime < kTapSeconds && t < usePressTime + kTapSeconds &&
        objToPickup && objToPickup == hit.collider) {
        engine::Entity& from = hit.collider->entity();
        from.sendMessageUpwards("PickUpItem", &entity(), false);
        from.sendMessageUpwards("ActivateObject", {}, false);
        pickUpBtnState = false;
        if (FPSWalkerComponent) FPSWalkerComponent->cancelSprint = true;
        objToPickup = nullptr;
        // Puts the press far in the past, so the same tap cannot pick up again on the following
        // frames.
        usePressTime = -8;
    }
    // After a pickup the flag is false, so the object just used is not inspected again and the
    // reticle keeps its last texture.
    if (pickUpBtnState && choosePickupTexture(o)) return;
    UpdateReticle(false);
}

// Returns true when settle has already updated the reticle, and false when only pickupTex is set
// and the caller must update it.
bool FPSPlayer::choosePickupTexture(engine::Entity& o) {
    auto settle = [this](const std::string& texture) {
        pickupTex = texture;
        UpdateReticle(false);
        return true;
    };
    std::string taken;
    if (const auto* weapon = o.getComponent<fw::WeaponPickup>()) {
        const PlayerWeapons* inventory = PlayerWeaponsComponent.get();
        const WeaponBehavior* w = nullptr;
        // A weapon number outside the inventory leaves w null, and the pickup then counts as
        // neither owned nor a swap.
        if (inventory && weapon->weaponNumber >= 0 &&
            weapon->weaponNumber < static_cast<int>(inventory->weaponOrder.size())) {
            const auto& slot = inventory->weaponOrder[static_cast<size_t>(weapon->weaponNumber)];
            w = slot ? slot->getComponent<WeaponBehavior>() : nullptr;
        }
        const bool owned = w && (w->haveWeapon || w->dropWillDupe);
        // Swapping applies only when the carried count equals the limit: with 8 of 8 carried, a
        // new weapon that adds to the total shows the swap reticle.
        if (w && !owned && inventory->maxWeapons == inventory->totalWeapons && w->addsToTotalWeaps &&
            useSwapReticle) {
            return settle(swapReticle);
        }
        // An owned weapon whose pickup goes away on use falls through to the pickup's own reticle.
        if (owned && !weapon->removeOnUse) return settle(noPickupReticle);
        taken = weapon->pickupReticle;
    } else if (const auto* health = o.getComponent<fw::HealthPickup>()) {
        taken = health->pickupReticle;
    } else if (const auto* ammo = o.getComponent<fw::AmmoPickup>()) {
        taken = ammo->pickupReticle;
    } else {
        return settle(pickupReticle);
    }
    pickupTex = taken.empty() ? pickupReticle : taken;
    return false;
}

void FPSPlayer::npcOrNothing(engine::Entity& o, bool useHold) {
    AI* npc = o.layer() == GameLayers::kFlesh ? npcOn(o) : nullptr;
    if (!npc) {
        if (crosshairTextureState) UpdateReticle(true);
        return;
    }
    AIComponent = npc;
    // An NPC that cannot be commanded gets the aiming reticle, yet stays in AIComponent.
    if (npc->factionNum != 1 || !npc->followOnUse || !npc->enabled()) {
        UpdateReticle(true);
        return;
    }
    pickupTex = pickupReticle;
    UpdateReticle(false);
    // The reticle is already set, so the offer shows without a press. Unlike a pickup, the command
    // fires on the first frame of the press, not after its release.
    if (!pickUpBtnState || !useHold) return;
    npc->CommandNPC();
    pickUpBtnState = false;
    if (FPSWalkerComponent) FPSWalkerComponent->cancelSprint = true;
}
