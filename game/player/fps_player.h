#pragma once
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/math/color.h"
#include "engine/core/math/vector3.h"
#include "engine/core/object.h"
#include "engine/core/operation_table.h"
#include "engine/core/routine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "framework/hud/health_readout.h"
#include "framework/hud/hunger_readout.h"
#include "framework/hud/screen_overlay.h"
#include "framework/hud/screen_text.h"
#include "framework/hud/thirst_readout.h"
#include "framework/player/fps_player_base.h"
#include "game/data/coin_balance.h"
#include "game/data/game_layers.h"
#include "game/data/hunt_standing.h"

namespace fw {
class FPSWalker;
class NPCRegistry;
class Ironsights;
class MouseLook;
class PauseMenu;
class WorldRecenter;
}  // namespace fw
namespace engine {
class Camera;
}  // namespace engine
class AI;
class CameraControl;
class InputControl;
class PlayerWeapons;
class WeaponBehavior;

/// The player on "FPS Player": the running level's status and outcome (targets, remaining
/// counts, coins, the end and pause panels), the player's vitals (hit points, hunger, thirst,
/// regeneration, bullet time) and its frame (settings panel, zoom, crosshair, hit marker).
/// One header and one source per concern, all in game/player: status, vitals, use, weapons
/// (in-game vault, automatic-firing toggle). The counts, coins, pause flag and equip buttons the
/// folders below read live in its base, `HuntStanding`.
class FPSPlayer : public HuntStanding {
  public:
    // --- level status and outcome ----------------------------------------------------------
    engine::Handle<engine::Text> PlayerCoinsText;
    engine::Handle<engine::Entity> GameOverPanelInstace;
    engine::Handle<engine::Entity> MissionCompletePanel;
    engine::Handle<engine::Entity> PausePanel;
    /// [0] the level music, [1] the button clicks.
    std::vector<engine::Handle<engine::AudioSource>> SoundMusicAudioSource;
    /// [0] the click sound.
    std::vector<std::shared_ptr<const engine::AudioClip>> SoundMusicAudioClip;
    /// Covers of the in-game vault's weapons not owned, in weapon slot order.
    std::vector<engine::Handle<engine::Entity>> UnEquipeButtons;
    engine::Handle<engine::Entity> FPSWeaponObj;
    std::vector<engine::Handle<engine::AudioSource>> allAudioSources;
    engine::Handle<engine::Slider> MusicSlider;
    engine::Handle<engine::Slider> SoundSlider;
    engine::Handle<engine::Slider> SensitivitySlider;
    engine::Handle<engine::Entity> FPSCameraInstance;
    engine::Handle<engine::Entity> levelLoadFadeObj;
    /// Back key: 0 = the next press pauses, 1 = it resumes.
    int counter = 0;
    bool menuDisplayed = false;
    float menuTime = 1;
    float pauseTime = 1;
    engine::Handle<fw::PauseMenu> MainMenuComponent;
    int WinMissions = 0;

    // --- vitals ----------------------------------------------------------------------------
    float maximumHitPoints = 200;
    bool showHealth = true;
    bool showHpUnderZero = true;
    bool invulnerable = false;
    bool regenerateHealth = false;
    float maxRegenHealth = 100;
    float healthRegenDelay = 7;
    float healthRegenRate = 25;
    float timeLastDamaged = 0;
    bool usePlayerHunger = false;
    bool usePlayerThirst = false;
    float maxHungerPoints = 100;
    float maxThirstPoints = 100;
    float hungerInterval = 7;
    float thirstInterval = 7;
    float hungerPoints = 0;
    float thirstPoints = 0;
    float lastHungerTime = 0;
    float lastThirstTime = 0;
    float starveInterval = 3;
    float thirstDmgInterval = 3;
    float starveDmgAmt = -5;
    float thirstDmgAmt = -5;
    float lastStarveTime = 0;
    float lastThirstDmgTime = 0;
    bool allowBulletTime = true;
    float bulletTimeSpeed = 0.35f;
    float sloMoMoveSpeed = 2;
    bool bullettimefxstate = false;
    std::shared_ptr<const engine::AudioClip> enterBulletTimeFx;
    std::shared_ptr<const engine::AudioClip> exitBulletTimeFx;
    float initialFixedTime = 0.02f;
    float gotHitTimer = -1;
    engine::Color PainColor{0.221f, 0, 0, 0.44f};
    std::string painTexture;
    engine::Color painFadeColor;
    float painScreenKickAmt = 0.016f;
    std::shared_ptr<const engine::AudioClip> painLittle, painBig, painDrown, die, dieDrown;
    engine::Handle<engine::Entity> painFadeObj;
    bool blockState = false;
    float blockAngle = 0;
    engine::Handle<engine::Entity> blockParticles;
    float blockParticlesPos = 0;
    engine::Handle<fw::HealthReadout> HealthText;
    std::vector<engine::Handle<fw::HealthReadout>> HealthText2;
    engine::Handle<fw::ScreenText> healthGuiText;
    engine::Handle<fw::HungerReadout> HungerText;
    std::vector<engine::Handle<fw::HungerReadout>> HungerText2;
    engine::Handle<fw::ScreenText> HungerGUIText;
    engine::Handle<fw::ThirstReadout> ThirstText;
    std::vector<engine::Handle<fw::ThirstReadout>> ThirstText2;
    engine::Handle<fw::ScreenText> ThirstGUIText;
    engine::Handle<engine::Entity> PlayerHealth;
    engine::Handle<engine::AudioSource> otherfx;
    engine::Handle<engine::AudioSource> hitmarkfx;

    // --- companions and frame --------------------------------------------------------------
    engine::Handle<fw::Ironsights> IronsightsComponent;
    engine::Handle<InputControl> InputComponent;
    engine::Handle<fw::FPSWalker> FPSWalkerComponent;
    engine::Handle<fw::WorldRecenter> WorldRecenterComponent;
    engine::Handle<fw::MouseLook> MouseLookComponent;
    engine::Handle<CameraControl> CameraControlComponent;
    engine::Handle<engine::Entity> weaponObj;
    engine::Handle<engine::Component> WeaponEffectsComponent;
    engine::Handle<PlayerWeapons> PlayerWeaponsComponent;
    engine::Handle<engine::Entity> NPCMgrObj;
    engine::Handle<engine::Entity> mainCamTransform;
    /// The player leaves its parent object at start-up and destroys it.
    bool removePrefabRoot = true;
    std::vector<engine::Handle<engine::AudioSource>> aSources;
    engine::Handle<engine::Entity> healthGuiObj, hungerGuiObj, thirstGuiObj, helpGuiObj, CrosshairGuiObj,
        hitmarkerGuiObj;
    engine::Handle<engine::Entity> healthGuiObjInstance, hungerGuiObjInstance, thirstGuiObjInstance,
        helpGuiObjInstance, CrosshairGuiObjInstance, hitmarkerGuiObjInstance;
    bool showHelpText = true;
    fw::PixelRect crossRect;
    /// Fraction of the screen width.
    float crosshairSize = 0.04f;
    float oldWidth = 0;
    float hitTime = -10;
    bool hitMarkerState = false;
    std::shared_ptr<const engine::AudioClip> hitMarker;
    bool crosshairEnabled = true;
    bool crosshairVisibleState = true;
    bool crosshairTextureState = false;
    std::string aimingReticle, hitmarkerReticle, pickupReticle, swapReticle, noPickupReticle;
    std::string pickupTex;
    engine::Color reticleColor = engine::Color::white();
    engine::Color pickupReticleColor = engine::Color::white();
    engine::Color hitmarkerColor = engine::Color::white();
    bool raycastCrosshair = false;
    engine::Vector3 camCrosshairPos;
    engine::Vector3 crosshairPos;
    bool zoomBtnState = true;
    float zoomStopTime = 0;
    float zoomStart = -2;
    float zoomEnd = 0;
    bool zoomStartState = false;
    bool zoomEndState = false;
    float zoomDelay = 0.4f;
    engine::Handle<engine::Entity> SettingPanel;
    float delayInVantorRewarded = 0;
    /// Use input timing, started here and run by the use handling.
    float usePressTime = 0;
    float useReleaseTime = -8;

    // --- weapons: in-game vault and automatic firing ---------------------------------------
    engine::Handle<engine::Entity> VaultPanel;
    /// Shown for a weapon not owned: back to the vault, or on to the menu's store.
    engine::Handle<engine::Entity> UnEquipedPanel;
    /// The in-game automatic-firing switch.
    engine::Handle<engine::Toggle> AutomaticFiringToggle;

    // --- use, pickup and NPC commands ------------------------------------------------------
    /// The use input is held and its press has been stamped.
    bool useState = false;
    bool pressButtonUpState = false;
    /// What was under the reach ray when the use press began.
    engine::Handle<engine::Collider> objToPickup;
    /// The use input was up in the previous frame: a held use input acts once.
    bool pickUpBtnState = true;
    /// Metres the player reaches, extended by the walker's height mod.
    float reachDistance = 2.1f;
    /// Layers the crosshair, reach and command rays hit.
    engine::LayerMask rayMask = GameLayers::kPlayerRays;
    /// The reach ray's hit and the command ray's hit; a hit with no collider is a miss.
    engine::RaycastHit hit;
    engine::RaycastHit hit2;
    /// The NPC under the reach ray.
    engine::Handle<AI> AIComponent;
    float moveCommandedTime = 0;
    /// Show `swapReticle` when a weapon pickup would replace a carried weapon.
    bool useSwapReticle = true;
    engine::Handle<fw::NPCRegistry> NPCRegistryComponent;

    static void describe(engine::OperationTable& ops);
    void onWake() override;
    void onStart() override;
    void onFrame() override;
    void onLateFrame() override;

    // --- level status and outcome ----------------------------------------------------------
    void enemiesByLevel();
    void CurrentStatusOfGame();
    void MissionCompleteFunc() override;
    void GameOverFunc() override;
    void TimeStop();
    void PauseFunc();
    void ResumeFunc();
    void RestartFunc();
    void HomeFunc();
    void NextFunc();
    void RestartMap() override;

    // --- vitals ----------------------------------------------------------------------------
    void ApplyDamage(float damage, engine::Transform* attacker, bool isMeleeAttack) override;
    void HealPlayer(float healAmt, bool isHungryThirsty) override;
    void UpdateHunger(float hungerAmt) override;
    void UpdateThirst(float thirstAmt) override;
    void Die();
    /// Starts the waiting routine that keeps bullet time on for `duration` seconds.
    void ActivateBulletTime(float duration) override;

    // --- frame -----------------------------------------------------------------------------
    /// Opens the settings panel: the music stops and the level stands still until it closes.
    void SettingFunc();
    void BackSettingFunc();
    /// The in-game defaults: music and sound 0.8, sensitivity 4, automatic firing off.
    void DefaultSliderValues();
    void UpdateReticle(bool reticleType);
    void UpdateHitmarker();
    void UpdateHitTime() override;

    // --- weapons ---------------------------------------------------------------------------
    /// Opens the vault; the level stands still while it is open.
    void VaultFunc();
    /// Closes the vault and takes the chosen weapon into the hand. The argument is not used.
    void VaultPlayFunc(std::string Index);
    /// Chooses the weapon of a slot: highlighted and saved under "CurrentWeapon" at once, in
    /// hand only from `VaultPlayFunc` or the next level start.
    void EquipedWeaponsFunc(int Index);
    /// A weapon not owned was touched. The argument is not used.
    void UnEquipedWeaponsFunc(int Index);
    void UnEquipedPanelVaultPanelBackFunc();
    /// Leaves the level for the menu, which opens on its weapon store.
    void UnEquipedPanelVaultPanelPlayFunc();
    /// Applies the toggle: saves the choice, shows or hides the fire button, and switching on
    /// tunes the sniper or pistol in hand for firing by itself.
    void AutomaticFiringToggleFunc();
    /// Restores the saved automatic-firing choice (on when nothing is saved).
    void AutomaticFiringPlayerPref();

  private:
    /// Keeps `PlayerCoins` and its text on the balance, whoever pays into it.
    CoinBalance::Holder coinHolder_;
    // status half
    void showCoins(int figure);
    void pauseInputs();
    void backKey();
    void menuInput();
    void pauseInput();
    void playClick();
    void stopMusic();
    void playMusic();
    void loadGameplayAgain();
    // vitals half
    engine::Routine bulletTimeRoutine(float duration);
    void vitalsTicks();
    void bulletTimeTick();
    void regenerationTick();
    void hungerTick();
    void thirstTick();
    void showHealthValue();
    bool tryBlock(float& damage, engine::Transform* attacker, bool isMeleeAttack);
    void painFlash(engine::Color color);
    void painSound(float damage);
    void cameraKick(float damage);
    // frame half
    void separateLayers();
    void findCompanions();
    void removeRoot();
    void createOverlays();
    void createReadouts();
    void applySettingsPanel();
    void zoomDelayFromSights();
    void zoomState();
    void crosshairSizeTick();
    void crosshairVisibility();
    void crosshairAlpha();
    /// The alpha of the aiming reticle by the weapon pivot's states.
    float aimingAlpha() const;
    void placeCrosshair();
    /// The normalised screen point the crosshair heads for this frame.
    engine::Vector3 crosshairTarget();
    engine::Vector3 screenFraction(const engine::Camera& camera, engine::Vector3 world);
    engine::Vector3 pivotForward() const;
    void startLevelFade(bool fadeOut, float seconds);
    WeaponBehavior* currentWeapon() const;
    // weapons half
    void applyAutomaticFiring(bool on);
    void tuneWeaponInHandForAutomaticFiring();
    float now() const;
    float screenWidth() const;
    engine::Vector2 screenSize() const;
    // use half
    void useInput();
    void useStep(bool useHold, float now);
    bool busyForUse(float now) const;
    bool reachRay();
    void commandRay(bool useHold, float now);
    void backstabTest(engine::Entity& o);
    void usableObject(engine::Entity& o, float now);
    bool choosePickupTexture(engine::Entity& o);
    void npcOrNothing(engine::Entity& o, bool useHold);
    AI* npcOn(engine::Entity& o) const;
    engine::Vector3 lookDirection() const;
};
