// The player's steps, heard: the feet play into a recorded mix while the walker moves, and the
// tests find each step in the samples (every surface's clip has its own level), so the cadence
// and the clip are measured as a listener would, not read from the component.
#include "framework/player/footsteps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/mix_recorder.h"
#include "engine/prefs/prefs.h"
#include "tests/framework/player/walker_fixture.h"

using namespace walker_fixture;

namespace {

constexpr int kRate = 8000;
constexpr float kGrass = 0.2f, kSprint = 0.4f, kWater = 0.6f;

std::shared_ptr<const AudioClip> tap(float level) {
    return std::make_shared<const AudioClip>("tap", kRate, 1, std::vector<float>(kRate / 200, level));
}

struct Step {
    float at;     // seconds into the recording
    float level;  // which clip
};

class FootstepsTest : public WalkerTest {
  protected:
    FootstepsTest() {
        Prefs::resetMemoryStore();
        Prefs::setFloat("MusicValue", 1);
        audio = &rt.addSystem(std::make_unique<AudioSystem>(kRate, 1));
        audio->setClock(AudioSystem::Clock::FrameRendered);
        audio->mixer().setRecorder(&recorder);
        auto& source = playerObj->addComponentWith<AudioSource>([](AudioSource& s) { s.playOnWake = false; });
        feet = &playerObj->addComponentWith<fw::Footsteps>([&](fw::Footsteps& f) {
            f.source = &source;
            f.grassSteps = {tap(kGrass)};
            f.sprintSteps = {tap(kSprint)};
            f.waterSteps = {tap(kWater)};
        });
        run(0.1f);
    }
    /// The steps heard from sample `from` on: a tap starts where the mix leaves silence.
    std::vector<Step> stepsSince(size_t from) const {
        const std::vector<int16_t> s = recorder.samples();
        std::vector<Step> steps;
        for (size_t i = std::max<size_t>(from, 1); i < s.size(); ++i) {
            if (s[i] > 300 && s[i - 1] <= 300)
                steps.push_back({static_cast<float>(i) / kRate, static_cast<float>(s[i + 5 < s.size() ? i + 5 : i]) / 32767});
        }
        return steps;
    }

    AudioSystem* audio = nullptr;
    MixRecorder recorder{kRate, 1};
    fw::Footsteps* feet = nullptr;
};

struct GaitCase {
    const char* name;
    const char* stance;  // button pressed first, or null
    float x, y;
    bool sprint;
    float fw::Footsteps::*interval;
    float spread;  // the interval x this: slower than the gait's full speed
    float level;
};

class FootstepsGaitTest : public FootstepsTest, public ::testing::WithParamInterface<GaitCase> {};

}  // namespace

TEST_P(FootstepsGaitTest, StepsFallAtTheGaitsCadenceWithTheSurfacesClip) {
    const GaitCase c = GetParam();
    if (c.stance) press(c.stance);
    hold(c.x, c.y, c.sprint);
    run(1.5f);  // up to speed
    const size_t from = recorder.frameCount();
    run(4);
    const std::vector<Step> steps = stepsSince(from);
    const float expected = feet->*c.interval * c.spread;
    ASSERT_GE(steps.size(), 4u);
    for (size_t i = 1; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(steps[i].at - steps[i - 1].at, expected, kFrame + 0.002f) << "one frame's rounding at most";
        EXPECT_NEAR(steps[i].level, c.level, 0.01f) << "the surface's clip";
    }
    const float mean = (steps.back().at - steps.front().at) / static_cast<float>(steps.size() - 1);
    EXPECT_NEAR(mean, expected, 0.01f) << "over four seconds the cadence keeps its time";
}

// Backward the walker goes at 0.6 of the walk: its steps spread by sqrt(1 / 0.6).
INSTANTIATE_TEST_SUITE_P(
    Gaits, FootstepsGaitTest,
    ::testing::Values(GaitCase{"walk", nullptr, 0, 1, false, &fw::Footsteps::walkInterval, 1, kGrass},
                      GaitCase{"sprint", nullptr, 0, 1, true, &fw::Footsteps::sprintInterval, 1, kSprint},
                      GaitCase{"crouch", "Crouch", 0, 1, false, &fw::Footsteps::crouchInterval, 1, kGrass},
                      GaitCase{"prone", "Prone", 0, 1, false, &fw::Footsteps::proneInterval, 1, kGrass},
                      GaitCase{"backward", nullptr, 0, -1, false, &fw::Footsteps::walkInterval, 1 / std::sqrt(0.6f), kGrass}),
    [](const ::testing::TestParamInfo<GaitCase>& info) { return std::string(info.param.name); });

TEST_F(FootstepsTest, StandingStillIsSilentAndTheFirstStepComesSoonAfterSettingOff) {
    const size_t from = recorder.frameCount();
    run(2);
    EXPECT_TRUE(stepsSince(from).empty()) << "no steps standing";
    const float off = static_cast<float>(recorder.frameCount()) / kRate;
    hold(0, 1);
    run(1);
    const std::vector<Step> steps = stepsSince(from);
    ASSERT_FALSE(steps.empty());
    EXPECT_LT(steps.front().at - off, feet->walkInterval) << "within the first stride";
}

TEST_F(FootstepsTest, FeetBelowTheWaterSplashWhateverTheGait) {
    feet->waterLevel = 10;
    hold(0, 1, true);
    run(1);
    const size_t from = recorder.frameCount();
    run(1.5f);
    const std::vector<Step> steps = stepsSince(from);
    ASSERT_GE(steps.size(), 3u);
    for (const Step& s : steps) EXPECT_NEAR(s.level, kWater, 0.01f);
}
