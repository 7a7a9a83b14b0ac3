// A deferred clip: its layout is there at once, its samples at its first need. Nothing that
// plays it can tell when that was: the mixer decodes it as a voice of it starts, and its length
// never changes, whatever its decoder gives.
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

constexpr int kRate = 1000;

// A ramp of 16-bit samples, different at every frame, so a shifted or lost frame shows.
std::vector<int16_t> ramp(size_t count) {
    std::vector<int16_t> pcm(count);
    for (size_t i = 0; i < count; ++i) pcm[i] = static_cast<int16_t>((i * 37 + 1) % 30000);
    return pcm;
}

// A deferred clip of that layout whose decoder counts its runs and gives `decoded` samples.
std::shared_ptr<const AudioClip> deferred(ClipLayout layout, std::vector<int16_t> decoded,
                                          std::atomic<int>& runs) {
    return std::make_shared<const AudioClip>("deferred", layout, [decoded, &runs] {
        ++runs;
        return decoded;
    });
}

std::vector<float> mix(std::shared_ptr<const AudioClip> clip, size_t frames) {
    Mixer m(kRate, 1);
    m.start(std::move(clip), {});
    std::vector<float> out(frames);
    m.render(out.data(), frames);
    return out;
}

}  // namespace

TEST(AudioClipTest, ADeferredClipDecodesOnceAtItsFirstVoiceAndMixesAsTheSameClipReadAtOnce) {
    for (const int channels : {1, 2}) {
        const size_t frames = 300;
        std::atomic<int> runs = 0;
        const auto clip = deferred({kRate, channels, frames}, ramp(frames * channels), runs);
        EXPECT_FALSE(clip->decoded());
        EXPECT_EQ(clip->frameCount(), frames) << "its length is known before its samples";
        EXPECT_FLOAT_EQ(clip->length(), 0.3f);
        EXPECT_EQ(clip->channels(), channels);
        EXPECT_EQ(runs, 0) << "nothing decoded until a need";

        const auto eager =
            std::make_shared<const AudioClip>("eager", kRate, channels, ramp(frames * channels));
        EXPECT_EQ(mix(clip, 400), mix(eager, 400)) << channels << " channels: heard from its first sample";
        EXPECT_TRUE(clip->decoded());
        mix(clip, 10);
        clip->decode();
        EXPECT_EQ(clip->samples(), eager->samples());
        EXPECT_EQ(runs, 1) << "decoded once, however often played";
    }
}

TEST(AudioClipTest, ADeferredClipKeepsItsLayoutsLengthWhateverItsDecoderGives) {
    struct Case {
        const char* what;
        size_t decodedFrames;
        bool warned;
    };
    const std::vector<Case> cases = {{"all of it", 200, false},
                                     {"too few: silence after", 120, true},
                                     {"too many: the rest left out", 260, true},
                                     {"nothing (damaged)", 0, true}};
    for (const Case& c : cases) {
        LogCapture log;
        std::atomic<int> runs = 0;
        const auto clip = deferred({kRate, 1, 200}, ramp(c.decodedFrames), runs);
        const std::vector<float> s = clip->samples();
        ASSERT_EQ(s.size(), 200u) << c.what;
        EXPECT_EQ(clip->frameCount(), 200u) << c.what;
        const std::vector<int16_t> full = ramp(200);
        for (size_t i = 0; i < s.size(); ++i) {
            const float expected = i < c.decodedFrames ? static_cast<float>(full[i]) / 32767.0f : 0.0f;
            ASSERT_FLOAT_EQ(s[i], expected) << c.what << " at " << i;
        }
        EXPECT_EQ(log.count(LogLevel::Warning) > 0, c.warned) << c.what;
    }
}

TEST(AudioClipTest, ClipsAskedForOnManyThreadsAtOnceAreDecodedOnceAndWholeForEach) {
    std::atomic<int> runs = 0;
    const auto clip = deferred({kRate, 1, 5000}, ramp(5000), runs);
    std::atomic<int> whole = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            clip->decode();
            if (clip->decoded() && clip->sample(4999, 0) == static_cast<float>(ramp(5000)[4999]) / 32767.0f)
                ++whole;
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(whole, 8);
}
