// The vitals half of the player: damage, healing, hunger, thirst, death, bullet time and the
// per-frame ticks that drive them.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/entity.h"
#include "engine/core/math/mathf.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/runtime.h"
#include "framework/hud/level_fade.h"
#include "framework/hud/pain_fade.h"
#include "framework/player/fps_walker.h"
#include "game/player/camera_control.h"
#include "game/player/fps_player.h"
#include "game/player/hud_readouts.h"
#include "game/weapons/input_control.h"
#include "game/weapons/weapon_behavior.h"

namespace {

/// Hit, hunger and thirst points are shown as whole numbers, halves to the even neighbour.
int shown(float points) {
    return engine::Mathf::roundToInt(points);
}

/// Hunger and thirst warning colours: yellow above 65, red above 85.
engine::Color needColor(float points, engine::Color normal) {
    // Each limit still belongs to the calmer colour: 65 stays normal, 85 is yellow and 85.1 is
    // red.
    if (points <= 65) return normal;
    if (points <= 85) return engine::Color::yellow();
    return engine::Color::red();
}

/// The camera kick's random offsets avoid the small values that would barely move the view.
int kickOffset(int v) {
    if (v >= 1 && v <= 49) return 50;
    if (v >= -50 && v <= -1) return -50;
    return v;
}

// Shared by hunger and thirst: the member pointer `field` says which number of the read-out to
// write. The read-outs get the rounded value, while the colour is chosen from the exact one. The
// text is coloured only when `main` exists, because its normal colour is kept there.
template <class Readout, class Field>
void showNeed(const engine::Handle<Readout>& main, const std::vector<engine::Handle<Readout>>& copies,
              const engine::Handle<fw::ScreenText>& text, Field field, float value) {
    if (main) (*main).*field = static_cast<float>(shown(value));
    if (copies.size() > 1 && copies[1]) (*copies[1]).*field = static_cast<float>(shown(value));
    if (text && main) text->color = needColor(value, main->textColor);
}

}  // namespace

// The order matters. tryBlock comes first because it lowers `damage` in place and sets blockState,
// which the flash, the sound and the kick then read. The hit points fall before painSound, which
// picks its clip by what is left. Below 1 hit point the player counts as dead, so later hits
// return at the top and do not send "Die" again.
void FPSPlayer::ApplyDamage(float damage, engine::Transform* attacker, bool isMeleeAttack) {
    if (hitPoints < 1) {
        if (!showHpUnderZero) hitPoints = 0;
        return;
    }
    tryBlock(damage, attacker, isMeleeAttack);
    timeLastDamaged = now();
    if (!invulnerable) hitPoints -= damage;
    showHealthValue();
    if (!blockState) painFlash({PainColor.r, PainColor.g, PainColor.b, 2 * damage});
    painSound(damage);
    cameraKick(damage);
    if (WeaponBehavior* w = currentWeapon(); w && w->zoomIsBlock) {
        if (w->hitCancelsBlock) {
            zoomed = false;
        } else {
            blockState = false;
        }
    }
    if (hitPoints < 1) entity().sendMessage("Die");
}

// Returns true when the raised weapon takes the hit, and scales `damage` for the caller: with a
// blockDefenseAmt of 0.75, 40 becomes 10. Without an attacker nothing is blocked, which is the
// case for losses passed on by HealPlayer.
bool FPSPlayer::tryBlock(float& damage, engine::Transform* attacker, bool isMeleeAttack) {
    WeaponBehavior* w = currentWeapon();
    if (!attacker || !w || !w->zoomIsBlock || w->blockDefenseAmt <= 0 || !zoomed) return false;
    if (w->onlyBlockMelee && !isMeleeAttack) return false;
    if (now() <= w->shootStartTime + w->fireRate) return false;
    const engine::Vector3 toAttacker = (attacker->position() - transform().position()).normalized();
    // The dot product of two unit vectors is the cosine of the angle between them, so a larger
    // blockCoverage means a narrower guard. With 0.5 the attacker must stand within 60 degrees of
    // straight ahead.
    blockAngle = engine::Vector3::dot(toAttacker, transform().forward());
    if (blockAngle <= w->blockCoverage) return false;
    if (otherfx && w->blockSound) otherfx->playOneShot(w->blockSound, 1);
    if (blockParticles && mainCamTransform) {
        const engine::Transform& cam = mainCamTransform->transform();
        float distance = blockParticlesPos;
        if (CameraControlComponent) distance += CameraControlComponent->zoomDistance + CameraControlComponent->currentDistance;
        blockParticles->transform().setPosition(cam.position() + cam.forward() * distance);
    }
    blockState = true;
    damage *= 1 - w->blockDefenseAmt;
    return true;
}

void FPSPlayer::painFlash(engine::Color color) {
    if (!painFadeObj) return;
    painFadeColor = color;
    engine::Entity& flash = runtime().instantiate(*painFadeObj);
    flash.setActive(true);
    if (auto* fade = flash.getComponent<fw::PainFade>()) fade->startFade(painFadeColor, painTexture, 0.75f);
}

// Under water the drowning clip is chosen even for a blocked hit; otherwise a block makes no pain
// sound. ApplyDamage has already lowered hitPoints, so a hit of 7 that takes the player from 45 to
// 38 picks the big clip.
void FPSPlayer::painSound(float damage) {
    const bool underWater = FPSWalkerComponent && FPSWalkerComponent->holdingBreath;
    std::shared_ptr<const engine::AudioClip> clip;
    if (underWater) {
        clip = painDrown;
    } else if (!blockState && painBig && painLittle) {
        clip = damage > 30 || hitPoints < 40 ? painBig : painLittle;
    }
    if (!clip || now() <= gotHitTimer) return;
    if (otherfx) otherfx->playOneShot(clip);
    // The random gap keeps rapid hits from piling up their cries: until it has passed, further
    // hits are silent here.
    gotHitTimer = now() + runtime().random().range(0.5f, 0.75f);
}

// Turns the camera part of the way toward a randomly offset rotation, with k as the share. With a
// painScreenKickAmt of 10, 6 damage gives 0.06, and 30 damage gives 0.3, which is cut to 0.15.
void FPSPlayer::cameraKick(float damage) {
    if (!mainCamTransform || (CameraControlComponent && CameraControlComponent->thirdPersonActive)) return;
    engine::Transform& cam = mainCamTransform->transform();
    const float x = static_cast<float>(kickOffset(runtime().random().range(100, -100)));
    const float y = static_cast<float>(kickOffset(runtime().random().range(100, -100)));
    const engine::Quaternion kick = engine::Quaternion::euler(cam.localEulerAngles() - engine::Vector3(x, y, 0));
    WeaponBehavior* w = currentWeapon();
    float k = damage / (painScreenKickAmt * 10);
    if (zoomed && !(w && w->zoomIsBlock)) k /= 3;
    // A blocked hit gets a small fixed kick whatever its damage, so this replaces the value worked
    // out above.
    if (blockState) k = 0.025f;
    k = engine::Mathf::clamp(k, 0.0f, 0.15f);
    cam.setLocalRotation(engine::Quaternion::slerp(cam.localRotation(), kick, k));
}

void FPSPlayer::showHealthValue() {
    const int value = shown(hitPoints);
    if (HealthText) HealthText->healthGui = static_cast<float>(value);
    if (HealthText2.size() > 1 && HealthText2[1]) HealthText2[1]->healthGui = static_cast<float>(value);
    if (PlayerHealth) {
        if (auto* text = PlayerHealth->getComponent<engine::Text>()) text->text = std::to_string(value);
    }
    if (healthGuiText && HealthText) healthGuiText->color = HudReadouts::healthColor(hitPoints, HealthText->textColor);
}

// A negative amount goes one of two ways. An ordinary loss is passed to ApplyDamage with its sign
// turned; one flagged isHungryThirsty comes straight off the points, past blocking and
// invulnerability, and the caller must check for death. A gain stops at the maximum: 95 plus 10
// with a maximum of 100 gives 100.
void FPSPlayer::HealPlayer(float healAmt, bool isHungryThirsty) {
    if (hitPoints < 1) return;
    if (hitPoints + healAmt > maximumHitPoints) {
        hitPoints = maximumHitPoints;
    } else if (healAmt < 0 && !isHungryThirsty) {
        ApplyDamage(-healAmt, nullptr, false);
    } else {
        hitPoints += healAmt;
    }
    showHealthValue();
}

// A negative amount lowers the hunger. Each change restarts the interval that hungerTick waits
// for, so lowering the hunger also puts off the next point.
void FPSPlayer::UpdateHunger(float hungerAmt) {
    if (hitPoints < 1) return;
    hungerPoints = std::max(0.0f, std::min(maxHungerPoints, hungerPoints + hungerAmt));
    showNeed(HungerText, HungerText2, HungerGUIText, &fw::HungerReadout::hungerGui, hungerPoints);
    lastHungerTime = now();
}

void FPSPlayer::UpdateThirst(float thirstAmt) {
    if (hitPoints < 1) return;
    thirstPoints = std::max(0.0f, std::min(maxThirstPoints, thirstPoints + thirstAmt));
    showNeed(ThirstText, ThirstText2, ThirstGUIText, &fw::ThirstReadout::thirstGui, thirstPoints);
    lastThirstTime = now();
}

void FPSPlayer::Die() {
    // With the flag cleared, bulletTimeTick eases the time scale back toward 1.
    bulletTimeActive = false;
    const bool drowning = FPSWalkerComponent && FPSWalkerComponent->drowning;
    if (otherfx) {
        if (auto clip = drowning ? dieDrown : die) otherfx->playOneShot(clip, 1);
    }
    if (FPSWalkerComponent) {
        FPSWalkerComponent->inputX = 0;
        FPSWalkerComponent->inputY = 0;
        FPSWalkerComponent->cancelSprint = true;
    }
    startLevelFade(true, 1);
    invoke("GameOverFunc", 3);
}

void FPSPlayer::ActivateBulletTime(float duration) {
    startRoutine(bulletTimeRoutine(duration));
}

// Only holds the flag; bulletTimeTick does the slowing. A call while bullet time is already on
// ends at once and does not extend it. The end is checked every 0.1, so it can come slightly late.
engine::Routine FPSPlayer::bulletTimeRoutine(float duration) {
    if (bulletTimeActive) co_return;
    bulletTimeActive = true;
    const float start = now();
    while (now() <= start + duration) co_await engine::WaitSeconds{0.1f};
    bulletTimeActive = false;
}

void FPSPlayer::vitalsTicks() {
    regenerationTick();
    hungerTick();
    thirstTick();
}

// Follows bulletTimeActive whether the button, the routine or Die changed it. bullettimefxstate
// remembers that the entry was handled, so the entry and exit sounds play once per change and not
// every frame.
void FPSPlayer::bulletTimeTick() {
    if (!allowBulletTime) return;
    fw::FPSWalker* walker = FPSWalkerComponent.get();
    if (InputComponent && InputComponent->bulletTimePress) {
        if (bulletTimeActive) {
            if (walker) walker->moveSpeedMult = 1;
            bulletTimeActive = false;
        } else {
            if (walker) walker->moveSpeedMult = std::max(1.0f, sloMoMoveSpeed);
            bulletTimeActive = true;
        }
    }
    const float scale = time().timeScale;
    if (otherfx) otherfx->pitch = scale;
    if (hitmarkfx) hitmarkfx->pitch = scale;
    // A time scale of 0 is a pause, such as VaultFunc sets; going on would move it toward 1 and
    // end the pause.
    if (scale <= 0 || restarting) return;
    // The physics step shrinks with the time scale, so the steps per real second stay the same:
    // 0.02 at a scale of 0.25 becomes 0.005.
    runtime().time().fixedDeltaTime = initialFixedTime * scale;
    const float step = 3 * time().deltaTime;
    if (bulletTimeActive) {
        if (!bullettimefxstate) {
            if (otherfx && enterBulletTimeFx) otherfx->playOneShot(enterBulletTimeFx);
            bullettimefxstate = true;
        }
        runtime().setTimeScale(engine::Mathf::moveTowards(scale, bulletTimeSpeed, step));
        return;
    }
    if (bullettimefxstate) {
        if (otherfx && exitBulletTimeFx) otherfx->playOneShot(exitBulletTimeFx);
        if (walker) walker->moveSpeedMult = 1;
        bullettimefxstate = false;
    }
    // Close to normal speed the scale snaps to exactly 1: 0.96 becomes 1, while 0.5 moves by one
    // step.
    runtime().setTimeScale(1 - std::fabs(scale) > 0.05f ? engine::Mathf::moveTowards(scale, 1, step) : 1);
}

void FPSPlayer::regenerationTick() {
    if (regenerateHealth && hitPoints < maxRegenHealth && now() > timeLastDamaged + healthRegenDelay) {
        HealPlayer(healthRegenRate * time().deltaTime, false);
    }
}

void FPSPlayer::hungerTick() {
    if (!usePlayerHunger) {
        if (hungerGuiObjInstance) hungerGuiObjInstance->setActive(false);
        return;
    }
    if (hungerGuiObjInstance) hungerGuiObjInstance->setActive(true);
    if (now() > lastHungerTime + hungerInterval) UpdateHunger(1);
    // The exact comparison works because UpdateHunger assigns maxHungerPoints itself once the sum
    // goes past it.
    if (hungerPoints == maxHungerPoints && now() > lastStarveTime + starveInterval && hitPoints > 0) {
        // The amount is added to the hit points, so it has to be negative to hurt. This route
        // bypasses ApplyDamage, hence the check for death below.
        HealPlayer(starveDmgAmt, true);
        painFlash(PainColor);
        if (hitPoints < 1) entity().sendMessage("Die");
        timeLastDamaged = now();
        lastStarveTime = now();
    }
}

void FPSPlayer::thirstTick() {
    if (!usePlayerThirst) {
        if (thirstGuiObjInstance) thirstGuiObjInstance->setActive(false);
        return;
    }
    if (thirstGuiObjInstance) thirstGuiObjInstance->setActive(true);
    if (now() > lastThirstTime + thirstInterval) UpdateThirst(1);
    if (thirstPoints == maxThirstPoints && now() > lastThirstDmgTime + thirstDmgInterval && hitPoints > 0) {
        HealPlayer(thirstDmgAmt, true);
        painFlash(PainColor);
        if (hitPoints < 1) Die();
        // Thirst damage also restarts the delay before health regenerates.
        timeLastDamaged = now();
        lastThirstDmgTime = now();
    }
}
