#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/object.h"
#include "engine/core/operation_table.h"

class WeaponBehavior;

/// The weapon in the hunter's hands, drawn in front of the first-person camera: shows one of
/// the seven weapon models, throws it back and up on each shot and lets it spring home, and
/// lights the muzzle flash (at a random roll) and the weapon with it for two frames. Sits on a child of the camera.
class WeaponViewModel : public engine::Component {
  public:
    /// Told of each shot with a muzzle: where it is (world), the way it points and the
    /// weapon's right (the window's smoke and spent cases).
    std::function<void(engine::Vector3 at, engine::Vector3 forward, engine::Vector3 right)> onShot;
    /// How fast the kick dies away (per second).
    static constexpr float kRecovery = 14;

    /// The weapon whose shots kick this model (none: only Kick() does). Each new shot time it
    /// records kicks once.
    engine::Handle<WeaponBehavior> shotsOf;

    static void describe(engine::OperationTable& ops);
    void onWake() override;
    void onFrame() override;

    /// Shows the weapon of that name (unknown names log an error and keep the current one);
    /// may be called before the component wakes.
    void ShowWeapon(std::string name);
    /// One shot: kick and flash.
    void Kick();

    const std::string& weapon() const { return weapon_; }
    /// 0 at rest, 1 right after a shot.
    float kick() const { return kick_; }
    bool flashVisible() const;

  private:
    void refresh();
    void place();
    void followShots();
    std::string weapon_;
    float kick_ = 0;
    /// Frames the flash stays lit: it shows in the two frames drawn after the shot, and lights
    /// the weapon for them.
    int flashFrames_ = 0;
    float flashRoll_ = 0;
    uint32_t flashSeed_ = 0x2545f491u;
    float lastShot_ = 0;
    bool shotSeen_ = false;
    engine::Handle<engine::Entity> flash_;
};
