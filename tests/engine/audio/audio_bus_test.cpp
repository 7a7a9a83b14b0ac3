// Buses and ducking, measured in the mix: a source plays a steady level, so each rendered sample
// is that level times everything the system multiplies it by.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRate = 1000;
constexpr float kLevel = 0.5f;

class AudioBusTest : public ::testing::Test {
  protected:
    AudioBusTest() : audio(rt.addSystem(std::make_unique<AudioSystem>(kRate, 1))) {}

    AudioSource& playing(int bus) {
        // One second of a constant level. Looping repeats it without a gap, so a change in the
        // output comes from a gain and not from the clip.
        auto clip = std::make_shared<const AudioClip>("level", kRate, 1, std::vector<float>(kRate, kLevel));
        AudioSource& s = rt.createEntity("speaker").addComponentWith<AudioSource>([&](AudioSource& a) {
            a.clip = clip;
            a.loop = true;
            a.bus = bus;
        });
        s.play();
        return s;
    }
    /// The mix's level after `seconds` more of frames, as a share of the clip's own.
    float heardAfter(float seconds) {
        // The frames advance the system's ducking, then a single mono sample is taken from the
        // mixer. Dividing by the clip's level leaves the product of the gains.
        rt.run(seconds, kFrame);
        float out = 0;
        audio.mixer().render(&out, 1);
        return out / kLevel;
    }

    // Declared before audio, because members are built in this order and audio's initialiser adds
    // the system to rt.
    Runtime rt;
    AudioSystem& audio;
};

}  // namespace

TEST_F(AudioBusTest, ABusGainScalesItsSourcesOnlyAndTheMasterBusStaysWhole) {
    playing(2);
    audio.setBusGain(2, 0.25f);
    // Neither call may reach bus 2: a master gain that took effect would give 0.25 * 0.1 = 0.025.
    audio.setBusGain(0, 0.1f);
    audio.setBusGain(1, 0);
    EXPECT_NEAR(heardAfter(kFrame), 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(audio.busGain(0), 1);
    audio.setBusGain(2, 7);
    EXPECT_NEAR(heardAfter(kFrame), 1, 1e-4f) << "clamped to 1";
}

TEST_F(AudioBusTest, ADuckHoldsItsDepthThenClimbsBackWithinTheRelease) {
    playing(2);
    audio.setBusGain(2, 0.8f);
    // Plays a frame at the plain bus gain first, so the duck lands on a source already sounding.
    heardAfter(kFrame);
    audio.duck(2, 0.5f, 1);
    EXPECT_NEAR(heardAfter(kFrame), 0.4f, 1e-4f) << "at once, times the bus gain";
    EXPECT_NEAR(heardAfter(0.9f), 0.4f, 1e-4f) << "held for its seconds";
    // The duck has run about 0.92 s of its 1 s here; another 0.1 s passes its end, and half the
    // release lands between the ducked 0.4 and the full 0.8.
    const float climbing = heardAfter(0.1f + AudioSystem::kDuckRelease / 2);
    EXPECT_GT(climbing, 0.45f);
    EXPECT_LT(climbing, 0.75f);
    EXPECT_NEAR(heardAfter(AudioSystem::kDuckRelease / 2 + 0.05f), 0.8f, 1e-4f) << "whole again";
    EXPECT_FLOAT_EQ(audio.duckGain(2), 1);
}

TEST_F(AudioBusTest, AnotherDuckWhileOneHoldsKeepsTheDeeperDepthAndTheLaterEnd) {
    playing(2);
    audio.duck(2, 0.25f, 1);
    heardAfter(0.5f);
    // Asked for at 0.5 s, this one ends at 1.5 s. The next reading, at 1.4 s, lies after the first
    // duck's end and before this one's.
    audio.duck(2, 0.5f, 1);
    EXPECT_NEAR(heardAfter(0.9f), 0.25f, 1e-4f) << "the deeper depth, held past the first duck's end";
    EXPECT_GT(heardAfter(0.2f + AudioSystem::kDuckRelease), 0.99f);
}

TEST_F(AudioBusTest, DuckingEveryFrameHoldsABusDownAndOnlyThatBus) {
    playing(2);
    AudioSource& other = playing(1);
    for (int i = 0; i < 120; ++i) {
        // A hold of zero seconds lasts only if it is renewed, so the duck is asked for again
        // before each frame.
        audio.duck(2, 0.5f, 0);
        rt.run(kFrame, kFrame);
    }
    EXPECT_FLOAT_EQ(audio.duckGain(2), 0.5f) << "two seconds later, still down";
    EXPECT_FLOAT_EQ(audio.duckGain(1), 1);
    // Read from the source's settings, since the mix would add both speakers together.
    EXPECT_FLOAT_EQ(audio.mainSettingsFor(other).gain, 1) << "the other bus is untouched";
    audio.duck(0, 0, 5);
    // kBuses is one past the last bus index; the call has to be ignored.
    audio.duck(AudioSystem::kBuses, 0, 5);
    EXPECT_FLOAT_EQ(audio.duckGain(0), 1) << "the master bus never ducks";
}
