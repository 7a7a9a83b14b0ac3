#pragma once
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math/vector3.h"
#include "engine/core/object.h"

namespace engine {
class Entity;
class Text;
}  // namespace engine

/// Where a bullet struck an animal.
enum class ShotZone { Head, Neck, Body, Leg };

/// What the card after a kill tells.
struct ShotReport {
    float distance = 0;  ///< metres from the eye to the hit
    ShotZone zone = ShotZone::Body;
    std::string weapon;
    /// Coins the kill paid: an animal the level forbids, or a person, pays none.
    int coins = 0;
};

/// After each kill a short card in the corner: where the shot struck, how far it flew and with
/// which weapon, and by the reticle the coins it paid ("+10"; nothing for a kill that paid none).
/// It hides itself again after a few
/// seconds of real time and never touches the time scale.
class ShotCard : public engine::Behavior {
  public:
    engine::Handle<engine::Text> card;
    engine::Handle<engine::Text> reward;
    /// Seconds the card and the reward stay.
    float cardSeconds = 3;
    float rewardSeconds = 1.2f;

    /// Shows the card for a kill.
    void report(const ShotReport& shot);
    /// The card's text for a shot ("Head shot, 87 m\nSniper").
    static std::string describe(const ShotReport& shot);
    /// The zone's word ("Head", "Neck", "Body", "Leg").
    static std::string_view zoneName(ShotZone zone);
    /// The zone of a hit on an animal's hit box: its head or legs box by name; on the body
    /// box, the front of its top is the neck.
    static ShotZone zoneOf(const engine::Entity& hitBox, engine::Vector3 point);

    void onFrame() override;

  private:
    float cardLeft_ = 0, rewardLeft_ = 0;
};
