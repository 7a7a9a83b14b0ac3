// What a level sounds like, rendered offline: the mixer renders the gameplay scene's frames on
// the game clock into a recording (no sound device), and the tests measure it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "engine/audio/audio_measure.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/mix_recorder.h"
#include "engine/core/math/quaternion.h"
#include "engine/ui/button.h"
#include "game/audio/music_ducking.h"
#include "game/audio/sound_library.h"
#include "game/level/extra_work.h"
#include "game/data/weapon_catalogue.h"
#include "game/game_world.h"
#include "game/hunt_fixture.h"
#include "game/wildlife/character_damage.h"
#include "game/player/fps_player.h"
#include "game/scenes/gameplay_scene.h"
#include "game/weapons/input_control.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_behavior.h"
#include "game/wildlife/dear_controller_script.h"

using engine::AudioMeasure;
using engine::Prefs;
using engine::Vector3;

namespace {

// Level 0 with the pistol in hand, its briefing confirmed, the mix recorded from then on.
class SoundScenario : public ::testing::Test {
  protected:
    void start(float music, float sound) {
        Prefs::setFloat("MusicValue", music);
        Prefs::setFloat("SoundValue", sound);
        ASSERT_NO_FATAL_FAILURE(hunt.enter(world));
        player = hunt.player;
        weapons = hunt.weapons;
        stag = hunt.stag;
        stag->getComponent<CharacterDamage>()->hitPoints = 600;  // hit, not killed
        audio = world.rt.getSystem<engine::AudioSystem>();
        audio->setClock(engine::AudioSystem::Clock::FrameRendered);
        audio->mixer().setRecorder(&recorder);
    }
    WeaponBehavior& pistol() { return hunt.weapon(); }

    /// Stands the deer 4 m down the aim, side on, until the pistol fires; then steps it out of
    /// the aim. Returns the recording's frame the shot starts at.
    size_t shootTheDeer() {
        hunt.standDeerInTheAim(4, 1.1f, 0);
        const int clip = pistol().bulletsLeft;
        size_t trigger = recorder.frameCount();
        for (int i = 0; i < 30 && pistol().bulletsLeft == clip; ++i) {
            trigger = recorder.frameCount();
            world.frames(1);
        }
        EXPECT_EQ(pistol().bulletsLeft, clip - 1) << "one shot";
        const engine::Vector3 aside = engine::Vector3::cross(stag->transform().forward(), Vector3::up()) * 3;
        stag->transform().setPosition(stag->transform().position() + aside);
        return trigger;
    }
    /// The recording so far, both channels folded to one, -1..1.
    std::vector<float> mono() const {
        const std::vector<int16_t> s = recorder.samples();
        std::vector<float> out(s.size() / 2);
        for (size_t i = 0; i < out.size(); ++i) out[i] = 0.5f * (s[2 * i] + s[2 * i + 1]) / 32767.0f;
        return out;
    }
    int16_t loudestSample() const {
        int16_t m = 0;
        for (int16_t s : recorder.samples()) m = std::max<int16_t>(m, static_cast<int16_t>(std::abs(s)));
        return m;
    }
    static std::span<const float> seconds(const std::vector<float>& s, size_t from, float length) {
        const size_t n = static_cast<size_t>(length * 48000);
        return std::span<const float>(s).subspan(std::min(from, s.size()), std::min(n, s.size() - std::min(from, s.size())));
    }

    gametest::GameplayWorld world;
    gametest::Hunt hunt;
    engine::MixRecorder recorder{48000, 2};
    engine::AudioSystem* audio = nullptr;
    FPSPlayer* player = nullptr;
    PlayerWeapons* weapons = nullptr;
    engine::Entity* stag = nullptr;
};

}  // namespace

TEST_F(SoundScenario, APistolShotAtADeerCracksOverTheWoodsAndTheDeerSnortsAndRuns) {
    start(1, 1);
    world.seconds(0.1f);  // the woods alone
    const size_t trigger = shootTheDeer();
    world.seconds(0.9f);
    const std::vector<float> mix = mono();
    ASSERT_GE(mix.size(), static_cast<size_t>(48000 * 0.95f)) << "a second recorded";

    const float woods = AudioMeasure::rms(seconds(mix, 0, 0.1f));
    const float crack = AudioMeasure::peak(seconds(mix, trigger, 0.02f));
    EXPECT_GT(woods, 0.002f) << "the woods are heard";
    EXPECT_GT(crack, 12 * woods) << "the shot's transient stands well above the woods within 20 ms";
    EXPECT_LT(loudestSample(), 32767) << "nothing reaches full scale";

    auto* deer = stag->getComponent<DearControllerScript>();
    EXPECT_TRUE(deer->run) << "the hit deer runs";
    std::vector<engine::AudioSource*> sources = stag->getComponents<engine::AudioSource>();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_TRUE(sources[1]->isPlaying()) << "its hooves";
    // Its snort, grunt and gallop, 4 m away, over the shot's fading echo: still above the woods.
    EXPECT_GT(AudioMeasure::rms(seconds(mix, trigger + 24000, 0.4f)), 1.5f * woods);
}

namespace {

/// The median 50 ms RMS of the samples, in dB of full scale: the bed a sound stands over.
float medianWindowDb(std::span<const float> s) {
    std::vector<float> levels;
    for (size_t at = 0; at + 2400 <= s.size(); at += 2400) levels.push_back(AudioMeasure::rms(s.subspan(at, 2400)));
    std::nth_element(levels.begin(), levels.begin() + static_cast<std::ptrdiff_t>(levels.size() / 2), levels.end());
    return 20 * std::log10(levels[levels.size() / 2]);
}

}  // namespace

// At the settings' Default (both volumes 1) the music and the woods are the bed and the shot
// stands 18 dB over it: its loudest 50 ms against the median 50 ms of the second before it.
TEST_F(SoundScenario, AtDefaultVolumesAShotStandsEighteenDecibelsOverTheMusicAndTheWoods) {
    start(1, 1);
    ASSERT_TRUE(player->SoundMusicAudioSource[0]->isPlaying()) << "the level's music";
    world.seconds(1.0f);
    const size_t trigger = shootTheDeer();
    world.seconds(0.2f);
    const std::vector<float> mix = mono();
    float shot = 0;
    for (size_t at = trigger; at < trigger + 960; at += 48) shot = std::max(shot, AudioMeasure::rms(seconds(mix, at, 0.05f)));
    const float bed = medianWindowDb(seconds(mix, trigger - 48000, 1.0f));
    EXPECT_GT(bed, -40) << "the bed is heard";
    EXPECT_GE(20 * std::log10(shot) - bed, 18) << "bed " << bed << " dB";
    EXPECT_LE(AudioMeasure::peak(mix), engine::Mixer::kCeiling + 1e-3f);
}

// The music steps 6 dB back for a second after each shot and while the briefing is up, then
// comes back: the gain the mixer gives its voice, frame by frame.
TEST_F(SoundScenario, TheMusicDucksAfterAShotAndUnderTheBriefing) {
    start(1, 1);
    engine::AudioSource& music = *player->SoundMusicAudioSource[0];
    auto musicDb = [&] { return 20 * std::log10(audio->mainSettingsFor(music).gain); };
    EXPECT_NEAR(musicDb(), 0, 0.01f) << "not ducked before the shot";
    shootTheDeer();
    world.seconds(0.5f);
    EXPECT_NEAR(musicDb(), -6, 0.1f) << "half a second after the shot";
    world.seconds(0.9f + engine::AudioSystem::kDuckRelease);
    EXPECT_NEAR(musicDb(), 0, 0.01f) << "back once the second and the release are over";

    engine::Entity& briefing = *world.rt.findObjectsOfType<ExtraWork>(true).at(0)->MissionInfoPanel;
    briefing.setActive(true);
    world.seconds(3.0f);
    EXPECT_NEAR(musicDb(), -6, 0.1f) << "for as long as the briefing is shown";
    briefing.setActive(false);
    world.seconds(engine::AudioSystem::kDuckRelease + 0.1f);
    EXPECT_NEAR(musicDb(), 0, 0.01f);
}

// The firing component's sounds play at "MusicValue" on the weapon object's sources, which are
// at "SoundValue" (the switch sound's source excepted: it takes "MusicValue" at each switch).
// Everything else is muted here, so the mix is the weapon's alone.
struct VolumeCase {
    float music, sound;
};

class SoundVolumeScenario : public SoundScenario, public testing::WithParamInterface<VolumeCase> {};

TEST_P(SoundVolumeScenario, TheShotIsHeardAtMusicValueOnTheWeaponSourcesAtSoundValue) {
    const VolumeCase c = GetParam();
    start(c.music, c.sound);
    const std::vector<engine::AudioSource*> weaponSources =
        player->FPSWeaponObj->getComponentsInChildren<engine::AudioSource>(true);
    for (engine::AudioSource* s : weaponSources) {
        const bool switchSource = s == weapons->aSource.get();
        EXPECT_FLOAT_EQ(s->volume(), switchSource ? c.music : c.sound) << s->entity().name();
    }
    for (engine::AudioSource* s : world.rt.findObjectsOfType<engine::AudioSource>(true)) {
        if (std::find(weaponSources.begin(), weaponSources.end(), s) == weaponSources.end()) s->mute = true;
    }
    pistol().impactSounds.clips = {};
    world.seconds(0.1f);
    const size_t trigger = shootTheDeer();
    world.seconds(0.2f);
    const std::vector<float> mix = mono();
    EXPECT_LT(AudioMeasure::peak(seconds(mix, 0, 0.1f)), 1e-4f) << "all else is muted";
    const float shot = AudioMeasure::peak(seconds(mix, trigger, 0.02f));
    // The pistol's clip peaks at 0.9 (a little less once resampled to the mixer's rate); the
    // limiter's ceiling is just below.
    const float expected = std::min(engine::Mixer::kCeiling, 0.9f * c.music * c.sound);
    EXPECT_NEAR(shot, expected, 0.08f * expected + 0.002f);
}

INSTANTIATE_TEST_SUITE_P(Volumes, SoundVolumeScenario,
                         testing::Values(VolumeCase{1, 1}, VolumeCase{0, 1}, VolumeCase{1, 0}, VolumeCase{1, 0.5f},
                                         VolumeCase{0.5f, 1}),
                         [](const testing::TestParamInfo<VolumeCase>& info) {
                             return "music" + std::to_string(static_cast<int>(info.param.music * 10)) + "_sound" +
                                    std::to_string(static_cast<int>(info.param.sound * 10));
                         });

// Each weapon's shot, played through the mixer alone: no two share both their brightness
// (spectral centroid of the first 85 ms) and how long they ring.
TEST(WeaponShotSounds, EachOfTheSevenWeaponsSoundsItsOwn) {
    struct Shot {
        std::string_view weapon;
        float centroid, ring;
    };
    std::vector<Shot> shots;
    for (const WeaponEntry& w : WeaponCatalogue::kWeapons) {
        engine::Mixer mixer(48000, 1);
        mixer.start(SoundLibrary::shared()->clip(w.sounds.fire), {});
        std::vector<float> out(48000 * 3);
        mixer.render(out.data(), out.size());
        shots.push_back({w.name, AudioMeasure::spectralCentroid(out, 48000), AudioMeasure::ringSeconds(out, 48000)});
        EXPECT_GT(AudioMeasure::peak(out), 0.3f) << w.name;
    }
    for (size_t a = 0; a < shots.size(); ++a) {
        for (size_t b = a + 1; b < shots.size(); ++b) {
            const float brightness = std::abs(shots[a].centroid - shots[b].centroid) / std::max(shots[a].centroid, shots[b].centroid);
            const float ringing = std::abs(shots[a].ring - shots[b].ring) / std::max(shots[a].ring, shots[b].ring);
            EXPECT_TRUE(brightness > 0.1f || ringing > 0.2f)
                << shots[a].weapon << " (" << shots[a].centroid << " Hz, " << shots[a].ring << " s) and " << shots[b].weapon
                << " (" << shots[b].centroid << " Hz, " << shots[b].ring << " s) sound alike";
        }
    }
    const auto& sniper = shots[WeaponCatalogue::kSniperSlot];
    for (const Shot& s : shots) {
        if (s.weapon != sniper.weapon) {
            EXPECT_GT(sniper.ring, s.ring) << "the sniper's report rolls on longest";
        }
    }
    EXPECT_GT(shots[2].centroid, shots[1].centroid) << "the MP5 snaps brighter than the shotgun booms";
}
