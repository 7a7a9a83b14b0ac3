/*
 * Checks AudioSource components through a Runtime with an AudioSystem, both by their reported
 * state and by the samples the mixer puts out. Clips hold one constant value, so volume, distance
 * and pan can be read directly from a single sample. A test changes a source or the listener, lets
 * rt.step pass the new settings to the voices, then renders a frame or asks for time and
 * isPlaying. The first fixture is mono and has no listener unless a test adds one; AudioSpaceTest
 * is stereo with a listener at the origin, for panning and travel delay.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "test_names.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// At 1000 samples per second one audio frame is 1 ms, so a 0.5 s clip has 500 frames.
constexpr int kRate = 1000;

std::shared_ptr<const AudioClip> level(float value, float seconds) {
    auto frames = static_cast<size_t>(seconds * kRate);
    return std::make_shared<const AudioClip>("level", kRate, 1, std::vector<float>(frames, value));
}

class AudioSourceTest : public ::testing::Test {
  protected:
    AudioSourceTest() : audio(rt.addSystem(std::make_unique<AudioSystem>(kRate, 1))) {}

    // playOnWake is set inside the callback because the source may start its clip as soon as it is
    // added: PlayOnWakePlaysWhenEnabled expects sound straight after this returns. Other tests
    // keep it false and call play themselves.
    AudioSource& source(std::shared_ptr<const AudioClip> clip, bool playOnWake = false) {
        return rt.createEntity("speaker").addComponentWith<AudioSource>([&](AudioSource& s) {
            s.clip = std::move(clip);
            s.playOnWake = playOnWake;
        });
    }
    // Renders one mono frame, which also moves the playing voices on by 1 ms. Changes to a source
    // that is already playing need an rt.step before this call to be heard.
    float firstSample() {
        float out = 0;
        audio.mixer().render(&out, 1);
        return out;
    }

    // Must be declared before audio, which refers to a system owned by this Runtime and is
    // initialised from it.
    Runtime rt;
    AudioSystem& audio;
};

}  // namespace

TEST_F(AudioSourceTest, APlayedClipEndsWithTimeAndIsPlayingTurnsFalse) {
    AudioSource& s = source(level(0.5f, 0.5f));
    s.play();
    EXPECT_TRUE(s.isPlaying());
    rt.run(0.45f, kFrame);
    EXPECT_TRUE(s.isPlaying());
    // The tolerance of 0.02 s leaves room for a little more than one frame of 1/60 s.
    EXPECT_NEAR(s.time(), 0.45f, 0.02f);
    rt.run(0.1f, kFrame);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, SoundRunsOnUnscaledTimeSoPausedGamesKeepTheirMusic) {
    AudioSource& s = source(level(0.5f, 10));
    s.play();
    rt.setTimeScale(0);
    rt.run(1.0f, kFrame);
    EXPECT_NEAR(s.time(), 1.0f, 0.02f);
}

TEST_F(AudioSourceTest, PitchTwoHalvesTheClipsDuration) {
    AudioSource& fast = source(level(0.5f, 1));
    AudioSource& normal = source(level(0.5f, 1));
    fast.pitch = 2;
    fast.play();
    normal.play();
    // At pitch 2 the 1 s clip lasts 0.5 s, so 0.55 s is past its end but well within the normal
    // one.
    rt.run(0.55f, kFrame);
    EXPECT_FALSE(fast.isPlaying());
    EXPECT_TRUE(normal.isPlaying());
}

TEST_F(AudioSourceTest, VolumeIsClampedOnWrite) {
    struct Case {
        float written, stored;
    };
    AudioSource& s = source(nullptr);
    // NaN needs its own case because every ordered comparison with it is false, so a plain clamp
    // could let it through to the mix. It must be stored as 0.
    for (Case c :
         {Case{-0.5f, 0}, Case{0.3f, 0.3f}, Case{2, 1}, Case{std::numeric_limits<float>::quiet_NaN(), 0}}) {
        s.setVolume(c.written);
        EXPECT_EQ(s.volume(), c.stored) << c.written;
    }
}

TEST_F(AudioSourceTest, ASourceAtVolumeZeroOrMutedContributesNothing) {
    AudioSource& quiet = source(level(0.5f, 1));
    AudioSource& muted = source(level(0.5f, 1));
    quiet.setVolume(0);
    muted.mute = true;
    quiet.play();
    muted.play();
    rt.step(kFrame);
    // Filled with -1 so that the zeros must come from render and not from the buffer's initial
    // contents. The 200 frames cover 0.2 s of the 1 s clips, so both sources are still playing
    // afterwards.
    std::vector<float> out(200, -1.0f);
    audio.mixer().render(out.data(), out.size());
    for (float v : out) EXPECT_EQ(v, 0.0f);
    EXPECT_TRUE(quiet.isPlaying());
    EXPECT_TRUE(muted.isPlaying());
}

TEST_F(AudioSourceTest, VolumeChangesReachAPlayingClipAtTheNextMix) {
    AudioSource& s = source(level(0.5f, 10));
    s.play();
    s.setVolume(0.5f);
    rt.step(kFrame);
    // A clip level of 0.5 times volume 0.5 gives 0.25.
    EXPECT_FLOAT_EQ(firstSample(), 0.25f);
}

TEST_F(AudioSourceTest, AOneShotPlaysOverThePlayingClip) {
    AudioSource& s = source(level(0.25f, 10));
    s.play();
    s.playOneShot(level(0.5f, 0.2f), 0.5f);
    // The clip adds 0.25, and the one-shot adds its level 0.5 times its own volume 0.5. It lasts
    // 0.2 s, so the following 0.3 s run outlives it.
    EXPECT_FLOAT_EQ(firstSample(), 0.25f + 0.25f);
    rt.run(0.3f, kFrame);
    EXPECT_FLOAT_EQ(firstSample(), 0.25f) << "the one-shot ended, the clip plays on";
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.3f, 0.03f) << "the one-shot did not disturb the clip";
}

TEST_F(AudioSourceTest, OneShotsDoNotCountAsPlayingAndStopEndsThem) {
    AudioSource& s = source(nullptr);
    s.playOneShot(level(0.5f, 1));
    // isPlaying speaks for the source's own clip alone, and this source has none, though its
    // one-shot can be heard. stop has to end both kinds.
    EXPECT_FALSE(s.isPlaying());
    EXPECT_FLOAT_EQ(firstSample(), 0.5f);
    s.stop();
    EXPECT_EQ(audio.mixer().activeVoiceCount(), 0u);
}

TEST_F(AudioSourceTest, PauseHoldsUnpauseResumesAndPlayRestarts) {
    AudioSource& s = source(level(0.5f, 10));
    s.play();
    rt.run(0.5f, kFrame);
    s.pause();
    EXPECT_FALSE(s.isPlaying());
    rt.run(0.5f, kFrame);
    // The second half second passed while paused and must not count. After unpause the clip goes
    // on from 0.5 to 1.0.
    EXPECT_NEAR(s.time(), 0.5f, 0.02f);
    s.unpause();
    rt.run(0.5f, kFrame);
    EXPECT_NEAR(s.time(), 1.0f, 0.02f);
    // play on a clip that is already running starts it again from 0.
    s.play();
    EXPECT_NEAR(s.time(), 0.0f, 1e-6f);
}

TEST_F(AudioSourceTest, LoopKeepsTheClipPlaying) {
    AudioSource& s = source(level(0.5f, 0.2f));
    s.loop = true;
    s.play();
    rt.run(1.0f, kFrame);
    EXPECT_TRUE(s.isPlaying());
    s.loop = false;  // takes effect at the next mix: the clip ends at its next end
    // 0.25 s is longer than the 0.2 s clip, so wherever the loop stands when it is switched off,
    // the end of the pass falls within this run.
    rt.run(0.25f, kFrame);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, SetTimeSeeksOrSetsTheNextStart) {
    AudioSource& s = source(level(0.5f, 2));
    // Nothing plays yet, so the value is kept as the start position for the next play. The second
    // call comes during playback and moves the running voice.
    s.setTime(1.5f);
    s.play();
    EXPECT_NEAR(s.time(), 1.5f, 1e-3f);
    s.setTime(0.25f);
    EXPECT_NEAR(s.time(), 0.25f, 1e-3f);
}

TEST_F(AudioSourceTest, PlayOnWakePlaysWhenEnabledAndDisablingStops) {
    AudioSource& s = source(level(0.5f, 10), true);
    EXPECT_TRUE(s.isPlaying());
    // No step follows, so the voice has to be gone as soon as the entity is inactive. Activating
    // it again starts the clip anew, as waking did.
    s.entity().setActive(false);
    EXPECT_EQ(audio.mixer().activeVoiceCount(), 0u);
    s.entity().setActive(true);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, DestroyingTheEntitySilencesItsSounds) {
    AudioSource& s = source(level(0.5f, 10));
    s.play();
    s.playOneShot(level(0.5f, 10));
    rt.destroy(s.entity());
    // The clip and the one-shot must both be silent after the step that follows destroy, or they
    // would sound on for 10 s without an owner.
    rt.step(kFrame);
    EXPECT_EQ(audio.mixer().activeVoiceCount(), 0u);
}

TEST_F(AudioSourceTest, ACloneOwnsNoneOfTheOriginalsSounds) {
    AudioSource& s = source(level(0.5f, 10));
    s.play();
    Entity& copy = rt.instantiate(s.entity());
    // If the clone had taken over the original's voice ids, this stop would end the original's
    // clip.
    copy.getComponent<AudioSource>()->stop();
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, WithoutAnAudioSystemPlayIsAnError) {
    Runtime bare;
    // playOnWake is off so that the source does not try to play before the log capture below
    // exists.
    auto& s =
        bare.createEntity("x").addComponentWith<AudioSource>([](AudioSource& a) { a.playOnWake = false; });
    s.clip = level(0.5f, 1);
    LogCapture log;
    s.play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(log.containsFragment(LogLevel::Error, "no AudioSystem"));
}

struct DistanceCase {
    AudioRolloff rolloff;
    float blend;
    float distance;
    float gain;
};
// Tests are listed by their case, not by the bytes of it.
void PrintTo(const DistanceCase& c, std::ostream* os) {
    *os << (c.rolloff == AudioRolloff::Linear ? "linear" : "logarithmic") << ", blend " << c.blend << ", at "
        << c.distance << " m";
}

class AudioDistanceTest : public AudioSourceTest, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(AudioDistanceTest, SpatialSourcesFadeWithDistanceToTheListener) {
    const DistanceCase& c = GetParam();
    rt.createEntity("ears").addComponent<AudioListener>();
    AudioSource& s = source(level(1, 1));
    s.transform().setPosition({0, 0, c.distance});
    s.rolloff = c.rolloff;
    s.minDistance = 1;
    s.maxDistance = 10;
    s.setSpatialBlend(c.blend);
    // Asks the system for the gain it would use, so no clip has to be played or rendered.
    EXPECT_NEAR(audio.mainSettingsFor(s).gain, c.gain, 1e-5f);
}

// With a range of 1 to 10 m, linear at 5.5 m gives (10 - 5.5) / (10 - 1) = 0.5, and 0 from 10 m
// on. Logarithmic is minDistance / distance: 1 / 4 = 0.25, held at 1 / 10 beyond maxDistance, so
// 40 m still gives 0.1. The blend mixes that gain with full volume, so 0.5 at 10 m gives halfway
// between 1 and 0.
INSTANTIATE_TEST_SUITE_P(Rolloffs, AudioDistanceTest,
                         ::testing::Values(DistanceCase{AudioRolloff::Linear, 1, 0.5f, 1},
                                           DistanceCase{AudioRolloff::Linear, 1, 5.5f, 0.5f},
                                           DistanceCase{AudioRolloff::Linear, 1, 10, 0},
                                           DistanceCase{AudioRolloff::Linear, 1, 30, 0},
                                           DistanceCase{AudioRolloff::Linear, 0.5f, 10, 0.5f},
                                           DistanceCase{AudioRolloff::Linear, 0, 30, 1},
                                           DistanceCase{AudioRolloff::Logarithmic, 1, 4, 0.25f},
                                           DistanceCase{AudioRolloff::Logarithmic, 1, 40, 0.1f}),
                         testnames::PrintedName());

TEST_F(AudioSourceTest, PlayingSourcesFollowTheirDistanceFrameByFrame) {
    Entity& ears = rt.createEntity("ears");
    ears.addComponent<AudioListener>();
    AudioSource& s = source(level(1, 10));
    s.rolloff = AudioRolloff::Linear;
    s.maxDistance = 11;
    s.setSpatialBlend(1);
    s.play();
    // The listener moves after play, so the gain must be worked out anew during the step. At 6 m
    // with maxDistance 11 and a minDistance of 1 it is (11 - 6) / (11 - 1) = 0.5.
    ears.transform().setPosition({6, 0, 0});
    rt.step(kFrame);
    EXPECT_NEAR(firstSample(), 0.5f, 1e-5f);
}

namespace {

// A stereo world: the listener at the origin, a speaker 10 m off; sources fully 3D.
class AudioSpaceTest : public ::testing::Test {
  protected:
    AudioSpaceTest() : audio(rt.addSystem(std::make_unique<AudioSystem>(kRate, 2))) {
        ears = &rt.createEntity("ears").addComponent<AudioListener>();
    }
    // The position is set before the source is added, so it is in place for whatever the source
    // does first.
    AudioSource& speakerAt(Vector3 where) {
        Entity& e = rt.createEntity("speaker");
        e.transform().setPosition(where);
        return e.addComponentWith<AudioSource>([](AudioSource& s) {
            s.playOnWake = false;
            s.setSpatialBlend(1);
            s.minDistance = 20;  // no fading by distance here: the sides alone
        });
    }
    // Renders one stereo frame, left sample first, and moves the voices on by 1 ms.
    std::pair<float, float> leftRight() {
        float out[2] = {0, 0};
        audio.mixer().render(out, 1);
        return {out[0], out[1]};
    }

    Runtime rt;
    AudioSystem& audio;
    AudioListener* ears = nullptr;
};

}  // namespace

TEST_F(AudioSpaceTest, ASourceIsPannedToTheSideTheListenerHearsItFrom) {
    AudioSource& s = speakerAt({10, 0, 0});  // on the right of a listener facing +Z
    s.playOneShot(level(0.5f, 1));
    // No step lies between starting the one-shot and rendering, so the pan must already be right
    // when the voice starts.
    auto [left, right] = leftRight();
    EXPECT_NEAR(right, 0.5f, 1e-6f);
    EXPECT_NEAR(left, 0.5f * (1 - AudioSystem::kPanWidth), 1e-6f);
    // Turned round, the listener hears it on the left.
    ears->transform().setRotation(Quaternion::euler(0, 180, 0));
    // The one-shot is already playing, so turning the listener reaches it only when the step
    // updates its voice.
    rt.step(kFrame);
    std::tie(left, right) = leftRight();
    EXPECT_NEAR(left, 0.5f, 1e-6f);
    EXPECT_LT(right, 0.2f);
    // Straight ahead: both ears alike.
    ears->transform().setRotation(Quaternion::euler(0, 90, 0));
    rt.step(kFrame);
    std::tie(left, right) = leftRight();
    EXPECT_NEAR(left, right, 1e-5f);
}

TEST_F(AudioSpaceTest, AFarSourceThatDelaysByDistanceIsHeardWhenItsSoundArrives) {
    AudioSource& far = speakerAt({0, 0, 343});
    far.delayByDistance = true;
    // Keeps 343 m inside the range without fading, so the level of 0.5 can be seen on arrival.
    far.minDistance = 400;
    far.playOneShot(level(0.5f, 0.5f), 1, 0.25f);
    AudioSource& near = speakerAt({0, 0, 3.43f});
    near.delayByDistance = true;
    // 343 m taking 1 s sets the speed of sound at 343 m/s, and 3.43 m then takes 0.01 s.
    EXPECT_FLOAT_EQ(audio.travelDelay(far), 1.0f);
    EXPECT_NEAR(audio.travelDelay(near), 0.01f, 1e-6f);
    // The 1 s of travel and the 0.25 s asked for add up to 1250 frames at 1000 Hz. Frames 1240 and
    // 1260 lie on either side of the arrival, and doubling the index picks the left sample of a
    // stereo frame.
    std::vector<float> out(2 * 1300);
    audio.mixer().render(out.data(), 1300);
    EXPECT_EQ(out[2 * 1240], 0.0f) << "1 s on its way and 0.25 s asked";
    EXPECT_GT(out[2 * 1260], 0.4f);
}
