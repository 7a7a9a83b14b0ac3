/*
 * Drives the camera's field of view, the mouse look's sway and speed, and the scope state from one
 * eased magnification. Each frame the step and its target are chosen first, then the magnification
 * moves toward the target, then breath and sway follow, and the camera is written last. The sway
 * depends on the breath state, and both depend on whether the scope is shown, so the order
 * matters.
 */
#include "game/player/scope_view.h"

#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/math/mathf.h"
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "framework/player/mouse_look.h"
#include "game/player/camera_control.h"
#include "game/player/fps_player.h"
#include "game/weapons/player_weapons.h"
#include "game/data/weapon_catalogue.h"

using engine::Mathf;

namespace {

constexpr float kDegToRad = 3.14159265f / 180.0f;
/// Share of the first step the zoom must have reached before the scope covers the view.
constexpr float kScopeShownAt = 0.8f;

// Null when the player has no weapons component or the current weapon is not a catalogue slot;
// callers treat that as no zoom.
const WeaponZoom* zoomInHand(const FPSPlayer& p) {
    const PlayerWeapons* w = p.PlayerWeaponsComponent.get();
    return w && WeaponCatalogue::isSlot(w->currentWeapon) ? &WeaponCatalogue::at(w->currentWeapon).zoom : nullptr;
}

}  // namespace

float ScopeView::fieldOfViewFor(float baseDegrees, float magnification) {
    const float m = std::max(magnification, 1e-3f);
    return 2 * std::atan(std::tan(baseDegrees * 0.5f * kDegToRad) / m) / kDegToRad;
}

void ScopeView::chooseStep(bool zoomed, float now) {
    const WeaponZoom* zoom = FPSPlayerComponent ? zoomInHand(*FPSPlayerComponent) : nullptr;
    const bool hasSecond = zoom && zoom->second > 0;
    // Runs only on the frame the sights come up, while step_ still holds the last aim's step.
    // Sights lowered at 10.0 s and raised at 10.2 s go from step 0 to 1; from step 1, or after a
    // longer pause, they start at 0.
    if (zoomed && !wasZoomed_) step_ = hasSecond && step_ == 0 && now - unzoomedAt_ < stepAgainTime ? 1 : 0;
    if (!zoomed && wasZoomed_) unzoomedAt_ = now;
    wasZoomed_ = zoomed;
    if (zoomed && hasSecond) {
        const auto* input = runtime().getSystem<engine::InputSystem>();
        const float wheel = input ? input->virtualInput().getAxis("Mouse Scroll Wheel") : 0.0f;
        if (wheel > 0) step_ = 1;
        if (wheel < 0) step_ = 0;
    }
    if (!hasSecond) step_ = 0;
    target_ = !zoomed || !zoom ? 1.0f : step_ == 1 ? zoom->second : zoom->first;
    // Tests last frame's magnification, because the easing runs after this. A first step of 4
    // shows the scope from 1 + 3 * 0.8 = 3.4 on.
    scopeShown_ = zoomed && zoom && zoom->scoped && magnification_ >= 1 + (zoom->first - 1) * kScopeShownAt;
}

void ScopeView::updateBreath(float dt) {
    const auto* input = runtime().getSystem<engine::InputSystem>();
    const bool wants = scopeShown_ && input && input->virtualInput().getButton("Sprint");
    if (wants && recovering_ <= 0 && heldFor_ < breathSeconds) {
        breathHeld_ = true;
        heldFor_ += dt;
        // A full hold starts the whole recovery here; the next frame falls through to the release
        // code below.
        if (heldFor_ >= breathSeconds) recovering_ = recoverSeconds;
        return;
    }
    // Letting go early costs a share of the recovery as long as the share of breath used.
    if (breathHeld_ && heldFor_ < breathSeconds) recovering_ = recoverSeconds * heldFor_ / breathSeconds;
    // Cleared only after the early-release test above, which needs both values: 1 s held of 4
    // costs 3 * 1 / 4 = 0.75 s.
    breathHeld_ = false;
    heldFor_ = 0;
    recovering_ = std::max(0.0f, recovering_ - dt);
}

void ScopeView::applySway(float now) {
    const float share = !scopeShown_ ? 0.0f : breathHeld_ ? heldSway : recovering_ > 0 ? windedSway : 1.0f;
    // Two slow, unrelated beats: the figure-of-eight drift of a rifle held off-hand.
    const float t = now * 6.2831853f;
    sway_ = engine::Vector2{std::sin(t * 0.23f) + 0.3f * std::sin(t * 0.61f + 1.3f),
                            0.7f * std::sin(t * 0.37f + 0.4f)} *
            (swayDegrees * share);
    if (FPSPlayerComponent && FPSPlayerComponent->MouseLookComponent) {
        fw::MouseLook& look = *FPSPlayerComponent->MouseLookComponent;
        look.sway = sway_;
        // At magnification 4 the look turns at a quarter speed; at 1 it is back to normal.
        look.lookScale = 1 / magnification_;
    }
}

void ScopeView::onFrame() {
    const float now = static_cast<float>(time().time);
    const float dt = time().unscaledDeltaTime;
    const FPSPlayer* p = FPSPlayerComponent.get();
    const bool thirdPerson = p && p->CameraControlComponent && p->CameraControlComponent->thirdPersonActive;
    // Third person counts as sights down, so the zoom eases out even while the player's flag stays
    // set.
    chooseStep(p && p->zoomed && !thirdPerson, now);
    // Eased in the logarithm, so every doubling of the zoom takes the same time.
    const float k = 1 - std::exp(-dt * 3 / std::max(easeTime, 1e-3f));
    // When dt equals easeTime, k is 1 - e^-3, about 0.95. Both logarithms need values above zero.
    magnification_ = std::exp(Mathf::lerp(std::log(magnification_), std::log(target_), k));
    // The easing only closes in on the target, so the last thousandth is snapped.
    if (std::abs(magnification_ - target_) < 1e-3f) magnification_ = target_;
    updateBreath(dt);
    applySway(now);
    if (auto* camera = entity().getComponent<engine::Camera>())
        camera->fieldOfView = fieldOfViewFor(baseFieldOfView, magnification_);
}
