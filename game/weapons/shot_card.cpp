/*
 * Sorts a hit into a body zone and runs two timed on-screen texts for a kill. A report fills the
 * card, shows or hides the reward and sets both countdowns, and each frame runs them down on
 * unscaled time until the texts hide. A new report before then starts the countdowns afresh.
 */
#include "game/weapons/shot_card.h"

#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/number_format.h"
#include "engine/core/runtime.h"
#include "engine/ui/text.h"

namespace {

// Indexed by the value of `ShotZone`, so the order must match the enum's.
constexpr std::string_view kZoneNames[] = {"Head", "Neck", "Body", "Leg"};
/// In the body box's own metres from its middle: the front upper corner, where the neck joins.
constexpr engine::Vector3 kNeckFrom{0, 0.1f, 0.45f};

void show(const engine::Handle<engine::Text>& text, bool on) {
    if (text) text->entity().setActive(on);
}

}  // namespace

ShotZone ShotCard::zoneOf(const engine::Entity& hitBox, engine::Vector3 point) {
    if (hitBox.name() == "Head") return ShotZone::Head;
    if (hitBox.name() == "Legs") return ShotZone::Leg;
    const engine::Vector3 local = hitBox.transform().inverseTransformPoint(point);
    // Both bounds must be passed: local (0, 0.2, 0.5) is Neck, but (0, 0.05, 0.5) is Body, as 0.05
    // is not above 0.1.
    return local.z > kNeckFrom.z && local.y > kNeckFrom.y ? ShotZone::Neck : ShotZone::Body;
}

std::string_view ShotCard::zoneName(ShotZone zone) {
    return kZoneNames[static_cast<size_t>(zone)];
}

std::string ShotCard::describe(const ShotReport& shot) {
    return std::string(zoneName(shot.zone)) + " shot, " + std::to_string(static_cast<int>(std::lround(shot.distance))) +
           " m\n" + shot.weapon;
}

void ShotCard::report(const ShotReport& shot) {
    if (card) card->text = describe(shot);
    show(card, true);
    cardLeft_ = cardSeconds;
    const bool paid = shot.coins > 0;
    if (paid && reward) reward->text = std::string("+") + engine::NumberFormat::integer(shot.coins);
    show(reward, paid);
    rewardLeft_ = paid ? rewardSeconds : 0;
}

void ShotCard::onFrame() {
    const float dt = time().unscaledDeltaTime;
    // Zero means idle, so each text is hidden once, on the frame its time runs out.
    if (cardLeft_ > 0 && (cardLeft_ -= dt) <= 0) show(card, false);
    if (rewardLeft_ > 0 && (rewardLeft_ -= dt) <= 0) show(reward, false);
}
