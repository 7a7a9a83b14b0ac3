// Where the weapon's bullets and grenades meet the world: rays, hits and throws.
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "framework/damage/damage_receiver.h"
#include "framework/damage/explosive_barrel.h"
#include "framework/damage/hit_zone.h"
#include "framework/weapons/thrown_grenade.h"
#include "game/data/coin_balance.h"
#include "game/data/game_layers.h"
#include "game/data/hunt_standing.h"
#include "game/level/hunt_tally.h"
#include "game/weapons/firing_rules.h"
#include "game/weapons/shot_card.h"
#include "game/weapons/weapon_behavior.h"
#include "game/wildlife/character_damage.h"
#include "game/wildlife/wound_trail.h"

namespace {

// Against the default 100 hit points of CharacterDamage this leaves nothing: 100 - 1000 is clamped
// to 0, so one head hit kills.
constexpr float kHeadshotDamage = 1000;
constexpr float kPlayerHurtDamage = 1000;
// Seconds the headshot picture stays on screen.
constexpr float kHeadshotPictureLife = 0.75f;
// How far in front of the camera a thrown grenade leaves the hand, metres.
constexpr float kThrowStartDistance = 0.6f;
// The upward share of a throw, so a grenade thrown level still arcs.
constexpr float kThrowLift = 0.2f;

}  // namespace

// Consequences that depend only on the layer struck. applyHitRules walks the rows in order and
// does not stop at a match, so two rows for one layer would both run. A further layer rule needs
// only a row here and a method of the same signature.
const WeaponBehavior::HitRule WeaponBehavior::kHitRules[] = {
    {GameLayers::kFlesh, &WeaponBehavior::loseOnAnimalLayerHit},
    {GameLayers::kHead, &WeaponBehavior::headshot},
    {GameLayers::kPlayerHurting, &WeaponBehavior::hurtPlayerThroughBody},
};

// The ray starts at origin() and reaches no further than range, seeing only the layers in
// bulletMask. A miss ends here: no damage, no impact effect and no impact sound.
void WeaponBehavior::castBullet(engine::Vector3 direction) {
    auto* physics = runtime().getSystem<engine::PhysicsWorld>();
    if (!physics) return;
    // Bullets pass through trigger areas: they are not things.
    if (auto hit = physics->raycast(origin(), direction, range, bulletMask, false)) {
        HitObject(*hit, direction, false);
    }
}

// The order matters. damageAmt is set first because the damage steps read it, and the animal's
// life is sampled before they run, since a kill is recognised by hit points going from above zero
// to zero within this call. With isSecondCast true the hit does its full damage but leaves no
// impact effect or sound.
void WeaponBehavior::HitObject(const engine::RaycastHit& hit, engine::Vector3 directionArg,
                               bool isSecondCast) {
    // A swing delay above zero marks a melee weapon, so a gun gets no backstab bonus. With damage
    // 50 and backstabMult 2, a backstab deals 100 and any other hit 50.
    const bool backstab = meleeSwingDelay > 0.0f && FPSPlayerComponent && FPSPlayerComponent->canBackstab;
    damageAmt = damage * (backstab ? backstabMult : 1.0f);
    engine::Entity* struck = hit.entity();
    if (!struck) return;
    if (auto* body = struck->getComponent<engine::RigidBody>())
        body->addImpulse(directionArg.normalized() * force);
    const auto* animal = struck->getComponentInParent<CharacterDamage>();
    const bool aliveBefore = animal && animal->hitPoints > 0;
    // The kill coins are paid inside CharacterDamage, so the shot's share is read as a difference:
    // 200 before and 210 after reports 10, while an uncounted kill adds nothing and reports 0.
    const int coinsBefore = aliveBefore ? CoinBalance::stored() : 0;
    applyHitDamage(*struck, directionArg);
    applyHitRules(*struck, directionArg);
    // Has to follow the damage, because it reads the hit points left to tell a wound from a kill.
    noteAnimalHit(*struck, hit);
    if (aliveBefore && animal->hitPoints <= 0) reportKill(hit, *struck, CoinBalance::stored() - coinsBefore);
    if (!isSecondCast) {
        placeImpactEffect(hit);
        impactSounds.play(runtime(), hit);
    }
}

void WeaponBehavior::applyHitRules(engine::Entity& struck, engine::Vector3 directionArg) {
    for (const HitRule& rule : kHitRules) {
        if (struck.layer() == rule.layer) (this->*rule.apply)(struck, directionArg);
    }
}

// Where the running level's rules ask for it, touching the flesh layer is enough to lose, whatever
// damage was done. The cast yields null for a missing player or one that is not a HuntStanding,
// and then nothing happens.
void WeaponBehavior::loseOnAnimalLayerHit(engine::Entity&, engine::Vector3) {
    if (!levelRules(runningLevelNo(runtime())).loseOnAnimalLayerHit) return;
    if (auto* player = dynamic_cast<HuntStanding*>(FPSPlayerComponent.get())) player->GameOverFunc();
}

fw::Damage WeaponBehavior::bulletBlow(engine::Vector3 direction, engine::Component* body) const {
    return {damageAmt, direction, origin(), myTransform, {.byPlayer = true}, body, force};
}

// The hit points sit on the root of the animal, not on the head collider, so the blow goes there
// directly and ignores the weapon's own damage. A root without CharacterDamage makes the head hit
// a no-op, picture included.
void WeaponBehavior::headshot(engine::Entity& struck, engine::Vector3 directionArg) {
    engine::Entity& root = struck.transform().root().entity();
    auto* body = root.getComponent<CharacterDamage>();
    if (!body) return;
    showHeadshotPicture();
    if (auto* box = root.getComponent<engine::BoxCollider>()) box->setEnabled(false);
    body->takeDamage({kHeadshotDamage, directionArg, origin(), myTransform, {.byPlayer = true}});
    if (HEAD) runtime().destroy(*HEAD);
    if (FPSPlayerComponent) FPSPlayerComponent->UpdateHitTime();
}

// Shows a copy, so HeadshotImg itself stays available for the next headshot. Without the image or
// an entity tagged "PlayMode" only the picture is left out; headshot still deals its damage.
void WeaponBehavior::showHeadshotPicture() {
    engine::Entity* playMode = runtime().findWithTag("PlayMode");
    if (!HeadshotImg || !playMode) return;
    const engine::Entity& original = HeadshotImg->entity();
    engine::Entity& picture = runtime().instantiate(original, nullptr, original.transform().localPosition(),
                                                    engine::Quaternion::identity());
    picture.transform().setParent(&playMode->transform(), false);
    picture.setActive(true);
    runtime().destroy(picture, kHeadshotPictureLife);
}

void WeaponBehavior::hurtPlayerThroughBody(engine::Entity& struck, engine::Vector3) {
    if (!struck.transform().root().entity().getComponent<CharacterDamage>() || !FPSPlayerComponent) return;
    FPSPlayerComponent->ApplyDamage(kPlayerHurtDamage, myTransform, false);
}

// Picks one kind of target and stops: flesh first, then the player, then a barrel. Head hits on an
// animal normally fall through all three, since their damage comes from the headshot rule.
void WeaponBehavior::applyHitDamage(engine::Entity& struck, engine::Vector3 directionArg) {
    engine::Component* body = struck.getComponent<engine::RigidBody>();
    if (struck.layer() == GameLayers::kFlesh) {
        if (auto* receiver = struck.getComponent<fw::DamageReceiver>()) {
            receiver->takeDamage(bulletBlow(directionArg, body));
        }
        if (FPSPlayerComponent) FPSPlayerComponent->UpdateHitTime();
        return;
    }
    // Searched up through the parents, so a hit on a child collider of the player counts, whereas
    // a barrel must carry its component on the very entity struck.
    if (auto* player = struck.getComponentInParent<fw::FPSPlayerBase>()) {
        player->ApplyDamage(damageAmt, myTransform, meleeSwingDelay > 0.0f);
        return;
    }
    if (auto* barrel = struck.getComponent<fw::ExplosiveBarrel>()) {
        barrel->takeDamage(bulletBlow(directionArg, body));
    }
}

// Runs for body and head hits alike. The tally gets the struck part's name and the distance from
// the shot's origin, even when the hit was fatal; the blood trail needs a living animal and a hit
// zone with a multiplier above zero.
void WeaponBehavior::noteAnimalHit(engine::Entity& struck, const engine::RaycastHit& hit) {
    if (struck.layer() != GameLayers::kFlesh && struck.layer() != GameLayers::kHead) return;
    engine::Entity& root = struck.transform().root().entity();
    auto* body = root.getComponent<CharacterDamage>();
    if (!body) return;
    if (HuntTally* tally = huntTally()) tally->recordHit(struck.name(), engine::Vector3::distance(origin(), hit.point));
    // A hit that hurt and left the deer standing starts (or renews) its blood trail.
    const auto* zone = struck.getComponent<fw::HitZone>();
    if (!zone || zone->damageMultiplier <= 0 || body->hitPoints <= 0) return;
    if (auto* trail = root.getComponent<WoundTrail>()) trail->wound();
}

HuntTally* WeaponBehavior::huntTally() const {
    return FPSPlayerComponent ? FPSPlayerComponent->entity().getComponent<HuntTally>() : nullptr;
}

void WeaponBehavior::reportKill(const engine::RaycastHit& hit, const engine::Entity& struck, int coinsPaid) {
    if (!shotCard) return;
    ShotReport shot;
    shot.distance = (hit.point - origin()).magnitude();
    shot.zone = ShotCard::zoneOf(struck, hit.point);
    shot.weapon = entity().name();
    shot.coins = coinsPaid;
    shotCard->report(shot);
}

void WeaponBehavior::placeImpactEffect(const engine::RaycastHit& hit) {
    if (impactFeedback) {
        if (const engine::Entity* struck = hit.entity()) impactFeedback(*struck, hit.point, hit.normal);
    }
    if (!impactEffect) return;
    // Lifted one centimetre off the surface along its normal, so the mark does not flicker against
    // the face it lies on.
    engine::Entity& mark = runtime().instantiate(*impactEffect, nullptr, hit.point + hit.normal * 0.01f,
                                                 engine::Quaternion::lookRotation(hit.normal));
    mark.setActive(true);
    runtime().destroy(mark, impactEffectLife);
}

// The round is spent and the next shot delayed before the grenade object is checked, so a weapon
// without one still uses ammo and keeps its firing rhythm, logging an error on each throw.
void WeaponBehavior::throwGrenade() {
    pullingGrenade = false;
    --ammo;
    shootStartTime = now();
    nextShotTime_ = time().time + fireRate;
    playSound(fireSnd);
    if (!grenadeObj) {
        engine::Log::error("WeaponBehavior on '" + entity().name() +
                           "' throws a grenade but has no grenadeObj");
        return;
    }
    const engine::Vector3 dir = weaponLookDirection.normalized();
    engine::Entity& grenade = runtime().instantiate(
        *grenadeObj, nullptr, origin() + dir * kThrowStartDistance, engine::Quaternion::lookRotation(dir));
    // The weapon's figures replace those of the copied grenade, and are written before it is
    // activated.
    if (auto* fuse = grenade.getComponent<fw::ThrownGrenade>()) {
        fuse->fuseTime = fuseTime;
        fuse->explosion.radius = blastRadius;
        fuse->explosion.damage = damage;
        fuse->explosion.byPlayer = true;
    }
    grenade.setActive(true);
    if (auto* body = grenade.getComponent<engine::RigidBody>()) {
        // Normalising after adding the lift keeps the launch speed at throwVelocity whatever the
        // aim. A level throw at 20 leaves with about 19.6 forward and 3.9 upward.
        body->setVelocity((dir + engine::Vector3::up() * kThrowLift).normalized() * throwVelocity);
    }
}
