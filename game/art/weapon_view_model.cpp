#include "game/art/weapon_view_model.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "game/art/weapon_models.h"
#include "game/weapons/weapon_behavior.h"

namespace {

// The static is built on the first call, so all flashes share one material.
std::shared_ptr<const engine::Material> flashMaterial() {
    static const auto m = engine::makeMaterial({.name = "muzzle flash",
                                                .emission = {0.6f, 0.4f, 0.1f, 1},
                                                .unlit = true,
                                                .transparent = true,
                                                .fogged = false});
    return m;
}

/// The weapon's look while the flash lights it: its colours, with a warm glow added.
std::shared_ptr<const engine::Material> flashLitMaterial() {
    static const auto m = engine::makeMaterial({.name = "weapon in the flash's light", .emission = {0.22f, 0.14f, 0.05f, 0}});
    return m;
}

}  // namespace

void WeaponViewModel::describe(engine::OperationTable& ops) {
    ops.add("ShowWeapon", &WeaponViewModel::ShowWeapon);
    ops.add("Kick", &WeaponViewModel::Kick);
}

void WeaponViewModel::onWake() {
    if (!entity().getComponent<engine::MeshRenderer>()) entity().addComponent<engine::MeshRenderer>();
    engine::Entity& flash = runtime().createEntity("MuzzleFlash", &transform());
    flash.addComponentWith<engine::MeshRenderer>([](engine::MeshRenderer& r) {
        r.mesh = WeaponModels::muzzleFlash();
        r.material = flashMaterial();
    });
    flash.setLayer(entity().layer());
    flash.setActive(false);
    flash_ = &flash;
    // A name given to ShowWeapon before waking is kept; an empty one falls back to the first
    // model.
    if (weapon_.empty()) weapon_ = WeaponModels::all().front().name;
    refresh();
}

void WeaponViewModel::ShowWeapon(std::string name) {
    const WeaponModelInfo* info = WeaponModels::find(name);
    if (!info) {
        engine::Log::error("WeaponViewModel: no weapon model named \"" + name + "\"");
        return;
    }
    weapon_ = std::move(name);
    kick_ = 0;
    refresh();
}

void WeaponViewModel::refresh() {
    const WeaponModelInfo* info = WeaponModels::find(weapon_);
    auto* renderer = entity().getComponent<engine::MeshRenderer>();
    if (!info || !renderer) return;  // before wake: onWake shows it
    renderer->mesh = info->mesh;
    if (engine::Entity* flash = flash_.get()) flash->transform().setLocalPosition(info->muzzle);
    place();
}

void WeaponViewModel::Kick() {
    kick_ = 1;
    const WeaponModelInfo* info = WeaponModels::find(weapon_);
    if (info && info->muzzle.sqrMagnitude() > 0 && flash_.get()) {
        // Counted down once in this frame's update, so it is drawn in exactly two frames.
        flashFrames_ = 3;
        flash_->setActive(true);
        if (auto* renderer = entity().getComponent<engine::MeshRenderer>()) renderer->material = flashLitMaterial();
        if (onShot) {
            onShot(flash_->transform().position(), flash_->transform().parent()->forward(),
                   flash_->transform().parent()->right());
        }
        // Each flash at a roll of its own, so rapid fire flickers; from a sequence of the view
        // model's own (xorshift): the game's random generator belongs to the game's rules.
        flashSeed_ ^= flashSeed_ << 13;
        flashSeed_ ^= flashSeed_ >> 17;
        flashSeed_ ^= flashSeed_ << 5;
        flashRoll_ = static_cast<float>(flashSeed_ % 360u);
        flash_->transform().setLocalRotation(engine::Quaternion::euler(0, 0, flashRoll_));
    }
}

bool WeaponViewModel::flashVisible() const {
    return flash_.get() && flash_->activeSelf();
}

// Any change of the shot time counts, even to an earlier one, and several shots between two frames
// give a single kick.
void WeaponViewModel::followShots() {
    const WeaponBehavior* weapon = shotsOf.get();
    if (!weapon) return;
    // The first look only learns the time: a shot from before the model was shown is old news.
    if (shotSeen_ && weapon->shootStartTime != lastShot_) Kick();
    lastShot_ = weapon->shootStartTime;
    shotSeen_ = true;
}

void WeaponViewModel::onFrame() {
    followShots();
    const float dt = time().deltaTime;
    kick_ *= std::exp(-kRecovery * dt);
    if (flashFrames_ > 0 && --flashFrames_ == 0 && flash_.get()) {
        flash_->setActive(false);
        if (auto* renderer = entity().getComponent<engine::MeshRenderer>()) renderer->material = nullptr;
    }
    place();
}

void WeaponViewModel::place() {
    const WeaponModelInfo* info = WeaponModels::find(weapon_);
    if (!info) return;
    // With kick_ at 1 the model sits a full recoilBack behind viewOffset, and it slides home as
    // kick_ fades.
    transform().setLocalPosition(info->viewOffset - engine::Vector3{0, 0, kick_ * info->recoilBack});
    transform().setLocalRotation(engine::Quaternion::euler(-kick_ * info->recoilPitch, 0, 0));
}
