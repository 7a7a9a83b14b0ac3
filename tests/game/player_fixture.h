/*
 * Builds a world holding a player rig, its panels, a tagged health text and two audio sources, for
 * tests to derive from. A test must call build before using p or healthText, which are null until
 * then.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/audio/audio_synth.h"
#include "game/player/fps_player.h"
#include "game/scenes/player_rig.h"
#include "game/game_world.h"
#include "game/player_panels.h"

namespace gametest {

/// The scene's player rig with the panels and texts its status half shows.
class PlayerFixture : public ::testing::Test {
protected:
    void build(int level = 0) {
        engine::Prefs::setInt("SelectLevel", level);
        // The batch lives until build returns, so it spans the creation and wiring of everything
        // below.
        engine::Runtime::WakeBatch batch(world.rt);
        rig = PlayerRig::build(world.rt, {0, 1, 0});
        p = rig.fps;
        addPlayerPanels(world.rt, *p);
        engine::Entity& health = world.rt.createEntity("Health");
        health.setTag("PlayerHealth");
        healthText = &health.addComponent<engine::Text>();
        engine::Entity& audio = world.rt.createEntity("Audio");
        auto quiet = [](engine::AudioSource& s) {
            s.playOnWake = false;
            s.clip = engine::AudioSynth::tone("sound", engine::Waveform::Sine, 220, 2);
        };
        p->SoundMusicAudioSource = {&audio.addComponentWith<engine::AudioSource>(quiet),
                                    &audio.addComponentWith<engine::AudioSource>(quiet)};
    }
    bool shown(const engine::Handle<engine::Entity>& panel) const { return panel->activeSelf(); }

    // Declared first and so destroyed last, the world outlives the rig and the plain pointers into
    // it.
    GameWorld world;
    PlayerRig rig;
    FPSPlayer* p = nullptr;
    engine::Text* healthText = nullptr;
};

}  // namespace gametest
