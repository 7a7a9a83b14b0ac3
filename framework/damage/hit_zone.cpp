/*
 * Scales a blow by the part's multiplier, hands the copy to the hit points on the root, then rolls
 * for bullet time if the player struck. The start-up check and each blow share one cached lookup
 * of the root receiver. While the root has none, blows end here with neither damage nor a roll.
 */
#include "framework/damage/hit_zone.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace fw {

namespace {

// The hit points of the body: the first receiver on the root that is not another body part.
DamageReceiver* findRootReceiver(engine::Entity& root) {
    for (DamageReceiver* r : root.getComponents<DamageReceiver>()) {
        // Skips body parts, so a zone placed on the root itself cannot forward to itself without
        // end.
        if (!dynamic_cast<HitZone*>(r)) return r;
    }
    return nullptr;
}

}  // namespace

DamageReceiver* HitZone::rootReceiver() {
    if (!rootReceiver_) rootReceiver_ = findRootReceiver(transform().root().entity());
    return rootReceiver_.get();
}

void HitZone::onStart() {
    if (!AIComponent) {
        engine::Log::error("HitZone on '" + entity().name() +
                           "' has no NPC brain: set AIComponent to the brain of its body");
    }
    if (!rootReceiver()) {
        engine::Log::error("HitZone on '" + entity().name() + "' finds no hit points on its root '" +
                           transform().root().entity().name() + "'");
    }
}

void HitZone::takeDamage(const Damage& blow) {
    DamageReceiver* root = rootReceiver();
    if (!root) return;
    Damage passed = blow;
    passed.amount *= damageMultiplier;
    root->takeDamage(passed);
    if (blow.kind.byPlayer) maybeStartBulletTime(blow.source);
}

void HitZone::maybeStartBulletTime(engine::Transform* attacker) {
    // The first test keeps a chance of 0 from succeeding even on a roll of exactly 0.
    if (bulletTimeChance <= 0.0f || runtime().random().value() > bulletTimeChance) return;
    FPSPlayerBase* player = findPlayer(attacker);
    // Bullet time already running is neither restarted nor extended.
    if (player && !player->bulletTimeActive) player->ActivateBulletTime(bulletTimeDuration);
}

FPSPlayerBase* HitZone::findPlayer(engine::Transform* attacker) const {
    if (attacker) {
        if (auto* p = attacker->entity().getComponentInParent<FPSPlayerBase>()) return p;
    }
    return runtime().findObjectOfType<FPSPlayerBase>();
}

}  // namespace fw
