/*
 * Checks the Mixer by starting voices on constant-level clips and comparing the rendered samples
 * and voice positions with sums worked out by hand. start returns a voice id, with 0 for no voice,
 * and update, stop, position and isActive take that id. Time moves on through render, or through
 * advance when the samples do not matter. Further tests cover malformed clips, the synthesised
 * tones and noise that some mixer tests use as input, and use of the mixer from two threads.
 */
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_synth.h"
#include "engine/core/log.h"
#include "test_names.h"

using namespace engine;

namespace {

constexpr int kRate = 1000;  // small numbers keep frame counts readable

// A clip holding one value throughout: sums in a mix read off exactly.
std::shared_ptr<const AudioClip> level(float value, float seconds, int channels = 1, int rate = kRate) {
    auto frames = static_cast<size_t>(seconds * static_cast<float>(rate));
    return std::make_shared<const AudioClip>("level", rate, channels,
                                             std::vector<float>(frames * channels, value));
}

std::vector<float> render(Mixer& m, size_t frames) {
    // Filled with a value no mix here could give, so a sample that render failed to overwrite
    // shows up in the comparisons.
    std::vector<float> out(frames * static_cast<size_t>(m.channels()), -99.0f);
    m.render(out.data(), frames);
    return out;
}

// Output frames a voice lasts when rendered in blocks of 10.
int framesUntilEnd(Mixer& m, Mixer::VoiceId v) {
    // The result is rounded up to the next multiple of 10, and the limit of 100000 frames keeps a
    // voice that does not end from hanging the test.
    int frames = 0;
    while (m.isActive(v) && frames < 100000) {
        render(m, 10);
        frames += 10;
    }
    return frames;
}

}  // namespace

TEST(MixerTest, RenderOverwritesAndSumsVoicesWithTheirGains) {
    Mixer m(kRate, 1);
    m.start(level(0.5f, 1), {.gain = 1});
    m.start(level(0.5f, 1), {.gain = 0.5f});
    // 0.5 * 1 + 0.5 * 0.5 = 0.75. Adding to the buffer's old contents instead of replacing them
    // would give about -98.
    for (float s : render(m, 100)) EXPECT_FLOAT_EQ(s, 0.75f);
}

TEST(MixerTest, AVoiceAtGainZeroContributesNothingButKeepsPlaying) {
    Mixer m(kRate, 2);
    Mixer::VoiceId v = m.start(level(0.8f, 1), {.gain = 0});
    for (float s : render(m, 500)) EXPECT_EQ(s, 0.0f);
    EXPECT_TRUE(m.isActive(v));
    // 500 frames at 1000 Hz are 0.5 s, so a silent voice moves on at the same pace as an audible
    // one.
    EXPECT_NEAR(m.position(v), 0.5, 1e-9);
}

struct PitchCase {
    float pitch;
    int frames;  // output frames a 1 s clip lasts
};
// Tests are listed by their case, not by the bytes of it.
void PrintTo(const PitchCase& c, std::ostream* os) {
    *os << "pitch " << c.pitch;
}

class MixerPitchTest : public ::testing::TestWithParam<PitchCase> {};

TEST_P(MixerPitchTest, PitchScalesTheDurationByResampling) {
    Mixer m(kRate, 1);
    Mixer::VoiceId v = m.start(level(0.5f, 1), {.pitch = GetParam().pitch});
    EXPECT_EQ(framesUntilEnd(m, v), GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(Pitches, MixerPitchTest,
                         ::testing::Values(PitchCase{1, 1000}, PitchCase{2, 500}, PitchCase{0.5f, 2000},
                                           PitchCase{9, 340}),  // clamped to 3
                         testnames::PrintedName());

TEST(MixerTest, ClipsAtAnotherSampleRateKeepTheirDuration) {
    // The tone is made at the synth's default rate, so its length must be kept in seconds and not
    // in frames. The two advances stop at 0.49 s and 0.51 s, on either side of its 0.5 s.
    Mixer m(48000, 2);
    Mixer::VoiceId v = m.start(AudioSynth::tone("a", Waveform::Sine, 440, 0.5f), {});
    m.advance(0.49);
    EXPECT_TRUE(m.isActive(v));
    m.advance(0.02);
    EXPECT_FALSE(m.isActive(v));
}

TEST(MixerTest, PitchTwoPlaysAnOctaveUp) {
    // A 100 Hz square at pitch 2 changes sign every 2.5 ms instead of every 5 ms.
    Mixer m(kRate, 1);
    auto square = AudioSynth::tone("sq", Waveform::Square, 100, 1, 0.5f, kRate);
    m.start(square, {.pitch = 2});
    std::vector<float> out = render(m, 400);
    int signChanges = 0;
    for (size_t i = 20; i < out.size(); ++i) signChanges += (out[i] > 0) != (out[i - 1] > 0);
    // Frames 20 to 399 cover 380 ms, and one change every 2.5 ms gives 152. Without the pitch
    // there would be about half as many.
    EXPECT_NEAR(signChanges, 380 / 2.5, 3);
}

TEST(MixerTest, ALoopingVoiceWrapsAndNeverEnds) {
    Mixer m(kRate, 1);
    Mixer::VoiceId v = m.start(level(0.5f, 0.3f), {.loop = true});
    m.advance(1.0);
    EXPECT_TRUE(m.isActive(v));
    // After 1.0 s the 0.3 s clip has finished three passes and is 0.1 s into the fourth.
    EXPECT_NEAR(m.position(v), 0.1, 1e-6);
    // These frames cross the loop's seam several times, and the level must stay at 0.5 there too,
    // with no dip between the last sample and the first.
    for (float s : render(m, 700)) EXPECT_FLOAT_EQ(s, 0.5f);
}

TEST(MixerTest, PausedVoicesHoldTheirPlaceAndStoppedOnesGo) {
    Mixer m(kRate, 1);
    Mixer::VoiceId a = m.start(level(0.5f, 1), {});
    Mixer::VoiceId b = m.start(level(0.25f, 1), {});
    m.advance(0.2);
    m.update(a, {.paused = true});
    m.stop(b);
    // Only the running time before the pause counts, so the position stays at 0.2 although 0.7 s
    // have passed.
    m.advance(0.5);
    EXPECT_NEAR(m.position(a), 0.2, 1e-9);
    EXPECT_FALSE(m.isActive(b));
    for (float s : render(m, 10)) EXPECT_EQ(s, 0.0f) << "a paused voice is silent";
}

struct ChannelCase {
    const char* name;
    int clipChannels;
    std::vector<float> clipFrame;
    int outputChannels;
    std::vector<float> heard;
};
void PrintTo(const ChannelCase& c, std::ostream* os) {
    *os << c.name;
}

class MixerChannelTest : public ::testing::TestWithParam<ChannelCase> {};

TEST_P(MixerChannelTest, ChannelsMapOntoTheOutput) {
    const ChannelCase& c = GetParam();
    std::vector<float> samples;
    // The frame is repeated 100 times so that the clip is much longer than the single frame
    // rendered.
    for (int i = 0; i < 100; ++i) samples.insert(samples.end(), c.clipFrame.begin(), c.clipFrame.end());
    Mixer m(kRate, c.outputChannels);
    m.start(std::make_shared<const AudioClip>("c", kRate, c.clipChannels, samples), {});
    std::vector<float> out = render(m, 1);
    EXPECT_EQ(out, c.heard);
}

// A mono clip goes to both outputs at full level, stereo channels stay apart, and stereo into mono
// is averaged: (0.2 + 0.6) / 2 = 0.4.
INSTANTIATE_TEST_SUITE_P(Layouts, MixerChannelTest,
                         ::testing::Values(ChannelCase{"MonoToStereo", 1, {0.5f}, 2, {0.5f, 0.5f}},
                                           ChannelCase{"StereoToStereo", 2, {0.2f, 0.6f}, 2, {0.2f, 0.6f}},
                                           ChannelCase{"StereoToMono", 2, {0.2f, 0.6f}, 1, {0.4f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MixerTest, NothingToPlayGivesNoVoice) {
    Mixer m(kRate, 1);
    EXPECT_EQ(m.start(nullptr, {}), 0u);
    // The third argument is the start position in seconds. A 1 s clip started at 1.0 has nothing
    // left to play, so it gets no voice.
    EXPECT_EQ(m.start(level(0.5f, 1), {}, 1.0), 0u) << "starting at the end";
    EXPECT_EQ(m.activeVoiceCount(), 0u);
}

TEST(AudioClipTest, MalformedSamplesMakeAnEmptyClipAndAnError) {
    LogCapture log;
    // Three samples cannot be divided into whole stereo frames, and the next clip has six
    // channels. Each is reported once and ends up with length 0 instead of unusable samples.
    AudioClip odd("odd", 44100, 2, std::vector<float>(3, 0.1f));
    AudioClip surround("surround", 44100, 6, std::vector<float>(6, 0.1f));
    EXPECT_EQ(odd.length(), 0.0f);
    EXPECT_EQ(surround.length(), 0.0f);
    EXPECT_EQ(log.count(LogLevel::Error), 2);
}

TEST(AudioSynthTest, ToneHasItsFrequencyAndLength) {
    auto clip = AudioSynth::tone("beep", Waveform::Sine, 440, 0.25f, 0.5f);
    EXPECT_NEAR(clip->length(), 0.25f, 1e-4f);
    int crossings = 0;
    float peak = 0;
    const auto& s = clip->samples();
    for (size_t i = 1; i < s.size(); ++i) {
        crossings += (s[i] >= 0) != (s[i - 1] >= 0);
        peak = std::max(peak, std::abs(s[i]));
    }
    // A sine crosses zero twice per cycle, so 110 cycles in 0.25 s give about 220 crossings.
    EXPECT_NEAR(crossings, 2 * 440 * 0.25, 2);
    EXPECT_NEAR(peak, 0.5f, 0.01f);
    EXPECT_LT(std::abs(s.front()) + std::abs(s.back()), 0.01f) << "fades in and out, no click";
}

TEST(AudioSynthTest, NoiseIsReproducibleFromItsSeedAndDecays) {
    auto a = AudioSynth::noiseBurst("shot", 0.5f, 12, 7);
    auto b = AudioSynth::noiseBurst("shot", 0.5f, 12, 7);
    auto c = AudioSynth::noiseBurst("shot", 0.5f, 12, 8);
    EXPECT_EQ(a->samples(), b->samples());
    EXPECT_NE(a->samples(), c->samples());
    const std::vector<float> s = a->samples();
    // Sums the squared samples of a range, to compare how loud the first and last tenths of the
    // burst are.
    auto energy = [&](size_t from, size_t to) {
        double e = 0;
        for (size_t i = from; i < to; ++i) e += s[i] * s[i];
        return e;
    };
    const size_t n = s.size();
    EXPECT_GT(energy(0, n / 10), 50 * energy(n - n / 10, n));
}

TEST(MixerTest, ALoudPileOfVoicesIsLimitedBelowFullScaleAndRecoversAfterIt) {
    Mixer m(kRate, 2);
    for (int i = 0; i < 12; ++i) m.start(level(0.5f, 0.2f), {});  // a volley: 6 x full scale
    // 200 frames are exactly the 0.2 s that the twelve clips last, so the block covers the whole
    // pile and the next render has just the new voice.
    const std::vector<float> loud = render(m, 200);
    float peak = 0;
    for (float s : loud) peak = std::max(peak, std::abs(s));
    EXPECT_LE(peak, Mixer::kCeiling);
    EXPECT_GT(peak, Mixer::kCeiling * 0.95f) << "limited, not silenced";
    m.start(level(0.25f, 1), {});
    const std::vector<float> after = render(m, 1000);
    // The last frame comes 1 s after the pile, and by then the gain must be back to 1 for the
    // clip's own level to come through.
    EXPECT_NEAR(after.back(), 0.25f, 1e-3f) << "the limiter lets go once the pile has passed";
}

TEST(MixerTest, AFullMixerStealsItsQuietestVoiceOrRefusesAQuieterOne) {
    // Room for three voices. The fourth start, at gain 0.6, takes the place of the one at 0.2.
    Mixer m(kRate, 1, 3);
    const Mixer::VoiceId loud = m.start(level(0.1f, 1), {.gain = 0.9f});
    const Mixer::VoiceId quiet = m.start(level(0.1f, 1), {.gain = 0.2f});
    const Mixer::VoiceId middle = m.start(level(0.1f, 1), {.gain = 0.5f});
    const Mixer::VoiceId next = m.start(level(0.1f, 1), {.gain = 0.6f});
    EXPECT_NE(next, 0u);
    EXPECT_FALSE(m.isActive(quiet));
    EXPECT_TRUE(m.isActive(loud) && m.isActive(middle) && m.isActive(next));
    EXPECT_EQ(m.start(level(0.1f, 1), {.gain = 0.3f}), 0u) << "quieter than every voice playing";
    EXPECT_EQ(m.activeVoiceCount(), 3u);
    // Counts the voice that was stolen as well as the start that was refused.
    EXPECT_EQ(m.stolenVoiceCount(), 2u);
}

TEST(MixerTest, ANegativeStartWaitsInSilenceThenPlaysTheWholeClip) {
    Mixer m(kRate, 1);
    const Mixer::VoiceId v = m.start(level(0.5f, 0.1f), {}, -0.25);
    EXPECT_NEAR(m.position(v), -0.25, 1e-9);
    const std::vector<float> out = render(m, 400);
    // A start at -0.25 s means 250 silent frames, and the 100 frame clip then fills 250 to 349.
    // The checks leave out the frames at both edges, where the change between silence and level
    // falls.
    for (size_t i = 0; i < 250; ++i) ASSERT_EQ(out[i], 0.0f) << i;
    for (size_t i = 251; i < 349; ++i) ASSERT_NEAR(out[i], 0.5f, 1e-6f) << i;
    EXPECT_EQ(out[360], 0.0f);
    EXPECT_FALSE(m.isActive(v));
}

struct PanCase {
    // left and right are the factors expected on the clip's level in each output.
    float pan, left, right;
};

class MixerPanTest : public testing::TestWithParam<PanCase> {};

TEST_P(MixerPanTest, PanTurnsTheFarSideDown) {
    const PanCase c = GetParam();
    Mixer m(kRate, 2);
    m.start(level(0.5f, 1), {.pan = c.pan});
    const std::vector<float> out = render(m, 10);
    // Output is interleaved, so 8 and 9 are the left and right samples of the fifth frame.
    EXPECT_NEAR(out[8], 0.5f * c.left, 1e-6f);
    EXPECT_NEAR(out[9], 0.5f * c.right, 1e-6f);
}

// The side the pan points to stays at full level and the other is turned down by the size of the
// pan: 0.5 leaves the left at 0.5, and -0.25 leaves the right at 0.75.
INSTANTIATE_TEST_SUITE_P(Pans, MixerPanTest,
                         testing::Values(PanCase{0, 1, 1}, PanCase{1, 0, 1}, PanCase{-1, 1, 0}, PanCase{0.5f, 0.5f, 1},
                                         PanCase{-0.25f, 1, 0.75f}));

TEST(MixerTest, TheGameThreadCanTuneVoicesWhileAnotherThreadRenders) {
    Mixer m(kRate, 2, 8);
    std::atomic<bool> done{false};
    std::thread game([&] {
        for (int i = 0; i < 2000; ++i) {
            const Mixer::VoiceId v = m.start(level(0.1f, 0.05f), {.gain = 0.5f});
            // The clip has 50 frames and the other thread renders 64 at a time, so the voice may
            // already have ended here. update and stop must cope with an id that is no longer
            // active.
            m.update(v, {.gain = 0.4f, .pan = 0.3f});
            if (i % 3 == 0) m.stop(v);
        }
        done = true;
    });
    std::vector<float> out(2 * 64);
    while (!done) m.render(out.data(), 64);
    game.join();
    // The game thread has been joined, so nothing new starts. 20 blocks of 64 frames are far more
    // than the 50 frames of the longest voice.
    for (int i = 0; i < 20; ++i) m.render(out.data(), 64);
    EXPECT_EQ(m.activeVoiceCount(), 0u) << "every short voice has ended";
    EXPECT_LE(m.activeVoiceCount(), 8u);
}
