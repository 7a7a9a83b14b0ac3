#include "game/player/camera_control.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/anim/clip_player.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/math/mathf.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "framework/camera/gun_sway.h"
#include "framework/camera/visible_body.h"
#include "framework/player/fps_walker.h"
#include "framework/player/ironsights.h"
#include "framework/player/mouse_look.h"
#include "framework/player/world_recenter.h"
#include "game/player/fps_player.h"
#include "game/weapons/input_control.h"
#include "game/weapons/player_weapons.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace {

/// A toggle released sooner than this after its press is a tap; held longer it orbits.
constexpr float kTapTime = 0.2f;
/// Camera clips animate their turn rates in degrees per 1/75 s.
constexpr float kClipRate = 75;
/// After a scripted move the eye follows without easing and the weapon skips the landing dip.
constexpr float kScriptMoveTime = 0.75f;
/// Share of the frame scale during which a world shift is followed at once.
constexpr float kRecenterSnapTime = 0.1f;
/// Smoothing time while the player rides on something (a platform, a vehicle): nearly none,
/// or the eye would trail the ride.
constexpr float kCarriedSmoothTime = 0.01f;
/// The first second of a level rolls the view to level fast, whatever the start pose was.
constexpr float kLoadReturnSpeed = 32;
constexpr float kLevelSettleTime = 1;
/// Degrees of roll per unit of lean, scaled like the other roll terms.
constexpr float kLeanRoll = 3;
/// Rates of the orbit: distance easing, turn (per 1/60 s) and offset easing.
constexpr float kDistanceEase = 9;
constexpr float kTurnEase = 0.35f * 60;
constexpr float kOffsetEase = 6;
/// The line-of-sight origin sits this share of the offset height above the orbit centre.
constexpr float kSightHeightShare = 1.25f;
/// A new obstacle pulls the camera in at once to within this distance of its goal.
constexpr float kPullInMargin = 0.5f;
constexpr float kPullSmoothTime = 0.15f;
constexpr float kSwitchBackSmoothTime = 0.075f;
/// The way back to first person ends this much farther out than its goal distance.
constexpr float kSwitchBackEndMargin = 0.2f;
/// Third person begins this much nearer than the switch distance (farther while sprinting, so
/// the camera starts in front of a running player and swings behind).
constexpr float kEnterShortfall = 0.2f;
constexpr float kEnterShortfallSprinting = 1;
/// Falls shorter than this count as standing for the landing dip.
constexpr float kLandedFall = 1.25f;
/// The weapon drops by this fraction of the dip (less while aiming down the sights).
constexpr float kGunDownScale = 96;
constexpr float kGunDownScaleZoomed = 192;

float signedYaw(const engine::Transform& t) {
    return Mathf::deltaAngle(0, t.eulerAngles().y);
}

}  // namespace

void CameraControl::onStart() {
    if (const CameraControl* main = runtime().findObjectOfType<CameraControl>(); main && main->playerObj) {
        playerObj = main->playerObj;
    }
    if (playerObj) {
        FPSPlayerComponent = playerObj->getComponent<FPSPlayer>();
        FPSWalkerComponent = playerObj->getComponent<fw::FPSWalker>();
        IronsightsComponent = playerObj->getComponent<fw::Ironsights>();
        InputComponent = playerObj->getComponent<InputControl>();
        WorldRecenterComponent = playerObj->getComponent<fw::WorldRecenter>();
    }
    // The player takes its weapon object from the camera when it starts first; only a reference
    // of its own may replace the one the scene gave the camera.
    if (FPSPlayerComponent && FPSPlayerComponent->weaponObj) weaponObj = FPSPlayerComponent->weaponObj;
    if (engine::Transform* parent = transform().parent()) {
        MouseLookComponent = parent->entity().getComponent<fw::MouseLook>();
    }
    if (weaponObj) GunSwayComponent = weaponObj->getComponent<fw::GunSway>();
    if (FPSWalkerComponent && FPSWalkerComponent->visibleBodyObj) {
        VisibleBodyComponent = FPSWalkerComponent->visibleBodyObj->getComponent<fw::VisibleBody>();
    }
    AnimationComponent = entity().getComponent<engine::ClipPlayer>();
    zoomDistance = 0;
    currentDistance = 0;
    offsetAmt = offset;

    std::string missing;
    for (const auto& [name, present] : neighbours()) {
        if (!present) missing += std::string(missing.empty() ? "" : ", ") + name;
    }
    if (!missing.empty()) {
        engine::Log::error("'" + entity().name() + "': the camera stays put without its " + missing);
    }
}

std::array<std::pair<const char*, bool>, 10> CameraControl::neighbours() const {
    return {{{"player object", bool(playerObj)},
             {"player component", bool(FPSPlayerComponent)},
             {"walker", bool(FPSWalkerComponent)},
             {"sights", bool(IronsightsComponent)},
             {"input reader", bool(InputComponent)},
             {"mouse look on the camera parent", bool(MouseLookComponent)},
             {"weapon object", bool(weaponObj)},
             {"gun sway on the weapon", bool(GunSwayComponent)},
             {"visible body", bool(VisibleBodyComponent)},
             {"clip player", bool(AnimationComponent)}}};
}

bool CameraControl::neighboursPresent() const {
    const auto all = neighbours();
    return std::all_of(all.begin(), all.end(), [](const auto& n) { return n.second; });
}

void CameraControl::onFrame() {
    if (!neighboursPresent()) return;
    const engine::Time& t = time();
    const float now = static_cast<float>(t.time);
    // Paused, or the very first frame: the view holds still.
    if (t.timeScale > 0 && t.deltaTime > 0 && t.smoothDeltaTime > 0 && now > 0) {
        toggleInput(now);
        if (!AnimationComponent->isPlaying()) CameraYawAmt = CameraPitchAmt = CameraRollAmt = 0;
        follow(now);
        if (thirdPersonActive) {
            thirdPerson(now);
        } else {
            firstPerson(now);
        }
    }
    landingDip(now);
}

float CameraControl::ClampAngle(float angle, float min, float max) {
    return Mathf::clamp(std::fmod(angle, 360.0f), min, max);
}

float CameraControl::AdjustLineOfSight(Vector3 target, Vector3 toward) {
    auto* physics = runtime().getSystem<engine::PhysicsWorld>();
    if (!physics) return 0;
    // Triggers mark areas, not walls: they never pull the camera in.
    const auto hit = physics->sphereCast(target, sphereSizeTpCol, toward, zoomDistance, clipMask, false);
    return hit ? hit->distance - zoomDistance + rayTestPadding : 0;
}

// --- input and following ------------------------------------------------------------------

void CameraControl::toggleInput(float now) {
    if (!allowThirdPerson) return;
    const InputControl& input = *InputComponent;
    if (input.toggleCameraDown) {
        tpPressTime = now;
        tpPressState = false;
        // A press in first person leaves at once; its release must not bring the view back.
        if (!thirdPersonActive) {
            thirdPersonActive = true;
            tpPressState = true;
        }
    }
    if (input.toggleCameraHold) {
        if (now > tpPressTime + kTapTime) rotating = true;
        return;
    }
    if (now < tpPressTime + kTapTime && !tpPressState) {
        if (!thirdPersonActive) {
            thirdPersonActive = true;
        } else if (!tpSwitching) {
            tpSwitching = true;
        }
    }
    rotating = false;
    if (idleRotating) rotated = false;
    tpPressState = true;
}

void CameraControl::follow(float now) {
    const engine::Transform& body = player();
    targetPos = body.position();
    if (!thirdPersonActive) targetPos += body.right() * FPSWalkerComponent->leanPos;
    const float smoothTime = smoothingTime(now);
    tempLerpPos = Vector3::smoothDamp(tempLerpPos, targetPos, dampVel, smoothTime, Mathf::kInfinity,
                                      time().smoothDeltaTime);
    camPos = tempLerpPos;
    // The vertical bob (and the eye height in it) is along the world's up, not the body's.
    if (!thirdPersonActive) camPos += body.right() * dampOriginX + Vector3{0, dampOriginY, 0};
}

float CameraControl::smoothingTime(float now) {
    if (WorldRecenterComponent &&
        now < WorldRecenterComponent->lastRecenterTime + kRecenterSnapTime * time().timeScale) {
        tempLerpPos = player().position();
        return lerpSpeedAmt;
    }
    if (now < movingTime + kScriptMoveTime) {
        lerpSpeedAmt = 0;
        return 0;
    }
    const float goal = playerWhereItBelongs() ? camSmoothSpeed : kCarriedSmoothTime;
    lerpSpeedAmt = Mathf::moveTowards(lerpSpeedAmt, goal, time().deltaTime);
    return lerpSpeedAmt;
}

bool CameraControl::playerWhereItBelongs() const {
    const engine::Transform* parent = player().parent();
    if (FPSPlayerComponent->removePrefabRoot) return parent == nullptr;
    return parent && FPSWalkerComponent->mainObj == &parent->entity();
}

// --- first person -------------------------------------------------------------------------

void CameraControl::firstPerson(float now) {
    if (tpState) restoreFirstPerson(now);
    cameraParent().setPosition(camPos);
    transform().setPosition(camPos);
    MouseLookComponent->thirdPerson = false;

    const fw::Ironsights& sights = *IronsightsComponent;
    if (time().timeSinceLevelLoad() < kLevelSettleTime) {
        returnSpeedAmt = kLoadReturnSpeed;
    } else {
        returnSpeedAmt = viewUnderwater ? sights.swimRollReturnSpeed : sights.rollReturnSpeed;
    }
    rollFactors();

    const float dt = time().deltaTime;
    transform().setLocalRotation(
        Quaternion::slerp(transform().localRotation(), Quaternion::identity(), dt * returnSpeedAmt));
    const fw::FPSWalker& walker = *FPSWalkerComponent;
    const float roll = kLeanRoll * walker.leanAmt + walker.inputX * rollAmt + sights.sideOffset * lookRollAmt;
    const Vector3 e = transform().localEulerAngles();
    tempCamAngles =
        Quaternion::euler(e.x - bobAngles.x + CameraPitchAmt * dt * kClipRate,
                          e.y + bobAngles.y + CameraYawAmt * dt * kClipRate,
                          e.z - bobAngles.z + CameraRollAmt * dt * kClipRate - roll * dt * returnSpeedAmt);
    transform().setLocalRotation(tempCamAngles);
}

void CameraControl::restoreFirstPerson(float now) {
    fw::MouseLook& look = *MouseLookComponent;
    look.playerMovedTime = now;
    look.setEnabled(false);
    cameraParent().setRotation(Quaternion::euler(-vertical, horizontal, 0));
    transform().setRotation(cameraParent().rotation());
    look.setEnabled(true);
    look.yaw = horizontal;
    look.pitch = vertical;
    look.horizontalDelta = 0;
    look.recoilX = 0;
    look.recoilY = 0;
    look.originalRotation = look.yawRotation = look.pitchRotation = Quaternion::identity();
    fw::GunSway& sway = *GunSwayComponent;
    sway.setEnabled(true);
    sway.localRaise = 0;
    sway.localSide = 0;
    VisibleBodyComponent->ShowFirstPersonBody();
    tpState = false;
}

void CameraControl::rollFactors() {
    const fw::Ironsights& sights = *IronsightsComponent;
    const float slowMotion = 1 - time().timeScale;
    if (FPSWalkerComponent->sprintActive) {
        rollAmt = sights.sprintStrafeRoll;
        lookRollAmt = slowMotion * -1000 * sights.bulletTimeLookRoll;
        return;
    }
    rollAmt = sights.walkStrafeRoll;
    if (viewUnderwater) {
        lookRollAmt = sights.swimLookRoll * -100;
    } else if (time().timeScale < 1) {
        lookRollAmt = slowMotion * -500 * sights.bulletTimeLookRoll;
    } else {
        lookRollAmt = sights.lookRoll * -100;
    }
}

// --- third person -------------------------------------------------------------------------

void CameraControl::thirdPerson(float now) {
    if (!tpState) enterThirdPerson(now);
    weaponObj->transform().setRotation(transform().rotation());
    MouseLookComponent->thirdPerson = true;

    const fw::MouseLook& look = *MouseLookComponent;
    vertical = ClampAngle(look.pitch + look.recoilY, verticalMin, verticalMax);
    horizontal = ClampAngle(look.yaw, -360, 360);
    const float sdt = time().smoothDeltaTime;
    smoothedDistance = Mathf::lerp(smoothedDistance, zoomDistance, sdt * kDistanceEase);
    targetPos2 = camPos + player().up() * (offsetAmt.y * kSightHeightShare);
    // Divided by the time scale so the orbit turns as fast in slow motion.
    camRotation = Quaternion::slerp(camRotation, Quaternion::euler(-vertical, horizontal, 0),
                                    sdt * kTurnEase / time().timeScale);
    if (smoothedDistance != 0) direction = camRotation * Vector3{-offsetAmt.x / smoothedDistance, 0, -1};
    if (tpSwitching) {
        switchBack();
    } else {
        keepInSight();
    }
    placeThirdPerson(now);
}

void CameraControl::enterThirdPerson(float now) {
    fw::MouseLook& look = *MouseLookComponent;
    look.playerMovedTime = now;
    look.yaw = signedYaw(cameraParent());
    camRotation = cameraParent().rotation();
    currentDistance = 0;
    zoomDistance = maxZoom * 0.5f;
    smoothedDistance = tpModeSwitchZoomDist -
                       (FPSWalkerComponent->sprintActive ? kEnterShortfallSprinting : kEnterShortfall);
    GunSwayComponent->setEnabled(false);
    // The orbiting view shows the whole body and its weapon.
    VisibleBodyComponent->ShowThirdPersonBody();
    tpState = true;
}

void CameraControl::switchBack() {
    const float ease = time().smoothDeltaTime * kOffsetEase;
    offsetAmt = {Mathf::lerp(offsetAmt.x, 0, ease), Mathf::lerp(offsetAmt.y, fpZoomHeadHeight, ease)};
    zoomDistance = tpModeSwitchZoomDist;
    currentDistance = Mathf::smoothDamp(currentDistance, 0, distanceVelocity, kSwitchBackSmoothTime,
                                        Mathf::kInfinity, time().deltaTime);
    if (smoothedDistance < tpModeSwitchZoomDist + kSwitchBackEndMargin) {
        smoothedDistance = targetDistance = currentDistance = zoomDistance = 0;
        thirdPersonActive = false;
        tpSwitching = false;
    }
}

void CameraControl::keepInSight() {
    targetDistance = AdjustLineOfSight(targetPos2, direction);
    const float eased = Mathf::smoothDamp(currentDistance, targetDistance, distanceVelocity, kPullSmoothTime,
                                          Mathf::kInfinity, time().deltaTime);
    currentDistance = std::min(targetDistance + kPullInMargin, eased);
    const float ease = time().smoothDeltaTime * kOffsetEase;
    offsetAmt = {Mathf::lerp(offsetAmt.x, offset.x, ease), Mathf::lerp(offsetAmt.y, offset.y, ease)};
    const auto* input = runtime().getSystem<engine::InputSystem>();
    const float scroll = input ? input->virtualInput().getAxis("Mouse Scroll Wheel") : 0.0f;
    zoomDistance = Mathf::clamp(zoomDistance - 5 * scroll, minZoom, maxZoom);
}

bool CameraControl::activePlacement() const {
    if (rotating) return false;
    const InputControl& input = *InputComponent;
    const PlayerWeapons* weapons = FPSPlayerComponent->PlayerWeaponsComponent.get();
    return input.moveX != 0 || input.moveY != 0 || input.fireHold || input.grenadeHold ||
           (weapons && weapons->offhandThrowActive) || FPSPlayerComponent->zoomed;
}

void CameraControl::placeThirdPerson(float now) {
    engine::Transform& parent = cameraParent();
    fw::MouseLook& look = *MouseLookComponent;
    engine::Transform* placed = &transform();
    if (activePlacement()) {
        // Acting: the body turns with the view, so the camera parent carries the orbit.
        if (!angleState) {
            if (rotated) {
                look.yaw = signedYaw(parent);
                rotated = false;
            }
            transform().setPositionAndRotation(parent.position(), parent.rotation());
            VisibleBodyComponent->camModeSwitchedTime = now;
            angleState = true;
        }
        idleRotating = false;
        look.idleOrbit = false;
        parent.setRotation(camRotation);
        placed = &parent;
    } else {
        // Idle or orbiting: the camera circles on its own and the body keeps its facing.
        if (angleState) {
            parent.setRotation(transform().rotation());
            angleState = false;
        }
        const InputControl& input = *InputComponent;
        if (rotating && (input.moveX != 0 || input.moveY != 0)) {
            rotated = true;
            idleRotating = false;
        } else {
            idleRotating = true;
        }
        look.idleOrbit = true;
        transform().setRotation(camRotation);
    }
    placed->setPosition(camPos + direction * (currentDistance + smoothedDistance) +
                        player().up() * offsetAmt.y);
    if (!FPSWalkerComponent->moving()) {
        IronsightsComponent->sideOffset = 0;
        IronsightsComponent->raiseOffset = 0;
    }
}

// --- landing ------------------------------------------------------------------------------

void CameraControl::landingDip(float now) {
    const fw::FPSWalker& walker = *FPSWalkerComponent;
    landElapsedTime = now - landStartTime;
    if (walker.fallingDistance < kLandedFall && !walker.jumping) {
        if (!landState) {
            landStartTime = now;
            landState = true;
        }
    } else if (landState && landElapsedTime >= landTime) {
        landState = false;
    }
    const float step = landAmt * time().deltaTime;
    if (landElapsedTime >= landTime) {
        landValue = 0;
    } else if (landElapsedTime <= landTime * 0.5f) {
        landValue -= step;
    } else {
        // Back up for the second half, but never past rest: when the frames do not split the dip
        // evenly (slow phones above all) the way up has more frames than the way down.
        landValue = std::min(0.0f, landValue + step);
    }
    gunDown = landValue / (FPSPlayerComponent->zoomed ? kGunDownScaleZoomed : kGunDownScale);
    IronsightsComponent->jumpOffset = now > movingTime + kScriptMoveTime ? gunDown : 0;
}

engine::Transform& CameraControl::player() const {
    return playerObj->transform();
}

engine::Transform& CameraControl::cameraParent() const {
    return MouseLookComponent->transform();
}
