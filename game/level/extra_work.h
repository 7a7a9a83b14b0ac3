#pragma once
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/operation_table.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/level_catalogue.h"

class HuntStanding;

/// The level set-up on the "ScriptManager" object: turns the gameplay scene into the level the
/// player chose (its level object, start marker, mission text and level number for the level
/// rules) and carries the buttons of the two briefing panels, which hold the game paused while
/// they are shown.
class ExtraWork : public engine::Behavior {
  public:
    /// The level music; it starts when the briefing is confirmed.
    engine::Handle<engine::AudioSource> SoundMusicAudioClip;
    /// Start markers and level objects, one per level index.
    std::vector<engine::Handle<engine::Entity>> playerPositions;
    std::vector<engine::Handle<engine::Entity>> levels;
    engine::Handle<engine::Entity> player;
    /// The running level's number for the level rules (the firing rules lower it to 1 once a
    /// once-per-level rule has fired).
    int LevelNo = kLevelNoBeforeStart;
    engine::Handle<HuntStanding> FPSPlayerInstance;
    /// The second briefing panel.
    engine::Handle<engine::Entity> MissionPanel;
    /// Set to 1 when the level is set up.
    float delaying = 0;
    /// The closeness warning of the level whose rules have one.
    engine::Handle<engine::Image> WarningPanel;
    /// The mission briefing: while it is shown the game stays paused.
    engine::Handle<engine::Entity> MissionInfoPanel;
    engine::Handle<engine::Text> missionText;

    static void describe(engine::OperationTable& ops);
    /// The running scene's level set-up: the one on the object tagged "ScriptManager", or none
    /// in a scene without one.
    static ExtraWork* running(engine::Runtime& rt);
    void onStart() override;
    void onFrame() override;

    void missionTextFunc();
    void Level1Func();
    void PlayFunc();
    void MissionStartFunc();
    void MissionPlayFunc();
    /// Kills the player once the countdown has run out, then switches the timer and itself off.
    void GameOverOnTimeFunc();
    /// Opens a web or store address; anything else is refused.
    void AdvertismentButtonDuringGameplay(std::string URL);
    /// Buttons of the level list that have nothing to do here.
    void Level3Func() {}
    void Level4Func() {}
    void Level5Func() {}
    void Level6Func() {}
    void Leve7Func() {}
    void Level8Func() {}
    void Level9Func() {}
    void ZombiesActivation(int) {}
};
