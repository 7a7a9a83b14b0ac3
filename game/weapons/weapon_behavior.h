#pragma once
#include <functional>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/math/vector3.h"
#include "engine/core/object.h"
#include "engine/core/operation_table.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "engine/ui/image.h"
#include "framework/damage/damage.h"
#include "framework/player/fps_player_base.h"
#include "game/data/game_layers.h"
#include "game/weapons/impact_sounds.h"

class InputControl;

/// One weapon the player can hold: fires bullets as rays from the camera while the input's
/// `fireHold` is true, at its fire rate and fire mode, empties and reloads its clip, throws
/// grenades, and hands each bullet hit to `HitObject`. Only the weapon in hand is active.
///
/// The game's additions: each frame the weapon in hand tells the input which weapon it is and,
/// with automatic firing on, casts the aim ray that holds fire on a deer or a barrel. Hits on
/// the animal, head and layer-16 layers carry the level and headshot rules.
class HuntTally;
class ShotCard;

class WeaponBehavior : public engine::Behavior {
  public:
    // --- headshots -------------------------------------------------------------------------
    /// Template of the headshot picture, shown under the "PlayMode" object for a moment.
    engine::Handle<engine::Image> HeadshotImg;
    /// The level's marker, removed at the first headshot.
    engine::Handle<engine::Entity> HEAD;

    // --- wiring (set by the scene) ---------------------------------------------------------
    engine::Handle<InputControl> InputComponent;
    engine::Handle<fw::FPSPlayerBase> FPSPlayerComponent;
    /// The camera object: bullets start at its position.
    engine::Handle<engine::Entity> mainCamTransform;
    /// The weapon's own transform, set on wake; the attacker of its hits.
    engine::Transform* myTransform = nullptr;
    /// The weapon's pickup object; its name tells the weapon kind.
    engine::Handle<engine::Entity> weaponDropObj;

    // --- inventory -------------------------------------------------------------------------
    bool haveWeapon = false;
    /// A pickup of this weapon leaves a copy behind instead of moving into the hand.
    bool dropWillDupe = false;
    /// Counts toward the inventory's `totalWeapons`.
    bool addsToTotalWeaps = true;

    // --- firing ----------------------------------------------------------------------------
    float range = 100.0f;
    /// Seconds between shots.
    float fireRate = 0.1f;
    bool semiAuto = false;
    bool burstFire = false;
    /// The player may switch fire modes with the fire-mode input.
    bool fireModeSelectable = false;
    /// The selectable modes are burst and automatic (otherwise semi-automatic and automatic).
    bool burstAndAuto = false;
    int burstShots = 3;
    /// Hit points one bullet takes, from the weapon's figures.
    float damage = 25.0f;
    /// Damage of the current bullet, worked out in `HitObject`.
    float damageAmt = 0.0f;
    /// Impulse given to a struck rigid body, newton-seconds.
    float force = 2.0f;
    int projectileCount = 1;
    /// Half-angle in degrees of the cone bullets leave in.
    float shotSpread = 0.0f;
    /// Layers a bullet can strike.
    engine::LayerMask bulletMask = GameLayers::kPlayerRays;
    /// A silenced weapon: its shots are not heard.
    bool silentShots = false;
    /// The trigger is pulled and the weapon is firing.
    bool shooting = false;
    /// Up and ready in the hand; the inventory clears it while the weapon is switched.
    bool raised = true;
    /// Game time of the last shot (or throw).
    float shootStartTime = -100.0f;
    /// Where the bullets go; follows the camera's forward every frame.
    engine::Vector3 weaponLookDirection = engine::Vector3::forward();
    /// Template of the effect placed where a bullet strikes; none draws nothing.
    engine::Handle<engine::Entity> impactEffect;
    float impactEffectLife = 2.0f;
    /// Told of every bullet hit that draws impact effects (the struck object, point, normal):
    /// the window's shot effects. Empty headless.
    std::function<void(const engine::Entity&, engine::Vector3, engine::Vector3)> impactFeedback;
    /// The card that tells of each kill this weapon makes.
    engine::Handle<ShotCard> shotCard;

    // --- clip and reserve ------------------------------------------------------------------
    int bulletsPerClip = 30;
    int bulletsLeft = 30;
    /// Rounds loaded per reload step; below `bulletsPerClip` the clip fills step by step.
    int bulletsToReload = 30;
    /// Reserve rounds; for the grenade, the grenades left.
    int ammo = 90;
    int maxAmmo = 90;
    /// Seconds per reload step.
    float reloadTime = 2.0f;
    /// A reload is under way.
    bool lastReload = false;
    /// Game time the current or last reload step began.
    float reloadStartTime = -100.0f;
    /// Reload by itself when the clip runs dry.
    bool autoReload = true;

    // --- grenade ---------------------------------------------------------------------------
    bool isGrenade = false;
    /// Template of the thrown grenade: an inactive object with a rigid body and a fuse.
    engine::Handle<engine::Entity> grenadeObj;
    float throwVelocity = 15.0f;
    float blastRadius = 8.0f;
    float fuseTime = 3.0f;
    /// The pin is pulled; the grenade leaves the hand when fire is let go.
    bool pullingGrenade = false;

    // --- blocking --------------------------------------------------------------------------
    bool zoomIsBlock = false;
    /// Share of a blocked hit that is stopped, 0..1.
    float blockDefenseAmt = 0.0f;
    bool onlyBlockMelee = false;
    /// A hit is blocked when (direction to the attacker · forward) exceeds this.
    float blockCoverage = 0.5f;
    bool hitCancelsBlock = false;

    // --- melee -----------------------------------------------------------------------------
    /// Seconds from swing to strike; above 0 the weapon is a melee weapon.
    float meleeSwingDelay = 0.0f;
    /// A swing is under way.
    bool meleeActive = false;
    /// Damage factor of a swing while the player can stab from behind.
    float backstabMult = 5.0f;

    // --- sounds (played at the "MusicValue" volume, read at each sound) --------------------
    /// The weapon object's source for its sounds.
    engine::Handle<engine::AudioSource> aSource;
    std::shared_ptr<const engine::AudioClip> fireSnd;
    std::shared_ptr<const engine::AudioClip> reloadSnd;
    std::shared_ptr<const engine::AudioClip> noammoSnd;
    /// The spent case landing, `shellDelay` seconds after each shot.
    std::shared_ptr<const engine::AudioClip> shellSnd;
    float shellDelay = 0.35f;
    /// A bolt action worked after each shot, `boltDelay` seconds after it (the sniper).
    std::shared_ptr<const engine::AudioClip> boltSnd;
    float boltDelay = 0.45f;
    /// Taken into the inventory's switch sound when this weapon is selected.
    std::shared_ptr<const engine::AudioClip> switchSnd;
    /// Bullets striking the world, by surface.
    ImpactSounds impactSounds;
    /// Played by the player on a blocked hit.
    std::shared_ptr<const engine::AudioClip> blockSound;

    // --- sights and reticle ----------------------------------------------------------------
    bool canZoom = true;
    bool unarmed = false;
    bool showZoomedCrosshair = false;
    bool showAimingCrosshair = true;

    void onWake() override;
    void onStart() override;
    void onFrame() override;
    void onDisable() override;

    /// The aim ray of automatic firing, on the bullets' layers: holds fire while it meets a
    /// living deer (a root tagged "Flesh" whose hit points are above 0) or an "ExplosiveBarrel"
    /// within `range`, and lets go on anything else, a carcass too. Does
    /// nothing with automatic firing off, or for the bow and the grenade.
    void WeaponAutomaticallyFiringRaycast();

    /// Where bullets start: the camera's position, or the weapon's without a camera.
    engine::Vector3 origin() const;
    /// A bullet of this weapon travelling along `direction` into `body` (its rigid body or none).
    fw::Damage bulletBlow(engine::Vector3 direction, engine::Component* body) const;
    /// Handles one bullet hit: works out `damageAmt`, pushes a struck rigid body, damages what
    /// was hit and places the impact effect (not for a second cast through the same shot).
    void HitObject(const engine::RaycastHit& hit, engine::Vector3 directionArg, bool isSecondCast);
    /// Starts a reload when the clip is not full and rounds are left in reserve.
    void Reload();
    /// Cycles between the selectable fire modes.
    void SwitchFireMode();

    static void describe(engine::OperationTable& ops);

  private:
    struct HitRule {
        int layer;
        void (WeaponBehavior::*apply)(engine::Entity& struck, engine::Vector3 directionArg);
    };
    static const HitRule kHitRules[];

    void reportToInput();
    void aimAtTarget();
    void aimAtNothing();
    void showHitMarker(bool on);
    void applyHitRules(engine::Entity& struck, engine::Vector3 directionArg);
    void loseOnAnimalLayerHit(engine::Entity& struck, engine::Vector3 directionArg);
    void headshot(engine::Entity& struck, engine::Vector3 directionArg);
    void hurtPlayerThroughBody(engine::Entity& struck, engine::Vector3 directionArg);
    void showHeadshotPicture();
    void updateLookDirection();
    void handleGunFrame(bool triggerHeld);
    void handleGrenadeFrame(bool triggerHeld);
    void handleMeleeFrame(bool triggerHeld);
    bool mayShoot(bool triggerHeld) const;
    void fireShot();
    void castBullet(engine::Vector3 direction);
    engine::Vector3 spreadDirection();
    void applyHitDamage(engine::Entity& struck, engine::Vector3 directionArg);
    void placeImpactEffect(const engine::RaycastHit& hit);
    void noteAnimalHit(engine::Entity& struck, const engine::RaycastHit& hit);
    HuntTally* huntTally() const;
    /// The kill's card, with the coins the kill paid.
    void reportKill(const engine::RaycastHit& hit, const engine::Entity& struck, int coinsPaid);
    void finishReloadStep();
    void throwGrenade();
    void playSound(const std::shared_ptr<const engine::AudioClip>& clip, float delaySeconds = 0);
    float now() const;

    bool triggerWasHeld_ = false;
    bool pressFired_ = false;
    int burstLeft_ = 0;
    double nextShotTime_ = 0;
    double meleeStrikeTime_ = 0;
};
