// The quality setting in the game: each step put into the renderer's settings, the step-down
// when frames run long (fed frame times, no clock), the choice kept in the store, and the
// Settings button of the menu and of a level.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/data/quality_choice.h"
#include "game/gameplay_world.h"
#include "game/menu/quality_button.h"
#include "game/scenes/quality_governor.h"
#include "game/scenes/quality_look.h"
#include "tests/game/menu/menu_fixture.h"

using engine::Prefs;

// A saved choice is not involved here: each catalogue step is applied directly to a fresh
// RenderSettings, so a failure points at the step's numbers or at apply itself.
TEST(QualityLook, EachStepSetsTheRenderersShareAndLeavesTheRest) {
    struct Case {
        Quality quality;
        float scale;
        bool shadows;
        int shadowMap;
        float detail;
        float viewDistance;
    };
    const Case cases[] = {
        {Quality::Low, 0.6f, false, 512, 0.45f, 150},
        {Quality::Medium, 0.8f, true, 1024, 0.75f, 240},
        {Quality::High, 1.0f, true, 1024, 1.0f, 0},
    };
    for (const Case& c : cases) {
        const QualityStep& step = QualityCatalogue::step(c.quality);
        SCOPED_TRACE(step.name);
        engine::RenderSettings s;
        // Starting values are picked to differ from what apply must write: 0.3 is no step's scale,
        // and shadows begin as the opposite of the expected flag. A field that apply forgot would
        // therefore fail its check, while fogEnd is a marker that has to survive.
        s.renderScale = 0.3f;
        s.shadows = !c.shadows;
        s.fogEnd = 123;
        QualityLook::apply(step, s);
        EXPECT_FLOAT_EQ(s.renderScale, c.scale);
        EXPECT_EQ(s.shadows, c.shadows);
        EXPECT_EQ(s.shadowMapSize, c.shadowMap);
        EXPECT_FLOAT_EQ(s.detailDistanceScale, c.detail);
        EXPECT_EQ(s.viewDistance, c.viewDistance) << "High sees as far as the camera does";
        EXPECT_EQ(s.fogEnd, 123) << "the scene's own look is not the quality's";
        // Adding 0.5 before the cast rounds to the nearest pixel: Low gives 768 x 432 and Medium
        // 1024 x 576 out of 1280 x 720.
        EXPECT_EQ(s.sceneSize({1280, 720}),
                  (engine::PixelSize{static_cast<int>(1280 * c.scale + 0.5f), static_cast<int>(720 * c.scale + 0.5f)}));
    }
}

namespace {

// The saved choice and the device's starting step are static state that outlives a test, so the
// fixture sets both up beforehand. The governor is a member, so long frames counted in one run()
// carry over into the next run() of the same test.
class Governor : public ::testing::Test {
  protected:
    void SetUp() override {
        Prefs::resetMemoryStore();
        QualityChoice::setDeviceStart(Quality::High);
    }
    void TearDown() override { QualityChoice::setDeviceStart(Quality::High); }
    // Runs `seconds` of frames of `each` seconds; the steps seen after each second, in order.
    std::vector<Quality> run(float seconds, float each, bool watching = true) {
        std::vector<Quality> seen;
        // Rounded rather than truncated, since 1 / each may land just under the whole number: 1/60
        // s must give 60 frames, not 59.
        const int perSecond = static_cast<int>(1 / each + 0.5f);
        // Counting from 1 makes the sample fall on the last frame of each second, so run(11,
        // kLong) feeds 352 frames and returns 11 entries.
        for (int i = 1; i <= static_cast<int>(seconds * static_cast<float>(perSecond)); ++i) {
            const Quality q = governor.frame(rt, each, watching);
            if (i % perSecond == 0) seen.push_back(q);
        }
        return seen;
    }
    engine::Runtime rt;
    QualityGovernor governor;
};

// Frames of 1/32 s add up to whole seconds exactly.
constexpr float kLong = 1 / 32.0f, kShort = 1 / 60.0f;

}  // namespace

// The third second of long frames completes a watch: High becomes Medium in entry 3 and Medium
// becomes Low in entry 6. The five seconds after that would be enough for another step, yet Low
// stays.
TEST_F(Governor, StepsDownOneStepPerFewSecondsOfLongFramesAndStopsAtLow) {
    engine::LogCapture log;
    EXPECT_EQ(run(11, kLong), (std::vector<Quality>{Quality::High, Quality::High, Quality::Medium, Quality::Medium,
                                                     Quality::Medium, Quality::Low, Quality::Low, Quality::Low,
                                                     Quality::Low, Quality::Low, Quality::Low}));
    EXPECT_EQ(governor.stepsDown(), 2);
    EXPECT_EQ(Prefs::getInt("Quality", -1), static_cast<int>(Quality::Low)) << "saved: the next start begins there";
    EXPECT_TRUE(log.containsFragment(engine::LogLevel::Info, "High -> Medium"));
    EXPECT_TRUE(log.containsFragment(engine::LogLevel::Info, "Medium -> Low"));
}

TEST_F(Governor, OneLongFrameOrFastFramesNeverStepAndNothingStepsUp) {
    // Two seconds pass in this single frame, but it must not count as two seconds of slow running.
    governor.frame(rt, 2.0f, true);  // a scene load's frame
    EXPECT_EQ(run(10, kShort), std::vector<Quality>(10, Quality::High));
    // Saving replaces the step the governor reports, and twenty seconds of fast frames must not
    // raise it again.
    QualityChoice::save(Quality::Low);
    EXPECT_EQ(run(20, kShort), std::vector<Quality>(20, Quality::Low));
    EXPECT_EQ(governor.stepsDown(), 0);
}

// With watching false, ten seconds of long frames, enough for three steps otherwise, neither
// change the step nor write a choice to the store.
TEST_F(Governor, AMeasuredRunKeepsItsStepHoweverLongItsFrames) {
    EXPECT_EQ(run(10, kLong, false), std::vector<Quality>(10, Quality::High));
    EXPECT_FALSE(Prefs::hasKey("Quality"));
}

TEST_F(Governor, AStepChosenMidWindowStartsTheWatchAfresh) {
    run(2, kLong);
    QualityChoice::save(Quality::Medium);  // the player, in the Settings
    EXPECT_EQ(run(2, kLong), (std::vector<Quality>{Quality::Medium, Quality::Medium}))
        << "the frames drawn at High do not count against Medium";
    // Third long second since the choice, so the watch completes here. Had the two seconds at High
    // counted, Medium would already have dropped during the run above.
    EXPECT_EQ(run(1, kLong), std::vector<Quality>{Quality::Low});
}

TEST(QualityChoiceStore, TheSavedStepIsReadBackFromTheStoreOnDisk) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("quality-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        auto store = engine::PreferenceStore::open(dir / "prefs.db");
        Prefs::install(store.get());
        QualityChoice::save(Quality::Medium);
        // Flushed and uninstalled before the scope ends, because Prefs was given a raw pointer to
        // a store that is destroyed at the brace. The second open then has to read from disk.
        store->flush();
        Prefs::install(nullptr);
    }
    auto again = engine::PreferenceStore::open(dir / "prefs.db");
    Prefs::install(again.get());
    // Deliberately different from the saved step: if the store were not read, current() would fall
    // back to Low and the check would fail.
    QualityChoice::setDeviceStart(Quality::Low);
    EXPECT_EQ(QualityChoice::current(), Quality::Medium);
    Prefs::install(nullptr);
    QualityChoice::setDeviceStart(Quality::High);
    // The store is released before its folder is deleted.
    again.reset();
    std::filesystem::remove_all(dir);
}

TEST(QualitySettingsButton, TheMenusButtonStepsRoundAndNamesTheStep) {
    MenuFixture f;
    // Set before start(), so the menu comes up with this step as long as no choice is stored.
    QualityChoice::setDeviceStart(Quality::Medium);
    f.start();
    ASSERT_TRUE(f.press("MainPanel/Settings Button"));
    const std::string button = "SettingPanel/Settings Box/Quality Button";
    const auto label = [&] { return f.ui(button + "/Quality Label").getComponent<engine::Text>()->text; };
    EXPECT_EQ(label(), "Quality: Medium") << "the device's step before any choice";
    // Three presses make a full round from Medium, wrapping from High to Low.
    const char* expected[] = {"Quality: High", "Quality: Low", "Quality: Medium"};
    for (const char* text : expected) {
        ASSERT_TRUE(f.press(button));
        EXPECT_EQ(label(), text);
    }
    // Ending on the device's own step still leaves a stored choice; the fallback of -1 would
    // reveal a missing key.
    EXPECT_EQ(Prefs::getInt("Quality", -1), static_cast<int>(Quality::Medium));
    QualityChoice::setDeviceStart(Quality::High);
}

TEST(QualitySettingsButton, TheLevelsButtonShowsAStepTakenDownMeanwhile) {
    gametest::GameplayWorld world;
    QualityChoice::setDeviceStart(Quality::High);
    ASSERT_TRUE(world.load(0));
    world.frames(1);
    engine::Entity* canvas = world.rt.find("Panels Canvas");
    ASSERT_NE(canvas, nullptr);
    engine::Transform* button = canvas->transform().find("Setting Panel/Quality Button");
    ASSERT_NE(button, nullptr);
    auto* text = button->find("Quality Label")->entity().getComponent<engine::Text>();
    QualityChoice::save(Quality::Low);  // as the step-down does while the panel is hidden
    world.player().SettingFunc();
    world.frames(1);
    EXPECT_EQ(text->text, "Quality: Low");
    ASSERT_TRUE(button->entity().getComponent<engine::Button>()->press());
    // Medium shows that the press stepped on from the saved Low. Stepping from the High the level
    // was loaded with would have wrapped round to Low.
    EXPECT_EQ(QualityChoice::current(), Quality::Medium);
    // No frame runs after the press, so the button has to rewrite its label during the press
    // itself.
    EXPECT_EQ(text->text, "Quality: Medium");
}
