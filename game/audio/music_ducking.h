#pragma once
#include <functional>

#include "engine/core/component.h"

/// Keeps the level's music under what the player must hear: the music bus ducks by kDepth for
/// kShotHold seconds after each of the player's shots, and for as long as a briefing is shown.
/// The music's own volume stays the saved "MusicValue"; this only moves the bus it plays on.
class MusicDucking : public engine::Behavior {
  public:
    /// The bus the level's music plays on.
    static constexpr int kMusicBus = 2;
    /// The ducked gain: about 6 dB down.
    static constexpr float kDepth = 0.5f;
    /// Seconds the music stays down after a shot, before it climbs back.
    static constexpr float kShotHold = 1.0f;

    /// The game time of the player's latest shot (any value before the first): a new value is
    /// a new shot. Unset: shots never duck.
    std::function<float()> lastShotTime;
    /// True while a briefing is on screen. Unset: never.
    std::function<bool()> briefingShown;

    void onStart() override;
    void onLateFrame() override;

  private:
    float shotSeen_ = 0;
};
