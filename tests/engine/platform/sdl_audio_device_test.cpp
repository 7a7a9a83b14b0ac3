/*
 * Checks the samples a device-driven AudioSystem produces by pulling blocks from its mixer with
 * SdlAudioDevice::fill, here on the test's own thread. A test creates Speaker entities, then
 * pullAll steps the runtime once and drains the mixer into one interleaved stereo buffer. The
 * sound is judged from that buffer: all zeros, the last audible frame or the highest peak.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_synth.h"
#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"
#include "engine/platform/sdl_audio_device.h"

using namespace engine;

namespace {

// What the sound card gets, pulled the way the device thread pulls it.
class DevicePull : public ::testing::Test {
protected:
    DevicePull() {
        // The divisions by 2 and the block size below rely on these two channels, and the expected
        // durations on 48000 frames a second.
        audio = &runtime.addSystem(std::make_unique<AudioSystem>(48000, 2));
        audio->setDeviceDriven(true);
    }
    AudioSource& source(std::shared_ptr<const AudioClip> clip, float volume, float pitch) {
        return runtime.createEntity("Speaker").addComponentWith<AudioSource>([&](AudioSource& s) {
            s.clip = std::move(clip);
            s.setVolume(volume);
            s.pitch = pitch;
        });
    }
    // Pulls in device-sized blocks until the mixer falls silent; returns every sample.
    std::vector<float> pullAll(size_t maxFrames = 48000 * 4) {
        // With no voice active after this step the loop does not run and the result is empty.
        runtime.step(1.0f / 60.0f);
        std::vector<float> out;
        std::vector<float> block(512 * 2);
        // The frame limit ends the loop even if a voice never finishes: 192000 frames are 375
        // blocks of 512.
        while (out.size() / 2 < maxFrames && audio->mixer().activeVoiceCount() > 0) {
            SdlAudioDevice::fill(audio->mixer(), block.data(), 512);
            out.insert(out.end(), block.begin(), block.end());
        }
        return out;
    }
    static size_t lastSoundingFrame(const std::vector<float>& s) {
        // Testing before decrementing lets the unsigned index reach 0 without wrapping. Two
        // samples make a frame, so sample 47999 is in frame 23999.
        for (size_t i = s.size(); i-- > 0;) {
            if (std::abs(s[i]) > 1e-4f) return i / 2;
        }
        return 0;
    }
    Runtime runtime;
    AudioSystem* audio = nullptr;
};

TEST_F(DevicePull, ASourceAtVolumeZeroContributesNothing) {
    auto tone = AudioSynth::tone("a", Waveform::Sine, 440, 0.25f, 0.8f, 48000);
    source(tone, 0, 1);
    const auto silent = pullAll();
    // An empty buffer would pass the loop below without checking a single sample.
    ASSERT_FALSE(silent.empty());
    for (float v : silent) ASSERT_EQ(v, 0.0f);
}

TEST_F(DevicePull, PitchTwoHalvesAClipsDuration) {
    auto tone = AudioSynth::tone("a", Waveform::Square, 220, 0.5f, 0.5f, 48000);
    source(tone, 1, 1);
    const size_t normal = lastSoundingFrame(pullAll());
    // The first source goes before the second is made, so the second pull measures the new one
    // alone.
    runtime.destroy(*runtime.find("Speaker"));
    runtime.step(1.0f / 60.0f);
    source(tone, 1, 2);
    const size_t fast = lastSoundingFrame(pullAll());
    EXPECT_NEAR(static_cast<double>(normal), 0.5 * 48000, 48000 * 0.01);
    EXPECT_NEAR(static_cast<double>(fast), 0.25 * 48000, 48000 * 0.01);
}

TEST_F(DevicePull, LoudMixesAreLimitedInsteadOfWrapping) {
    auto loud = AudioSynth::tone("a", Waveform::Square, 100, 0.1f, 1.0f, 48000);
    // Unlimited, four full-scale clips could add up to four times the level of one.
    for (int i = 0; i < 4; ++i) source(loud, 1, 1);
    const auto mixed = pullAll();
    float peak = 0;
    for (float v : mixed) peak = std::max(peak, std::abs(v));
    EXPECT_NEAR(peak, Mixer::kCeiling, 0.01f) << "held at the master limiter's ceiling";
}

}  // namespace
