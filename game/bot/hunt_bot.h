#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/math/vector3.h"
#include "engine/core/object.h"
#include "game/bot/bot_level_rules.h"
#include "game/bot/human_aim.h"

namespace engine {
class Entity;
class Runtime;
}  // namespace engine
namespace fw {
class MouseLook;
}
class CharacterDamage;
class InputDriver;
class PlayerWeapons;

/// A player that hunts by itself, through the inputs a person has: it confirms the briefing,
/// picks the nearest countable deer, walks the navmesh towards it with the view lifted off the
/// ground, and once it has a clean shot turns the view onto the deer and lets automatic firing
/// shoot. It keeps the level's rules (distance to deer, head shots, no shot that could meet an
/// animal that must not be shot). It only reads the scene; everything it does goes through the
/// input driver, once per frame before the frame runs.
class HuntBot {
  public:
    enum class Mode {
        /// Hunts until the level is won or lost.
        Hunt,
        /// Confirms the briefing and then does nothing.
        Idle,
        /// Hunts at a person's pace: it reacts late, turns at a person's rate, misses by a
        /// person's error and aims for the vitals.
        Human,
    };

    /// `seed` fixes the human pace's errors; the other modes draw nothing.
    explicit HuntBot(Mode mode, std::uint64_t seed = 1);

    /// This frame's inputs from what the scene shows now.
    void think(engine::Runtime& runtime, InputDriver& input);

  private:
    struct View;
    struct Shot;

    bool handlePanels(engine::Runtime& runtime, InputDriver& input);
    bool panelShown(engine::Runtime& runtime, size_t panel);
    void hunt(engine::Runtime& runtime, InputDriver& input, const View& view);
    void refreshDeer(engine::Runtime& runtime);
    engine::Entity* chooseTarget(engine::Vector3 from);
    const engine::Entity* nearestThreat(engine::Vector3 from, float within) const;
    bool clearShot(engine::Runtime& runtime, const View& view, const engine::Entity& target,
                   engine::Vector3 aim) const;
    void aimAt(InputDriver& input, const View& view, engine::Vector3 point);
    void lookTowards(InputDriver& input, const View& view, float yaw, float pitch);
    void fireByHand(InputDriver& input, const View& view, bool onTarget);
    engine::Vector3 aimPoint(const engine::Entity& target, const View& view, bool head) const;
    void walkTo(engine::Runtime& runtime, InputDriver& input, const View& view, engine::Vector3 goal);
    void walkAlong(InputDriver& input, const View& view, float yaw, bool sprint);
    void retreatFrom(InputDriver& input, const View& view, engine::Vector3 danger);
    void circle(InputDriver& input, const View& view, engine::Vector3 around);
    void rest(InputDriver& input);
    void trackProgress(const View& view, bool moving);

    Mode mode_;
    /// The human pace, in Human mode only.
    std::optional<HumanAim> human_;
    BotLevelRules rules_;
    // What the bot reads every frame, found once and again only when a handle reads as none.
    engine::Handle<engine::Entity> player_, camera_;
    engine::Handle<fw::MouseLook> look_;
    engine::Handle<PlayerWeapons> weapons_;
    /// The end panels, then the panels with a way out, as kEndPanels and kPanelExits list them.
    std::vector<engine::Handle<engine::Entity>> panels_;
    long long tick_ = 0;
    /// Frames the panel in the way has been shown.
    int panelTicks_ = 0;
    std::vector<engine::Handle<CharacterDamage>> deer_;
    long long deerTick_ = -1000;
    engine::Handle<engine::Entity> target_;
    long long targetTick_ = 0;
    /// When the chosen deer last changed.
    long long spottedTick_ = 0;
    std::vector<engine::Vector3> path_;
    size_t corner_ = 0;
    long long pathTick_ = -1000;
    engine::Vector3 pathGoal_;
    // Stuck walking: where the last check stood, and the sidestep under way.
    engine::Vector3 checkPosition_;
    long long checkTick_ = 0;
    int movingTicks_ = 0;
    int sidestepTicks_ = 0;
    int sidesteps_ = 0;
    // Firing once a pull: the rounds seen last frame and the frames the view stays off the deer.
    int lastBullets_ = -1;
    int releaseTicks_ = 0;
    /// Frames in shot range without a clear line.
    int blockedTicks_ = 0;
    /// Fire was held last frame (firing by hand).
    bool fireHeld_ = false;
};
